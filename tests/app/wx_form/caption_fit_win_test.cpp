// Every caption of the main window and the setup dialog in each of the four languages: measured
// with its control's font against the room its control gives it, and compared with the English
// caption to find the ones no language file translates, and the underlined letters (Alt and the
// letter) each window gives two controls. The lists name every offender at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/print/print_preview_win.h"
#include "app/program/program_win.h"
#include "app/program/splash_win.h"
#include "app/setup/setup_run_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/setup/wx_setup_dlg_win.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/msg_dialog.h"
#include "controls/n_label.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/seeded_program_win.h"
#include "tests/support/test_paths.h"
#include "service/wx_service.h"
#include "win/edit.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/font.h"
#include "win/page_control.h"
#include "win/std_controls.h"
#include "win/tree_view.h"

namespace {

using testsupport::PumpUntil;
using testsupport::SeededFolders;

// Text extents of one font size can differ by a pixel between renderings; a caption that needs
// more than this beyond its room is cut off or runs into its neighbour for any reader.
constexpr int kSlack = 1;
// How many rows a neighbour must share with a caption's line to be in its way.
constexpr int kLineOverlap = 4;
// A push button's caption keeps clear of its frame and focus rectangle.
constexpr int kButtonPadding = 8;

// What the user sees of a caption: an accelerator's "&" is not drawn ("&&" is one "&").
std::string Shown(const std::string& Caption) {
  std::string out;
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&' && i + 1 < Caption.size()) ++i;
    out += Caption[i];
  }
  return out;
}

class TCaptionRuler {
public:
  int TextWidth(const TControl* Control, const std::string& Text) {
    FProbe.Canvas()->Font()->Assign(Control->Font());
    return FProbe.Canvas()->TextWidth(Text);
  }

  // Where a sibling's drawing begins: a label's text, which need not start at its left edge.
  int OccupiedLeft(TControl* Sibling) {
    auto* label = dynamic_cast<TgLabel*>(Sibling);
    if (!label || label->AutoSize() || label->WordWrap() || label->Caption().empty()) return Sibling->Left();
    const int text = TextWidth(label, Shown(label->Caption())) + label->Margin();
    switch (label->Alignment()) {
      case TAlignment::taRightJustify: return std::max(Sibling->Left(), Sibling->Left() + label->Width() - text);
      case TAlignment::taCenter: return std::max(Sibling->Left(), Sibling->Left() + (label->Width() - text) / 2);
      default: return Sibling->Left();
    }
  }

  // The room to the right of Control's left edge: its parent's client area, the next visible
  // sibling on its line, and its own width unless it grows with its caption.
  int Room(TControl* Control, bool GrowsWithCaption) {
    int room = GrowsWithCaption ? 1 << 20 : Control->Width();
    TWinControl* parent = Control->Parent();
    if (!parent) return room;
    room = std::min(room, parent->ClientWidth() - Control->Left());
    const int top = Control->Top(), bottom = Control->Top() + Control->Height();
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* s = parent->Controls(i);
      if (s == Control || !s->Visible() || s->Left() <= Control->Left()) continue;
      // Neighbours that only touch the line (a picture's edge beside the text's blank top or
      // bottom rows) leave the text alone.
      if (std::min(bottom, s->Top() + s->Height()) - std::max(top, s->Top()) < kLineOverlap) continue;
      // A label without text takes no room (a value not shown yet, an empty sample).
      if (auto* label = dynamic_cast<TCustomLabel*>(s); label && label->Caption().empty()) continue;
      room = std::min(room, OccupiedLeft(s) - Control->Left());
    }
    return room;
  }

private:
  TBitmap FProbe{8, 8};
};

struct TCaption {
  std::string Where;
  std::string Text;
  int Need = 0;
  int Room = 0;
};

// The letter a caption underlines, in upper case ("&&" is a plain "&"), or 0.
char Underlined(const std::string& Caption) {
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[i + 1])));
    ++i;
  }
  return 0;
}

