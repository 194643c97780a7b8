#include "controls/msg_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/settings_save.h"
#include "controls/g_label.h"
#include "controls/n_label.h"
#include "tests/support/box_picture_win.h"
#include "tests/support/control_driver.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/color.h"
#include "win/image.h"
#include "win/scroll_box.h"
#include "win/std_controls.h"
#include "win/timer.h"

namespace {

// Runs Action once, Ms milliseconds after the modal loop starts waiting.
class TLater {
public:
  TLater(int Ms, std::function<void()> Action) : timer_(nullptr), action_(std::move(Action)) {
    timer_.SetInterval(static_cast<unsigned>(Ms));
    timer_.SetOnTimer([this](base::TObject*) {
      timer_.SetEnabled(false);
      action_();
    });
  }

private:
  TTimer timer_;
  std::function<void()> action_;
};

// Settings and sound table as a fresh program has them, restored after each test.
struct MsgDialogTest : ::testing::Test {
  MsgDialogTest() : player([this](const std::string& f) { played.push_back(f); }) {
    base::EventSounds = {"custom.wav",   "none.wav",     "app.wav",        "hand.wav",
                         "asterisk.wav", "question.wav", "exclamation.wav"};
  }
  ~MsgDialogTest() override {
    base::MsgAutoClose = true;
    base::MsgAutoCloseTime = 30000;
    base::MsgSound = true;
    base::EventSounds = {};
  }
  std::unique_ptr<TMsgDialog> Box(const base::TMsgRequest& r) {
    auto box = std::make_unique<TMsgDialog>(nullptr);
    box->Prepare(r);
    return box;
  }
  static base::TMsgRequest Request(std::string message, std::string detail = "", int icon = 64) {
    base::TMsgRequest r;
    r.Message = std::move(message);
    r.Detail = std::move(detail);
    r.Caption = "Caption";
    r.Icon = icon;
    return r;
  }
  std::vector<std::string> played;
  base::TSoundPlayerScope player;
};

TEST_F(MsgDialogTest, FixedLayout) {
  TMsgDialog box(nullptr);
  box.HandleNeeded();
  EXPECT_EQ(box.Name(), "MsgDialog");
  EXPECT_EQ(box.ClientWidth(), 372);
  EXPECT_EQ(box.ClientHeight(), 142);
  EXPECT_EQ(box.nLeftPanel->Width(), 76);
  EXPECT_EQ(box.glRightPanel->Width(), 36);
  EXPECT_EQ(box.ScrollBox->Width(), 260);
  EXPECT_EQ(box.nButtons->Height(), 32);
  EXPECT_EQ(box.nButtons->Top(), 110);
  EXPECT_EQ(box.Button1->BoundsRect(), (TRect{151, 2, 243, 26}));
  EXPECT_EQ(box.Button2->BoundsRect(), (TRect{244, 2, 336, 26}));
  EXPECT_EQ(box.Button1->Caption(), "&Ok");
  EXPECT_EQ(box.Button2->Caption(), "&Cancel");
  EXPECT_EQ(box.Image->BoundsRect(), (TRect{15, 2, 71, 58}));
  EXPECT_FALSE(box.cbAsk->Visible());
  EXPECT_EQ(box.cbAsk->Caption(), "Don't ask again.");
  EXPECT_TRUE(box.Message->Font()->Style().Contains(TFontStyle::fsBold));
  EXPECT_EQ(box.Message->Font()->Height(), -13);
  EXPECT_EQ(box.Detail->Font()->Height(), -11);
  EXPECT_EQ(box.nLeftPanel->Font()->Name(), "Times New Roman");
  EXPECT_FALSE(box.Message->ShowAccelChar());  // "a&b" in a message shows its "&"
  EXPECT_FALSE(box.Detail->ShowAccelChar());
  // A dialog frame: the user cannot size it.
  EXPECT_EQ(GetWindowLongW(box.Handle(), GWL_STYLE) & WS_THICKFRAME, 0);
  EXPECT_NE(GetWindowLongW(box.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

// The strips and the button strip's bevel as the box is painted, not only as it is built.
TEST_F(MsgDialogTest, TheFixedStripsAndTheBevelSurviveAPaint) {
  auto box = Box(Request("Message", "Detail"));
  box->HandleNeeded();
  PaintControlToBitmap(box.get());
  EXPECT_EQ(box->glTopPanel->Height(), 16);
  EXPECT_EQ(box->glRightPanel->Width(), 36);
  EXPECT_EQ(box->nButtons->Top(), 110);
  // The flat bevel along the top of the button strip is drawn and not filled over.
  TBitmap strip;
  strip.SetPixelFormat(TPixelFormat::pf32bit);
  strip.SetSize(box->nButtons->Width(), box->nButtons->Height());
  box->nButtons->PaintBorder(strip.Canvas()->Handle());
  EXPECT_NE(BitmapPixel(&strip, 10, 0), ColorToRGB(box->nButtons->Color()));
}

TEST_F(MsgDialogTest, OneOkButtonTheInformationPictureAndTheAsteriskSound) {
  base::TMsgRequest r = Request("Done.");
  r.Button2 = "btnHidden";
  auto box = Box(r);
  EXPECT_TRUE(box->Button1->Visible());
  EXPECT_EQ(box->Button1->Caption(), "&Ok");
  EXPECT_FALSE(box->Button2->Visible());
  EXPECT_EQ(box->SoundKind(), base::ikInformation);
  EXPECT_EQ(box->Caption(), "Caption");
  EXPECT_FALSE(box->Detail->Visible());
  // The information picture: blue under the "i".
  auto expected = TMsgDialog::BuiltInPicture(2);
  auto* shown = dynamic_cast<TBitmap*>(box->Image->Picture()->Graphic());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(BitmapPixel(shown, 12, 28), BitmapPixel(expected.get(), 12, 28));

  TLater click(50, [&] { box->Button1->Click(); });
  EXPECT_EQ(box->Execute(), mrOk);
  EXPECT_EQ(played, std::vector<std::string>{"asterisk.wav"});
}

TEST_F(MsgDialogTest, ButtonTextsAndIconsChooseCaptionsPicturesAndSounds) {
  struct Case {
    int icon;
    base::TIconKind sound;
    const char* file;
  } cases[] = {{0, base::ikApplication, "app.wav"},
               {16, base::ikError, "hand.wav"},
               {32, base::ikQuestion, "question.wav"},
               {48, base::ikWarning, "exclamation.wav"},
               {0x4A3F10, base::ikApplication, "app.wav"}};  // a number is never a picture
  for (const auto& c : cases) {
    base::TMsgRequest r = Request("m", "", c.icon);
    r.Button1 = "Yes";
    r.Button2 = "No Thanks!";
    auto box = Box(r);
    EXPECT_EQ(box->Button1->Caption(), "Yes");
    EXPECT_EQ(box->Button2->Caption(), "No Thanks!");
    EXPECT_EQ(box->SoundKind(), c.sound) << c.icon;
    played.clear();
    base::MsgAutoCloseTime = 10;
    TLater close(20, [&] { box->SetModalResult(mrOk); });
    box->Execute();
    EXPECT_EQ(played, std::vector<std::string>{c.file}) << c.icon;
  }
}

TEST_F(MsgDialogTest, EscapeAndTheCloseBoxAnswerCancelEvenWithoutASecondButton) {
  base::TMsgRequest r = Request("m");
  r.Button2 = "btnHidden";
  {
    auto box = Box(r);
    TLater esc(30, [&] { SendKey(box->Button1, VK_ESCAPE); });
    EXPECT_EQ(box->Execute(), mrCancel);
  }
  {
    auto box = Box(r);
    TLater close(30, [&] { SendMessageW(box->Handle(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(box->Execute(), mrCancel);
  }
  {
    auto box = Box(Request("m"));
    TLater click(30, [&] { box->Button2->Click(); });
    EXPECT_EQ(box->Execute(), mrCancel);
  }
}

TEST_F(MsgDialogTest, AutoCloseAnswersTheFirstButtonOrTheChosenAnswer) {
  base::MsgAutoCloseTime = 40;
  EXPECT_EQ(Box(Request("m"))->Execute(), mrOk);
  base::TMsgRequest r = Request("Delete the file?");
  r.AutoCloseResult = mrCancel;
  EXPECT_EQ(Box(r)->Execute(), mrCancel);
}

// A box that another box covers (one shown from a timer or a download while the first waits) is
// disabled: its own automatic close must not answer for the user meanwhile, and its time starts
// again when the box over it goes. The time a request gives is its own and no other box's.
TEST_F(MsgDialogTest, ACoveredBoxWaitsAndCountsItsTimeAgainWhenUncovered) {
  base::MsgAutoCloseTime = 30000;
  base::TMsgRequest question = Request("Minimise?");
  question.AutoCloseTime = 60;
  auto outer = Box(question);
  EXPECT_EQ(outer->Timer()->Interval(), 60u);
  TModalResult whileCovered = mrOk;
  unsigned innerTime = 0;
  TLater cover(10, [&] {
    auto inner = Box(Request("The sound cannot be played."));
    innerTime = inner->Timer()->Interval();
    TLater answer(400, [&] { inner->Button1->Click(); });
    inner->Execute();
    whileCovered = outer->ModalResult();
    outer->Button2->Click();  // the user's "No", now that the question can be reached
  });
  EXPECT_EQ(outer->Execute(), mrCancel);
  EXPECT_EQ(whileCovered, mrNone);
  EXPECT_EQ(innerTime, 30000u);
  // Uncovered and unanswered, it closes itself after its own time.
  auto alone = Box(question);
  EXPECT_EQ(alone->Execute(), mrOk);
}

// A warning or an error (a full disk, say) is read before it goes: the automatic close leaves
// it to the user's answer, whatever its time.
TEST_F(MsgDialogTest, AWarningOrAnErrorWaitsForItsAnswer) {
  base::MsgAutoCloseTime = 20;
  for (const int icon : {base::MsgIconWarning, base::MsgIconError}) {
    SCOPED_TRACE(icon);
    auto box = Box(Request("Your settings could not be saved", "No space left on device", icon));
    TLater click(400, [&] { box->Button2->Click(); });
    EXPECT_EQ(box->Execute(), mrCancel);
  }
  // A question or a notice still closes itself.
  EXPECT_EQ(Box(Request("m", "", base::MsgIconInformation))->Execute(), mrOk);
}

// The box grows to its text: a full disk's message names the file and the folder with the
// system's reason, and its last word is shown, not cut off below the box's edge.
TEST_F(MsgDialogTest, TheBoxGrowsToShowItsWholeText) {
  const std::string profile = "C:\\users\\Annemarie Mustermann\\Application Data\\Brisa Weather\\";
  const std::string path = profile + "Brisa.ini";
  base::TMsgRequest r =
      Request(base::SettingsNotSavedMessage(path),
              base::SettingsNotSavedDetail("Cannot write in the folder " + profile + ": No space left on device"),
              base::MsgIconWarning);
  auto box = Box(r);
  box->Show();
  const int room = box->ScrollBox->ClientHeight();
  EXPECT_LE(box->Message->Top() + box->Message->Height(), room);
  EXPECT_LE(box->Detail->Top() + box->Detail->Height(), room);
  // Each label is as tall as its lines at its width.
  for (TgLabel* label : {box->Message, box->Detail}) {
    TBitmap b(10, 10);
    b.Canvas()->Font()->Assign(label->Font());
    TRect need{0, 0, label->Width() - label->Margin(), 0};
    b.Canvas()->DrawText(label->Caption(), need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    EXPECT_GE(label->Height(), need.Height()) << label->Caption();
  }
  box->Hide();
}

// Shown and painted, a heading that wraps once more in another language keeps the height of all
// its lines: the label's own fitting measured it without its margin, shrank it back by a line, and
// the detail below covered the last one.
TEST_F(MsgDialogTest, AShownHeadingKeepsRoomForEveryLine) {
  const struct {
    const char *message, *detail;
  } texts[] = {{"Minimiert braucht dieses Programm wenig Systemressourcen.",
                "Es meldet weiterhin Wetter und Warnungen. Möchten Sie es minimieren?"},
               {"While minimized, this program uses few System resources.",
                "It will still provide Condition and Alert Information. Would you like to minimize it?"}};
  for (const auto& t : texts) {
    SCOPED_TRACE(t.message);
    auto box = Box(Request(t.message, t.detail, base::MsgIconQuestion));
    int shown = 0, needed = 0, detailTop = 0;
    TLater look(300, [&] {
      TBitmap b(10, 10);
      b.Canvas()->Font()->Assign(box->Message->Font());
      TRect need{0, 0, box->Message->Width() - box->Message->Margin(), 0};
      b.Canvas()->DrawText(box->Message->Caption(), need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
      needed = need.Height();
      shown = box->Message->Height();
      detailTop = box->Detail->Top();
      box->Button1->Click();
    });
    box->Execute();
    EXPECT_GE(shown, needed);
    EXPECT_GE(detailTop, needed);
  }
}

// The full disk's warning as the user sees it (shots/msg_full_disk.png).
TEST_F(MsgDialogTest, PictureOfAFullDisksWarning) {
  const std::string profile = "C:\\users\\Annemarie Mustermann\\Application Data\\Brisa Weather\\";
  testsupport::TBoxPicture picture("msg_full_disk.png");
  base::ShowMsgDetail(
      nullptr, base::SettingsNotSavedMessage(profile + "Brisa.ini"),
      base::SettingsNotSavedDetail("Cannot write in the folder " + profile + ": No space left on device"), "Brisa", "",
      base::MsgButtonHidden, base::MsgIconWarning);
  EXPECT_TRUE(testsupport::TBoxPicture::Saved);
}

TEST_F(MsgDialogTest, WithoutAutoCloseTheBoxWaitsForAButton) {
  base::MsgAutoCloseTime = 20;
  base::MsgAutoClose = false;
  auto box = Box(Request("m"));
  TLater click(300, [&] { box->Button2->Click(); });
  EXPECT_EQ(box->Execute(), mrCancel);
  // An auto-close time of 0 is no auto-close either, never an answer at once.
  base::MsgAutoClose = true;
  base::MsgAutoCloseTime = 0;
  auto zero = Box(Request("m"));
  TLater clickZero(300, [&] { zero->Button2->Click(); });
  EXPECT_EQ(zero->Execute(), mrCancel);
}

TEST_F(MsgDialogTest, ACallersTimerHandlerReplacesTheAutoClose) {
  base::MsgAutoCloseTime = 20;
  auto box = Box(Request("m"));
  int ticks = 0;
  box->SetOnTimer([&](base::TObject*) {
    if (++ticks == 3) box->SetModalResult(mrRetry);
  });
  EXPECT_EQ(box->Execute(), mrRetry);
  EXPECT_EQ(ticks, 3);
}

TEST_F(MsgDialogTest, SoundSettingIsReadAtCreation) {
  base::MsgSound = false;
  base::MsgAutoCloseTime = 10;
  auto box = Box(Request("m"));
  base::MsgSound = true;
  EXPECT_FALSE(box->PlaySound());
  box->Execute();
  EXPECT_TRUE(played.empty());
}

// A word longer than the label (an address) gets line breaks where the label is full and nothing
// else: no blank inside it ("KSGF.htm l."), and each of its lines fits the label.
TEST_F(MsgDialogTest, LongWordsAreWrappedAndOnlyTheWrappedTextChanges) {
  auto linesFit = [](TgLabel* label, const std::string& caption) {
    TBitmap b(10, 10);
    b.Canvas()->Font()->Assign(label->Font());
    size_t from = 0;
    while (from <= caption.size()) {
      size_t to = caption.find('\n', from);
      if (to == std::string::npos) to = caption.size();
      const std::string line = caption.substr(from, to - from);
      // A line with blanks is the label's to break; a line without must fit as it stands.
      if (line.find(' ') == std::string::npos) {
        EXPECT_LE(b.Canvas()->TextWidth(line), label->Width()) << '"' << line << '"';
      }
      from = to + 1;
    }
  };
  auto withoutBreaks = [](std::string s) {
    std::erase(s, '\n');
    return s;
  };
  std::string word(50, 'W');
  auto plain = Box(Request(word));
  std::string shown = plain->Message->Caption();
  EXPECT_NE(shown, word);
  EXPECT_EQ(shown.find(' '), std::string::npos);
  EXPECT_EQ(withoutBreaks(shown), word);

  const std::string history =
      "The history page could not be read from http://w1.weather.example/data/obhistory/KSGF.html.";
  auto box = Box(Request(history, "", 48));
  shown = box->Message->Caption();
  EXPECT_NE(shown.find('\n'), std::string::npos) << shown;
  EXPECT_EQ(withoutBreaks(shown), history);
  linesFit(box->Message, shown);

  // An empty message, and one that starts with a character of two bytes, are measured safely.
  EXPECT_EQ(Box(Request(""))->Message->Caption(), "");
  std::string umlauts;
  for (int i = 0; i < 60; ++i) umlauts += "\xC3\x84";
  std::string wrapped = Box(Request(umlauts))->Message->Caption();
  EXPECT_EQ(withoutBreaks(wrapped), umlauts);

  auto detailed = Box(Request(word, word));
  EXPECT_EQ(detailed->Message->Caption(), word);  // the message stays as it is
  EXPECT_NE(detailed->Detail->Caption(), word);
  EXPECT_EQ(withoutBreaks(detailed->Detail->Caption()), word);
  EXPECT_TRUE(detailed->Detail->Visible());
}

TEST_F(MsgDialogTest, TheRoutineShowsTheCheckBoxAndReturnsTheTick) {
  base::TMsgSinkScope sink(controls::ShowMsgDialogWindow);
  TLater tick(50, [] {
    TMsgDialog* box = TMsgDialog::Current();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->cbAsk->Visible());
    box->cbAsk->SetChecked(true);
    box->Button1->Click();
  });
  bool dontAsk = true;
  EXPECT_EQ(base::ShowMsgDialog(nullptr, "There is a newer version available. ", "Download it?", "Version Update ",
                                "Yes", "No Thanks!", 64, dontAsk),
            mrOk);
  EXPECT_TRUE(dontAsk);
}

TEST_F(MsgDialogTest, TheBoxStaysAboveItsOwnersForm) {
  base::TMsgSinkScope sink(controls::ShowMsgDialogWindow);
  TForm owner(nullptr);
  auto* button = base::MakeOwned<TButton>(&owner);
  button->SetParent(&owner);
  owner.HandleNeeded();
  HWND ownerWindow = nullptr;
  TLater look(50, [&] {
    TMsgDialog* box = TMsgDialog::Current();
    ASSERT_NE(box, nullptr);
    ownerWindow = GetWindow(box->Handle(), GW_OWNER);
    box->SetModalResult(mrOk);
  });
  base::ShowMsg(button, "m", "c", "", "", 0);  // a control: its form owns the box
  EXPECT_EQ(ownerWindow, owner.Handle());
}

TEST_F(MsgDialogTest, ShowMsgExShowsTheCallersPictureWithTheCustomSound) {
  base::TMsgSinkScope sink(controls::ShowMsgDialogWindow);
  TBitmap picture(20, 10);
  picture.SetPixelFormat(TPixelFormat::pf32bit);
  TLater look(50, [] {
    TMsgDialog* box = TMsgDialog::Current();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Image->Picture()->Width(), 20);
    EXPECT_EQ(box->SoundKind(), base::ikCustom);
    box->SetModalResult(mrOk);
  });
  bool dontAsk = false;
  EXPECT_EQ(ShowMsgEx(nullptr, "m", "", "c", "", "", &picture, dontAsk), mrOk);
  EXPECT_EQ(played, std::vector<std::string>{"custom.wav"});
}

}  // namespace

namespace {

TEST_F(MsgDialogTest, TheDontAskBoxMayStartTicked) {
  base::TMsgRequest r = Request("m");
  EXPECT_FALSE(Box(r)->cbAsk->Checked());
  r.ShowDontAsk = true;
  EXPECT_FALSE(Box(r)->cbAsk->Checked());
  r.DontAskChecked = true;
  auto box = Box(r);
  EXPECT_TRUE(box->cbAsk->Visible());
  EXPECT_TRUE(box->cbAsk->Checked());
  TLater click(50, [&] { box->Button2->Click(); });
  EXPECT_EQ(box->Execute(), mrCancel);
  EXPECT_TRUE(box->cbAsk->Checked()) << "left ticked, it answers ticked";
}

TEST_F(MsgDialogTest, ARequestMayShareItsPictureAndAnUnknownOneShowsTheIcon) {
  base::TMsgRequest shared = Request("m");
  auto picture = std::make_shared<TBitmap>(24, 12);
  shared.Picture = std::shared_ptr<TGraphic>(picture);
  EXPECT_EQ(Box(shared)->Image->Picture()->Width(), 24);

  // A picture of a type the box does not know is no picture: the icon value's shows, no crash.
  base::TMsgRequest odd = Request("m", "", base::MsgIconInformation);
  odd.Picture = std::string("DOWNLOAD01.PNG");
  auto box = Box(odd);
  auto expected = TMsgDialog::BuiltInPicture(2);
  auto* shown = dynamic_cast<TBitmap*>(box->Image->Picture()->Graphic());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Width(), expected->Width());
  EXPECT_EQ(BitmapPixel(shown, 12, 28), BitmapPixel(expected.get(), 12, 28));
}

}  // namespace
