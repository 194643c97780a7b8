// The captions of the main window's header and status bar as the screen shows them: the ink of
// each one ends before the control that follows it on its line (the provider logo after the
// location), in the four languages and for both providers, with a long and a short place name;
// a caption cut short ends in "..." and shows its whole text in its hint.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/common/page_navigator_win.h"
#include "tests/app/wx_form/brisa_user_win.h"
#include "win/hint_window.h"
#include "win/messages.h"

namespace {

using namespace brisauser;

// A caption's text may start a pixel or two before its label or end a pixel after its width
// (glyph overhangs); this much is no fault.
constexpr int kOverhang = 1;

// What the screen shows of Panel's client area, row by row.
std::vector<uint32_t> Grab(TWinControl* Panel) {
  RedrawWindow(Panel->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump(50);
  const TPoint origin = Panel->ClientToScreen({0, 0});
  TBitmap shot(Panel->ClientWidth(), Panel->ClientHeight());
  shot.SetPixelFormat(TPixelFormat::pf32bit);
  HDC screen = GetDC(nullptr);
  BitBlt(shot.Canvas()->Handle(), 0, 0, shot.Width(), shot.Height(), screen, origin.X, origin.Y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  std::vector<uint32_t> out;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) out.push_back(shot.Canvas()->Pixels(x, y));
  return out;
}

// The rightmost column of Label's rows whose pixels change when the label is hidden: where its
// caption's ink ends, in its parent's coordinates (-1: no ink).
int InkRight(TgLabel* Label) {
  TWinControl* panel = Label->Parent();
  const std::vector<uint32_t> shown = Grab(panel);
  Label->SetVisible(false);
  const std::vector<uint32_t> hidden = Grab(panel);
  Label->SetVisible(true);
  Grab(panel);
  const int w = panel->ClientWidth();
  int right = -1;
  for (int y = std::max(0, Label->Top()); y < std::min(panel->ClientHeight(), Label->Top() + Label->Height()); ++y)
    for (int x = right + 1; x < w; ++x)
      if (shown[static_cast<size_t>(y) * w + x] != hidden[static_cast<size_t>(y) * w + x]) right = x;
  return right;
}

// The hint the label gives the hint manager.
std::string HintOf(TgLabel* Label) {
  THintInfo info;
  info.HintControl = Label;
  info.HintStr = Label->Hint();
  Label->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  return info.HintStr;
}

bool HintShown() {
  THintWindow* hint = Application().HintWindow();
  return hint && hint->HandleAllocated() && IsWindowVisible(hint->Handle());
}

int TextWidth(TgLabel* Label, const std::string& Text) {
  TBitmap probe(8, 8);
  probe.Canvas()->Font()->Assign(Label->Font());
  return probe.Canvas()->TextWidth(Text);
}

class HeaderCaptions : public BrisaUser {
protected:
  struct TLine {
    TgLabel* Label;
    TControl* Next;  // the control that follows it on its line
  };

  std::vector<TLine> Lines() {
    return {{main->glTitle, main->glLocation},       {main->glLocation, main->Logo1},
            {main->glService, main->glLatitude},     {main->glLatitude, main->glLongitude},
            {main->glLongitude, main->Logo1},        {main->glCurrentTime, main->glForecastTime},
            {main->glForecastTime, main->iConnected}};
  }

  // Every caption's ink ends before its neighbour; one that cannot show whole says so in its hint.
  void ExpectEachCaptionEndsBeforeItsNeighbour(const std::string& Where) {
    for (const TLine& line : Lines()) {
      TgLabel* l = line.Label;
      const std::string caption = l->Caption();
      if (caption.empty() || !l->Visible()) continue;
      const int right = InkRight(l);
      EXPECT_GE(right, l->Left()) << Where << " " << l->Name() << " \"" << caption << "\" draws nothing";
      EXPECT_LT(right, line.Next->Left() + kOverhang)
          << Where << " " << l->Name() << " \"" << caption << "\" runs into " << line.Next->Name();
      const int end = l->Left() + TextWidth(l, caption);
      if (end > line.Next->Left()) {
        EXPECT_TRUE(l->CaptionCut()) << Where << " " << l->Name();
        EXPECT_NE(HintOf(l).find(caption), std::string::npos) << Where << " " << l->Name() << " hint: " << HintOf(l);
      } else {
        // Room enough before the neighbour: nothing of it is cut.
        EXPECT_FALSE(l->CaptionCut()) << Where << " " << l->Name() << " \"" << caption << "\"";
      }
    }
  }

  // The caption that shows the provider's name of the place, long and short: a long one stops
  // before the logo with its whole text in the hint; a short one shows whole, its hint unchanged.
  void ExpectLongAndShortNames(const std::string& Where) {
    const struct {
      TgLabel* label;
      TControl* next;
      std::string longText, shortText;
    } cases[] = {
        {main->glLocation, main->Logo1, "For Springfield-Branson National Airport Automated Station, MO - KSGF",
         "For Ozark"},
    };
    for (const auto& c : cases) {
      const std::string where = Where + " " + c.label->Name();
      const std::string shown = c.label->Caption();
      const std::string hint = c.label->Hint();  // the translated hint of its own
      c.label->SetCaption(c.longText);
      EXPECT_LT(InkRight(c.label), c.next->Left()) << where;
      EXPECT_TRUE(c.label->CaptionCut()) << where;
      EXPECT_EQ(HintOf(c.label), hint + "\n" + c.longText) << where;
      // The hint manager shows that hint when the mouse rests on the caption.
      Application().ActivateHint(c.label);
      EXPECT_TRUE(PumpUntil([] { return HintShown(); }, 3000)) << where;
      if (HintShown()) {
        EXPECT_NE(Application().HintWindow()->Caption().find(c.longText), std::string::npos)
            << where << " hint: " << Application().HintWindow()->Caption();
      }
      Application().CancelHint();

      c.label->SetCaption(c.shortText);
      const int right = InkRight(c.label);
      EXPECT_LT(right, c.next->Left()) << where;
      // The whole short name is drawn: its ink passes the text without its last letter.
      EXPECT_GT(right, c.label->Left() + TextWidth(c.label, c.shortText.substr(0, c.shortText.size() - 1))) << where;
      EXPECT_FALSE(c.label->CaptionCut()) << where;
      EXPECT_EQ(HintOf(c.label), hint) << where;
      c.label->SetCaption(shown);
    }
  }

  void CheckEveryLanguage(const std::string& Provider) {
    // The languages as the user picks them from the language label, English last again.
    const struct {
      int row;
      const char* code;
    } languages[] = {{0, "DEU"}, {2, "ESN"}, {3, "FRA"}, {1, "ENU"}};
    for (const auto& language : languages) {
      ChooseLanguageRow(language.row);
      MouseClick(main->iLanguage, 10, 10);
      ASSERT_EQ(main->iLanguage->Caption(), language.code);
      const std::string where = Provider + " " + language.code;
      for (app::TPage page : {app::TPage::Imagery, app::TPage::Advisory, app::TPage::Current}) {
        main->Pages().RequestPage(page);
        Pump(50);
        ExpectEachCaptionEndsBeforeItsNeighbour(where + " page " + main->glTitle->Caption());
      }
      ExpectLongAndShortNames(where);
    }
  }
};

TEST_F(HeaderCaptions, EachEndsBeforeTheNextControlOnItsLineForTheWeatherServiceInEveryLanguage) {
  Start(Seed(""));
  main->Show();
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  // The recorded observation names the airport in full.
  ASSERT_NE(main->glLocation->Caption().find("Springfield-Branson National Airport"), std::string::npos)
      << main->glLocation->Caption();
  CheckEveryLanguage("NWS");
}

TEST_F(HeaderCaptions, EachEndsBeforeTheNextControlOnItsLineForAccuWeatherInEveryLanguage) {
  // The recorded AccuWeather feed of Winter Park, Colorado.
  const std::string host = testsupport::FixtureHost();
  Start(
      "[Options]\r\nLanguage=ENU\r\n[Service]\r\nDefault=Service0\r\n[Services]\r\nService0=AccuWeather\r\n"
      "[Service0]\r\nName=Acu\r\nhttpBase=" +
      host + "/\r\nXML=" + host + "/widget/aplus/\r\nIconHost=" + host +
      "/\r\nLocation=347805\r\nLatitude=39.89\r\nLongitude=-105.76\r\n");
  main->Show();
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; }));
  ASSERT_NE(main->glLocation->Caption().find("Winter Park"), std::string::npos) << main->glLocation->Caption();
  CheckEveryLanguage("AccuWeather");
}

}  // namespace