// Alt and an underlined letter reach one control of a window: the captions of Root's controls
// (recursively) that underline a letter another one of them already does.
void AddSharedLetters(const std::string& Language, TWinControl* Root, const std::string& Window,
                      std::map<char, std::string>& Seen, std::vector<std::string>& Shared) {
  for (int i = 0; i < Root->ControlCount(); ++i) {
    TControl* c = Root->Controls(i);
    if (auto* w = dynamic_cast<TWinControl*>(c)) AddSharedLetters(Language, w, Window, Seen, Shared);
    const char letter = Underlined(c->Caption());
    if (!letter) continue;
    if (auto [it, added] = Seen.emplace(letter, c->Caption()); !added)
      Shared.push_back(Language + " " + Window + ": \"" + it->second + "\" and \"" + c->Caption() + "\"");
  }
}

// The captions of Root's controls (recursively) with the width each needs and has. Labels that
// wrap by design, turned text and empty captions are left out; Skip names controls that show
// data (readings, places, user values) rather than the program's words.
void CollectCaptions(TCaptionRuler& Ruler, TWinControl* Root, const std::string& Prefix,
                     const std::set<const TControl*>& Skip, std::map<const void*, TCaption>& Out) {
  for (int i = 0; i < Root->ControlCount(); ++i) {
    TControl* c = Root->Controls(i);
    const std::string where = Prefix + "/" + (c->Name().empty() ? "(" + Shown(c->Caption()) + ")" : c->Name());
    // A hidden panel is another tree node's page: its controls are measured as well.
    if (auto* w = dynamic_cast<TWinControl*>(c)) CollectCaptions(Ruler, w, where, Skip, Out);
    if (!c->Visible() || Skip.count(c) || dynamic_cast<TTabSheet*>(c) || dynamic_cast<TCustomEdit*>(c)) continue;
    const std::string text = Shown(c->Caption());
    if (base::Trim(text).empty()) continue;
    TCaption caption{where, text, 0, 0};
    if (auto* check = dynamic_cast<TgCheckLabel*>(c)) {
      if (check->WordWrap() || check->Angle() != 0) continue;
      // The box and its gap come first (twice the box's width, as the label paints it).
      caption.Need = check->Margin() + 2 * check->CheckWidth() + 2 * check->BorderWidth() + Ruler.TextWidth(c, text);
      caption.Room = Ruler.Room(c, check->AutoSize());
    } else if (auto* label = dynamic_cast<TgLabel*>(c)) {
      if (label->WordWrap() || label->Angle() != 0) continue;
      caption.Need = label->Margin() + 2 * label->BorderWidth() + Ruler.TextWidth(c, text);
      caption.Room = Ruler.Room(c, label->AutoSize());
    } else if (auto* nlabel = dynamic_cast<TnLabel*>(c)) {
      if (nlabel->WordWrap()) continue;
      caption.Need = nlabel->Margin() + Ruler.TextWidth(c, text);
      caption.Room = Ruler.Room(c, nlabel->AutoSize());
    } else if (auto* image = dynamic_cast<TCustomImageLabel*>(c)) {
      // Tabs and tool buttons: the caption over the picture, from the margin on.
      if (image->WordWrap() || image->Angle() != 0) continue;
      caption.Need = image->Margin() + Ruler.TextWidth(c, text);
      caption.Room = Ruler.Room(c, image->AutoSize());
    } else if (dynamic_cast<TButton*>(c)) {
      caption.Need = Ruler.TextWidth(c, text) + kButtonPadding;
      caption.Room = Ruler.Room(c, false);
    } else {
      continue;
    }
    Out[c] = caption;
  }
}

