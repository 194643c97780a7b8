// Balloon pop-ups: what ShowPopUp always sets, the close button clicked by messages, the hide
// timer and its private message, and the setters that switch header and icon.
#include "controls/popup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/balloon_hint.h"
#include "tests/support/control_driver.h"
#include "tests/support/gui_counts.h"
#include "win/application.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/picture.h"
#include "win/image_list.h"
#include "win/screen.h"

namespace {

bool PumpUntil(const std::function<bool()>& Done, int Ms = 2000) {
  DWORD start = GetTickCount();
  while (!Done() && GetTickCount() - start < static_cast<DWORD>(Ms)) {
    Application().ProcessMessages();
    Sleep(5);
  }
  return Done();
}

void Pump(int Ms) {
  PumpUntil([] { return false; }, Ms);
}

bool Visible(TWinControl* w) { return w->HandleAllocated() && IsWindowVisible(w->Handle()); }

// Counts the private hide message its window receives.
struct TCountingPopUp : TnPopUp {
  explicit TCountingPopUp(TComponent* AOwner) : TnPopUp(AOwner) {}
  int hideMessages = 0;

protected:
  void WMPopUpHide(TMessage& Message) override { ++hideMessages; }
};

// Records the tops its window is moved to while it is shown.
struct TMovesPopUp : TnPopUp {
  explicit TMovesPopUp(TComponent* AOwner) : TnPopUp(AOwner) {}
  std::vector<int> tops;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_WINDOWPOSCHANGED) {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
      if (!(pos->flags & SWP_NOMOVE) && IsWindowVisible(Handle())) tops.push_back(pos->y);
    }
    TnPopUp::WndProc(Message);
  }
};

// The user's tooltip animation settings, changed for one test and given back.
class TToolTipAnimationScope {
public:
  TToolTipAnimationScope(bool Animation, bool Fade) {
    SystemParametersInfoW(SPI_GETTOOLTIPANIMATION, 0, &animation_, 0);
    SystemParametersInfoW(SPI_GETTOOLTIPFADE, 0, &fade_, 0);
    SystemParametersInfoW(SPI_SETTOOLTIPANIMATION, 0, reinterpret_cast<void*>(static_cast<intptr_t>(Animation)), 0);
    SystemParametersInfoW(SPI_SETTOOLTIPFADE, 0, reinterpret_cast<void*>(static_cast<intptr_t>(Fade)), 0);
  }
  ~TToolTipAnimationScope() {
    SystemParametersInfoW(SPI_SETTOOLTIPANIMATION, 0, reinterpret_cast<void*>(static_cast<intptr_t>(animation_)), 0);
    SystemParametersInfoW(SPI_SETTOOLTIPFADE, 0, reinterpret_cast<void*>(static_cast<intptr_t>(fade_)), 0);
  }

private:
  BOOL animation_ = FALSE;
  BOOL fade_ = FALSE;
};

struct PopUpTest : ::testing::Test {
  PopUpTest() : player([this](const std::string& f) { played.push_back(f); }) {
    saved = base::EventSounds;
    base::EventSounds[base::ikWarning] = "warning.wav";
  }
  ~PopUpTest() override { base::EventSounds = saved; }
  std::array<std::string, base::IconKindCount> saved;
  std::vector<std::string> played;
  base::TSoundPlayerScope player;
};

TEST_F(PopUpTest, ShowPopUpNeedsATextOrAHeaderAndAlwaysHasNoStemOpacity220AndTheCloseButton) {
  struct Case {
    const char* text;
    const char* header;
    bool shown;
  } cases[] = {{"Body only", "", true}, {"", "Header only", true}, {"Both", "Header", true}, {"", "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' '" << c.header << "'");
    auto p = base::MakeUnowned<TnPopUp>();
    p->SetStemSize(base::TStemSize::ssLarge);
    p->SetAlphaValue(100);
    p->SetHeader(c.header);
    std::string text = c.text;
    EXPECT_EQ(p->ShowPopUp(text, {700, 600}, 0, nullptr), c.shown);
    EXPECT_EQ(Visible(p.get()), c.shown);
    if (!c.shown) {
      EXPECT_EQ(p->CloseButton(), nullptr);
      continue;
    }
    EXPECT_EQ(p->StemSize(), base::TStemSize::ssNone);
    EXPECT_EQ(p->AlphaValue(), 220);
    EXPECT_TRUE(p->Cancel());
    ASSERT_NE(p->CloseButton(), nullptr);
    EXPECT_TRUE(p->CloseButton()->Visible());
    // The button sits in the top-right corner, inside the balloon.
    EXPECT_EQ(p->CloseButton()->Left() + p->CloseButton()->Width() + 6, p->ClientWidth());
    EXPECT_EQ(p->CloseButton()->Top(), 8);
    // Below and right of the screen's centre it hangs 8 right of and 12 below the point.
    RECT r;
    GetWindowRect(p->Handle(), &r);
    EXPECT_EQ(r.left, 708);
    EXPECT_EQ(r.top, 612);
  }
}

TEST_F(PopUpTest, ClickingTheCloseButtonByMessagesHidesThePopUpAndTheTimerLaterIsHarmless) {
  auto p = base::MakeUnowned<TnPopUp>();
  int hides = 0;
  p->OnHide = [&](TObject*) { ++hides; };
  std::string text = "Connection to the weather service failed.";
  ASSERT_TRUE(p->ShowPopUp(text, {300, 300}, 150, nullptr));
  ASSERT_TRUE(Visible(p.get()));
  // Clickable: a window that answers "transparent" never gets the click.
  RECT wr;
  GetWindowRect(p->Handle(), &wr);
  EXPECT_EQ(SendMessageW(p->Handle(), WM_NCHITTEST, 0, MAKELPARAM((wr.left + wr.right) / 2, (wr.top + wr.bottom) / 2)),
            HTCLIENT);
  TPopUpButton* button = p->CloseButton();
  ASSERT_NE(button, nullptr);
  MouseMoveTo(button, 8, 8);
  EXPECT_EQ(button->State(), TCustomPopUpButton::TButtonState::bsHot);
  MouseDown(button, 8, 8);
  EXPECT_EQ(button->State(), TCustomPopUpButton::TButtonState::bsPressed);
  MouseUp(button, 8, 8);
  EXPECT_EQ(button->State(), TCustomPopUpButton::TButtonState::bsNormal);
  EXPECT_FALSE(IsWindowVisible(p->Handle()));
  EXPECT_EQ(hides, 1);
  // The window goes afterwards; the hide time passes without harm.
  EXPECT_TRUE(PumpUntil([&] { return !p->HandleAllocated(); }));
  Pump(300);
  EXPECT_FALSE(Visible(p.get()));
  EXPECT_EQ(hides, 1);
  // And it shows again.
  ASSERT_TRUE(p->ShowPopUp(text, {300, 300}, 0, nullptr));
  EXPECT_TRUE(Visible(p.get()));
}

TEST_F(PopUpTest, TheHideTimerHidesAndTellsOnlyThePopUpsOwnWindow) {
  auto p = base::MakeUnowned<TCountingPopUp>();
  std::string text = "Until the time-out";
  ASSERT_TRUE(p->ShowPopUp(text, {300, 300}, 60, nullptr));
  EXPECT_TRUE(p->HideTimerArmed());
  EXPECT_TRUE(PumpUntil([&] { return !Visible(p.get()); }));
  EXPECT_EQ(p->hideMessages, 1);
  EXPECT_FALSE(p->HideTimerArmed());

  // A time-out of 0 leaves it up.
  ASSERT_TRUE(p->ShowPopUp(text, {300, 300}, 0, nullptr));
  EXPECT_FALSE(p->HideTimerArmed());
  Pump(200);
  EXPECT_TRUE(Visible(p.get()));
  // The message sent to another window does not reach the pop-up.
  auto form = base::MakeUnowned<TForm>();
  SendMessageW(form->Handle(), WM_POPUPHIDE, 0, 0);
  EXPECT_EQ(p->hideMessages, 1);
  EXPECT_TRUE(Visible(p.get()));
  // HidePopUp hides the way the timer does.
  p->HidePopUp();
  EXPECT_FALSE(Visible(p.get()));
  EXPECT_EQ(p->hideMessages, 2);
}