// The tree's nodes, expanded: each node's text ends inside the tree's client area.
void CollectNodes(TTreeView* Tree, const std::string& Prefix, std::map<const void*, TCaption>& Out) {
  std::vector<TTreeNode*> nodes;
  for (int i = 0; i < Tree->TopCount(); ++i) {
    TTreeNode* top = Tree->TopItem(i);
    top->Expand();
    nodes.push_back(top);
    for (int k = 0; k < top->Count(); ++k) nodes.push_back(top->Item(k));
  }
  for (TTreeNode* node : nodes) {
    const TRect r = node->TextRect();
    Out[node] = {Prefix + "/" + node->Text(), node->Text(), r.IsEmpty() ? 1 << 20 : r.Right, Tree->ClientWidth()};
  }
}

// Readings, places, times and samples of the main window: their text is data, not a caption
// (the ones that put a translated word before a reading, "Feels Like 74°", are measured).
const std::set<std::string> kMainWindowData = {
    "glService", "glLocation", "glLatitude", "glLongitude", "glCurrentTime", "glForecastTime", "iConnected",
    "iLanguage", "glTemperature", "Scale", "glWeather", "glWind", "glSunRise", "glSunDown", "glHumidity", "glDewPoint",
    "glBarometer", "glPrecipAmount", "glWindSpeed", "glWindGust", "glDetail", "glHeadline", "glEffective", "glExpires",
    "glAlertLink", "glAdvisories1", "glAdvisories2",
    // A forecast tile's chance of rain is worded by the provider, as its forecast is.
    "FInfo"};

// The controls of Form (at any depth) whose name is in Names.
std::set<const TControl*> NamedIn(TComponent* Form, const std::set<std::string>& Names) {
  std::set<const TControl*> out;
  std::vector<TComponent*> todo{Form};
  while (!todo.empty()) {
    TComponent* owner = todo.back();
    todo.pop_back();
    for (int i = 0; i < owner->ComponentCount(); ++i) {
      TComponent* c = owner->Components(i);
      todo.push_back(c);
      if (auto* control = dynamic_cast<TControl*>(c); control && Names.count(control->Name())) out.insert(control);
    }
  }
  return out;
}

// The same word in English and in the language (no translation missing).
bool SameInBoth(const std::string& Language, const std::string& Text) {
  static const std::multimap<std::string, std::string> same = {
      {"DEU", "Wind"},    {"DEU", "Tornado"}, {"ESN", "General"}, {"ESN", "Tornado"}, {"ESN", "No"},
      {"FRA", "Options"}, {"FRA", "Images"},  {"FRA", "Marine"},  {"DEU", "E-Mail"},  {"DEU", "Version:"}};
  // A number after the words (a version, a count) is the same in every language.
  std::string t = base::Trim(Text);
  const size_t words = t.find_last_not_of("0123456789. ");
  if (words != std::string::npos && words + 1 < t.size() && t[words] == ':') t.erase(words + 1);
  for (auto [it, end] = same.equal_range(Language); it != end; ++it)
    if (it->second == t) return true;
  // Names, marks and numbers are the same in every language.
  return t == "OK" || t == "Brisa" ||
         t.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
}

class CaptionFit : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  void TearDown() override {
    app::TSetupRun::SetupRunner = nullptr;
    TWxForm::AboutRunner = nullptr;
    TWxForm::PreviewRunner = nullptr;
    base::ResetUITexts();
  }
};