TEST_F(PopUpTest, APopUpUntilClosedOutlivesTheTimerOfTheTimedOneBeforeIt) {
  auto p = base::MakeUnowned<TCountingPopUp>();
  std::string timed = "For a moment";
  ASSERT_TRUE(p->ShowPopUp(timed, {300, 300}, 150, nullptr));
  std::string lasting = "Until closed";
  ASSERT_TRUE(p->ShowPopUp(lasting, {300, 300}, 0, nullptr));
  EXPECT_FALSE(p->HideTimerArmed());
  Pump(500);
  EXPECT_TRUE(Visible(p.get()));
  EXPECT_EQ(p->hideMessages, 0);
  // A timed one after it has its own time-out again.
  ASSERT_TRUE(p->ShowPopUp(timed, {300, 300}, 60, nullptr));
  EXPECT_TRUE(PumpUntil([&] { return !Visible(p.get()); }));
  EXPECT_EQ(p->hideMessages, 1);
}

TEST_F(PopUpTest, ATranslucentNoticeSlidesUpIntoPlaceWhenTooltipsAreAnimated) {
  for (bool animated : {true, false}) {
    SCOPED_TRACE(animated ? "animated" : "not animated");
    TToolTipAnimationScope scope(animated, false);
    ASSERT_EQ(Screen().ToolTipAnimation(), animated) << "the test cannot switch the setting";
    auto p = base::MakeUnowned<TMovesPopUp>();
    std::string text = "Flood Warning";
    ASSERT_TRUE(p->ShowPopUp(text, {300, 300}, 0, nullptr));  // 220 opaque: a layered window
    ASSERT_TRUE(Visible(p.get()));
    RECT placed;
    GetWindowRect(p->Handle(), &placed);
    if (!animated) {
      EXPECT_TRUE(p->tops.empty());
      continue;
    }
    // Shown low, then moved up step by step into its place.
    ASSERT_GE(p->tops.size(), 4u);
    EXPECT_GT(p->tops.front(), placed.top);
    EXPECT_EQ(p->tops.back(), placed.top);
    EXPECT_TRUE(std::is_sorted(p->tops.rbegin(), p->tops.rend()));
  }
}

TEST_F(PopUpTest, HeaderAndIconSettersSwitchWhatIsShown) {
  auto p = base::MakeUnowned<TnPopUp>();
  p->SetHeader("Severe Thunderstorm Warning");
  EXPECT_TRUE(p->ShowHeader());
  p->SetHeader("");
  EXPECT_FALSE(p->ShowHeader());

  auto list = base::MakeUnowned<TCustomImageList>();
  list->SetSize(24, 24);
  TBitmap icon(24, 24);
  for (int i = 0; i < 5; ++i) list->Add(&icon);
  list->BkColor = clNone;
  p->SetColor(clYellow);
  p->SetImages(list.get());
  // The program's own list keeps its background.
  EXPECT_EQ(list->BkColor, clNone);
  struct Case {
    base::TIconKind kind;
    bool showIcon;
  } cases[] = {{base::ikError, true}, {base::ikNone, false}, {base::ikWarning, true}, {base::ikCustom, false}};
  for (const auto& c : cases) {
    p->SetIcon(c.kind);
    EXPECT_EQ(p->ShowIcon(), c.showIcon) << c.kind;
  }
  EXPECT_EQ(p->IconSize(), (TSize{24, 24}));
  // A picture makes the custom icon show.
  TPicture picture;
  picture.Bitmap()->SetSize(20, 20);
  p->SetIcon(base::ikInformation);
  p->SetPicture(&picture);
  p->SetIcon(base::ikCustom);
  EXPECT_TRUE(p->ShowIcon());
  p->SetImages(nullptr);
}