TEST_F(CaptionFit, EveryCaptionFitsItsControlIsTranslatedAndTakesALetterOfItsOwnInEachLanguage) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  SeededFolders folders;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0; }));

  TCaptionRuler ruler;
  std::vector<std::string> tooWide, untranslated, sharedLetters;
  std::map<const void*, TCaption> english;
  std::map<std::string, std::string> englishBoxes;
  int measured = 0;
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    dialog.Show();
    showcase::Pump(100);
    // The languages as the user picks them in the open dialog, English last again: each one
    // translates both windows.
    for (const char* language : {"ENU", "DEU", "ESN", "FRA", "ENU"}) {
      dialog.LanguageChooser = [language](const std::string&) { return std::string(language); };
      if (std::string(language) != main->Service()->GetLanguage()) dialog.btnLanguage->Click();
      main->ShowHeldReadings();
      EXPECT_EQ(main->Settings()->ReadString("Options", "Language", ""), language);
      showcase::Pump(50);
      std::map<const void*, TCaption> captions;
      CollectCaptions(ruler, main, "Main", NamedIn(main, kMainWindowData), captions);
      // The provider's name and the place's city are data; the dialog's other captions are words.
      CollectCaptions(ruler, &dialog, "Setup", {dialog.ServiceCaption, dialog.CityName}, captions);
      dialog.Pages->SetActivePage(dialog.WeatherPage);
      CollectNodes(dialog.Tree, "Setup/Tree", captions);
      for (auto [root, window] : {std::pair<TWinControl*, const char*>{main, "Main"}, {&dialog, "Setup"}}) {
        std::map<char, std::string> seen;
        AddSharedLetters(language, root, window, seen, sharedLetters);
      }
      if (std::string(language) != "ESN" && std::string(language) != "FRA") {
        // Pictures of every page and panel in English and German, to look at.
        const std::string code = base::LowerCase(language);
        dialog.Pages->SetActivePage(dialog.LocationPage);
        showcase::Pump(100);
        showcase::SaveWindow(dialog.Handle(), testsupport::ShotPath("captions_" + code + "_location.png"));
        dialog.Pages->SetActivePage(dialog.OptionsPage);
        showcase::Pump(100);
        showcase::SaveWindow(dialog.Handle(), testsupport::ShotPath("captions_" + code + "_options.png"));
        dialog.Pages->SetActivePage(dialog.WeatherPage);
        for (const char* node : {"tnGeneral", "tnAdvisories", "tnImagery", "tnVisual", "tnTray", "tnWatches"}) {
          dialog.Tree->SetSelected(dialog.TreeNode(node));
          showcase::Pump(100);
          showcase::SaveWindow(dialog.Handle(), testsupport::ShotPath("captions_" + code + "_" + node + ".png"));
        }
      }
      // The themed message box: the answers the program gives it, and its own ones with the
      // check box. A new box each time: its captions are compared with English by place.
      const std::pair<std::string, std::string> answers[] = {
          {base::UIText(base::TUIText::BTN_YES), base::UIText(base::TUIText::BTN_NO)},
          {base::UIText(base::TUIText::BTN_YES), base::UIText(base::TUIText::BTN_NO_THANK)},
          {"", ""}};
      for (size_t a = 0; a < std::size(answers); ++a) {
        TMsgDialog box(nullptr);
        base::TMsgRequest request;
        request.Message = base::UIText(base::TUIText::VERSION_NEW);
        request.Detail = base::UIText(base::TUIText::VERSION_NEW_DETAIL);
        request.Caption = base::UIText(base::TUIText::VERSION_UPDATE);
        request.Button1 = answers[a].first;
        request.Button2 = answers[a].second;
        request.ShowDontAsk = a == 2;
        request.Icon = base::MsgIconQuestion;
        box.Prepare(request);
        std::map<char, std::string> seen;
        AddSharedLetters(language, &box, "Box" + std::to_string(a), seen, sharedLetters);
        std::map<const void*, TCaption> shown;
        CollectCaptions(ruler, &box, "Box" + std::to_string(a), {}, shown);
        EXPECT_GE(shown.size(), a == 2 ? 3u : 2u);
        for (const auto& [control, c] : shown) {
          ++measured;
          if (c.Need > c.Room + kSlack)
            tooWide.push_back(std::string(language) + " " + c.Where + " \"" + c.Text + "\" needs " +
                              std::to_string(c.Need) + " px, has " + std::to_string(c.Room));
          if (std::string(language) == "ENU")
            englishBoxes.emplace(c.Where, c.Text);
          else if (auto it = englishBoxes.find(c.Where);
                   it != englishBoxes.end() && it->second == c.Text && !SameInBoth(language, c.Text))
            untranslated.push_back(std::string(language) + " " + c.Where + " \"" + c.Text + "\"");
        }
      }
      // The about box and the print preview as the main window opens them in this language.
      {
        std::map<const void*, TCaption> shown;
        TWxForm::AboutRunner = [&](TSplashForm& about) {
          CollectCaptions(ruler, &about, "About", {}, shown);
          std::map<char, std::string> seen;
          AddSharedLetters(language, &about, "About", seen, sharedLetters);
          // Its notices wrap, so they are not measured; their words are still compared.
          for (TgLabel* l : {about.Version, about.Contact, about.Notice})
            shown[l] = TCaption{"About/" + l->Name(), l->Caption(), 0, 0};
          if (std::string(language) == "DEU") {
            about.Show();
            showcase::Pump(300);
            showcase::SaveWindow(about.Handle(), testsupport::ShotPath("captions_deu_about.png"));
            about.Hide();
          }
          return mrCancel;
        };
        main->iBtnAbout->Click();
        TWxForm::PreviewRunner = [&](TPrintPreview& preview) {
          preview.Show();
          showcase::Pump(50);
          CollectCaptions(ruler, &preview, "Preview", {}, shown);
          std::map<char, std::string> seen;
          AddSharedLetters(language, &preview, "Preview", seen, sharedLetters);
          if (std::string(language) == "DEU")
            showcase::SaveWindow(preview.Handle(), testsupport::ShotPath("captions_deu_preview.png"));
          preview.Hide();
        };
        main->ShowPrintPreview({"", "Flood Watch", "", "Text of the watch."}, "Flood Watch");
        EXPECT_GT(shown.size(), 6u) << language;
        for (const auto& [control, c] : shown) {
          ++measured;
          if (c.Need > c.Room + kSlack)
            tooWide.push_back(std::string(language) + " " + c.Where + " \"" + c.Text + "\" needs " +
                              std::to_string(c.Need) + " px, has " + std::to_string(c.Room));
          if (std::string(language) == "ENU")
            englishBoxes.emplace(c.Where, c.Text);
          else if (auto it = englishBoxes.find(c.Where);
                   it != englishBoxes.end() && it->second == c.Text && !SameInBoth(language, c.Text))
            untranslated.push_back(std::string(language) + " " + c.Where + " \"" + c.Text + "\"");
        }
      }
      if (std::string(language) == "ENU" && english.empty()) english = captions;
      for (const auto& [control, c] : captions) {
        ++measured;
        if (c.Need > c.Room + kSlack)
          tooWide.push_back(std::string(language) + " " + c.Where + " \"" + c.Text + "\" needs " +
                            std::to_string(c.Need) + " px, has " + std::to_string(c.Room));
        auto it = english.find(control);
        if (std::string(language) != "ENU" && it != english.end() && it->second.Text == c.Text &&
            !SameInBoth(language, c.Text))
          untranslated.push_back(std::string(language) + " " + c.Where + " \"" + c.Text + "\"");
      }
    }
    dialog.Hide();
    return mrCancel;
  };
  main->ShowSetup(0);
  EXPECT_GT(measured, 5 * 60);
  std::string tooWideList, untranslatedList;
  for (const std::string& s : tooWide) tooWideList += "\n  " + s;
  for (const std::string& s : untranslated) untranslatedList += "\n  " + s;
  EXPECT_TRUE(tooWide.empty()) << tooWide.size() << " captions do not fit:" << tooWideList;
  EXPECT_TRUE(untranslated.empty()) << untranslated.size() << " captions are not translated:" << untranslatedList;
  std::string sharedList;
  for (const std::string& s : sharedLetters) sharedList += "\n  " + s;
  EXPECT_TRUE(sharedLetters.empty()) << sharedLetters.size() << " underlined letters are taken twice:" << sharedList;
}

}  // namespace