TEST_F(PopUpTest, TheCloseButtonCarriesItsFourPictures) {
  auto p = base::MakeUnowned<TnPopUp>();
  p->SetCancel(true);
  TPopUpButton* b = p->CloseButton();
  ASSERT_NE(b, nullptr);
  for (TPicture* picture : {b->EnabledImage(), b->DisabledImage(), b->FocusedImage(), b->PressedImage()}) {
    ASSERT_NE(picture->Graphic(), nullptr);
    EXPECT_EQ(picture->Width(), 16);
    EXPECT_EQ(picture->Height(), 16);
  }
  EXPECT_EQ(b->Width(), 16);
  EXPECT_EQ(b->Cursor(), crHandPoint);
  // Each state paints its own picture: the middle of the button differs between them.
  auto middle = [&] {
    auto bmp = PaintControlToBitmap(b, clWhite);
    return BitmapPixel(bmp.get(), 3, 8);
  };
  const TColor normal = middle();
  MouseMoveTo(b, 8, 8);
  const TColor hot = middle();
  EXPECT_NE(hot, normal);
  p->SetCancel(false);
  EXPECT_FALSE(b->Visible());
}

TEST_F(PopUpTest, NoWidthLimitMeansHalfTheScreenAndTheSoundOfTheIconPlays) {
  auto p = base::MakeUnowned<TnPopUp>();
  p->SetIcon(base::ikWarning);
  std::string text(600, 'w');
  for (size_t i = 7; i < text.size(); i += 8) text[i] = ' ';
  ASSERT_TRUE(p->ShowPopUp(text, {10, 10}, 0, nullptr));
  EXPECT_GT(p->Width(), 100);
  EXPECT_LE(p->Width(), Screen().Width() / 2 + 32);
  EXPECT_EQ(played, std::vector<std::string>{"warning.wav"});
  p->SetMaxWidth(200);
  ASSERT_TRUE(p->ShowPopUp(text, {10, 10}, 0, nullptr));
  EXPECT_LE(p->Width(), 200 + 32);
}

}  // namespace

namespace {

using testsupport::GuiCounts;
using testsupport::TGuiCounts;

// Shows a notice the way the tray program does (owned by a form, header, warning icon, close
// button pointed at and pressed), lets it go, and frees both the pop-up and its owner.
void ShowAndFreeANotice() {
  auto form = base::MakeUnowned<TForm>();
  auto* p = base::MakeOwned<TnPopUp>(form.get());
  p->SetHeader("Severe Thunderstorm Warning");
  p->SetIcon(base::ikWarning);
  std::string text = "Until 9:45 PM. Hail up to one inch and wind gusts to 60 mph.";
  p->ShowPopUp(text, {300, 300}, 0, nullptr);
  Application().ProcessMessages();
  if (TPopUpButton* button = p->CloseButton()) {
    MouseMoveTo(button, 8, 8);
    MouseDown(button, 8, 8);
    MouseUp(button, 8, 8);
  }
  std::string again = "Flood Watch until noon.";
  p->ShowPopUp(again, {300, 300}, 50, nullptr);
  PumpUntil([&] { return !Visible(p); });
  form.reset();
  Pump(50);
}

}  // namespace

TEST_F(PopUpTest, ANoticeLeavesNoGdiOrUserObjectsBehindOnceFreed) {
  // The first one may fill the process's one-time caches (hint font, themes); after that every
  // notice made and freed must give back all it took.
  const TGuiCounts start = GuiCounts();
  ShowAndFreeANotice();
  const TGuiCounts first = GuiCounts();
  RecordProperty("first_gdi", static_cast<int>(first.gdi - start.gdi));
  RecordProperty("first_user", static_cast<int>(first.user - start.user));
  printf("first notice: GDI %+ld USER %+ld\n", first.gdi - start.gdi, first.user - start.user);
  constexpr int kRounds = 5;
  for (int i = 0; i < kRounds; ++i) ShowAndFreeANotice();
  const TGuiCounts after = GuiCounts();
  printf("%d more notices: GDI %+ld USER %+ld\n", kRounds, after.gdi - first.gdi, after.user - first.user);
  EXPECT_LE(after.gdi - first.gdi, 1);
  EXPECT_LE(after.user - first.user, 1);
}
