// The licence viewer: which document it shows, its two modes and their answers, by mouse and keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/program/license_choice.h"
#include "app/program/license_dlg_win.h"
#include "app/program/license_sizes.h"
#include "controls/n_button.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/test_paths.h"
#include "win/application.h"
#include "win/html_view.h"
#include "win/rich_edit.h"
#include "win/timer.h"

namespace {

struct LicenseDlgTest : ::testing::Test {
  void SetUp() override { dlg = base::MakeUnowned<TLicenseDlg>(); }
  // Runs Execute with Button clicked from a timer once the dialog is modal.
  bool ExecuteAndClick(TnButton* const* Button, bool AgreeMode) {
    TTimer click(nullptr);
    click.SetInterval(50);
    click.SetOnTimer([&](base::TObject*) {
      if (!dlg->Modal()) return;
      click.SetEnabled(false);
      shownRtf = dlg->RTF->Visible();
      shownHtml = dlg->WebBrowser->Visible();
      (*Button)->Click();
    });
    return dlg->Execute("Brisa", AgreeMode, dir.Path());
  }
  void ShipBoth() {
    testsupport::WriteFileBytes(dir.File("License.rtf"),
                                testsupport::ReadFileBytes(testsupport::SourcePath("app/license/License.rtf")));
    testsupport::WriteFileBytes(dir.File("License.html"),
                                testsupport::ReadFileBytes(testsupport::SourcePath("app/license/License.html")));
  }
  testsupport::ScratchDir dir;
  testsupport::TMsgRecorder recorder;
  std::unique_ptr<TLicenseDlg> dlg;
  bool shownRtf = false, shownHtml = false;
};

TEST_F(LicenseDlgTest, BothFilesShowTheRtfAndAgreeReturnsTrue) {
  ShipBoth();
  EXPECT_TRUE(ExecuteAndClick(&dlg->btnAgree, true));
  EXPECT_TRUE(shownRtf);
  EXPECT_FALSE(shownHtml);
  EXPECT_NE(dlg->RTF->PlainText().find("License Agreement"), std::string::npos);
  EXPECT_EQ(dlg->RTF->PlainText().find("\\rtf"), std::string::npos);
  EXPECT_TRUE(recorder.Shown.empty());
  EXPECT_EQ(dlg->ClientWidth(), 612);
  EXPECT_EQ(dlg->ClientHeight(), 497);
  EXPECT_EQ(dlg->Caption(), "License Agreement");
}

TEST_F(LicenseDlgTest, DeclineReturnsFalseAndTheButtonsFollowTheMode) {
  ShipBoth();
  EXPECT_FALSE(ExecuteAndClick(&dlg->btnDecline, true));
  EXPECT_TRUE(dlg->btnAgree->Visible());
  EXPECT_TRUE(dlg->btnDecline->Visible());
  EXPECT_FALSE(dlg->btnClose->Visible());
  dlg->SetAgreeMode(false);
  EXPECT_FALSE(dlg->btnAgree->Visible());
  EXPECT_FALSE(dlg->btnDecline->Visible());
  EXPECT_TRUE(dlg->btnClose->Visible());
}

TEST_F(LicenseDlgTest, OnlyTheHtmlFileShowsItsTextFormAndCloseReturnsTrue) {
  testsupport::WriteFileBytes(dir.File("License.html"),
                              testsupport::ReadFileBytes(testsupport::SourcePath("app/license/License.html")));
  EXPECT_TRUE(ExecuteAndClick(&dlg->btnClose, false));
  EXPECT_TRUE(shownHtml);
  EXPECT_FALSE(shownRtf);
  const std::string text = dlg->WebBrowser->PlainText();
  EXPECT_EQ(text.find("Brisa Weather - License Agreement"), 0u) << text;
  EXPECT_EQ(text.find("<p>"), std::string::npos);
  EXPECT_EQ(text.find("font-family"), std::string::npos);
  EXPECT_TRUE(recorder.Shown.empty());
}

TEST_F(LicenseDlgTest, ALongerRtfWithoutHtmlGivesTheMessageThenTheBuiltInText) {
  std::string rtf = testsupport::ReadFileBytes(testsupport::SourcePath("app/license/License.rtf"));
  testsupport::WriteFileBytes(dir.File("License.rtf"), rtf + " ");
  EXPECT_TRUE(ExecuteAndClick(&dlg->btnClose, false));
  ASSERT_EQ(recorder.Shown.size(), 1u);
  EXPECT_EQ(recorder.Shown[0].Caption, "Missing License File!");
  EXPECT_EQ(recorder.Shown[0].Message, app::MissingLicenseText());
  EXPECT_EQ(recorder.Shown[0].Button2, "btnHidden");
  EXPECT_EQ(recorder.Shown[0].Icon, 64);
  EXPECT_TRUE(shownRtf);
  EXPECT_EQ(dlg->RTF->PlainText().find("Brisa"), 0u);
}

// At the first start the agreement is answered by the keyboard as well: Tab reaches AGREE and
// DECLINE (from the text), and Enter or Space presses the one with the focus.
TEST_F(LicenseDlgTest, TabReachesAgreeAndDeclineAndTheKeysPressThem) {
  ShipBoth();
  // Keys are sent from a timer inside the dialog's own loop, so each is waited for there.
  testsupport::TRealKeyboard keyboard;
  const struct {
    TnButton* const* button;
    const char* key;
    bool agreed;
  } rows[] = {{&dlg->btnAgree, "Return", true}, {&dlg->btnDecline, "space", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    bool pressedByKey = false;
    int tabs = 0, sent = keyboard.Released();
    TTimer keys(nullptr);
    keys.SetInterval(50);
    // One key at a time, each once the last one's release came: Tab until the button has the
    // focus, then the key. Without the focus after a round of the dialog, the mouse ends it.
    keys.SetOnTimer([&](base::TObject*) {
      if (!dlg->Modal() || keyboard.Released() < sent) return;
      if (GetForegroundWindow() != dlg->Handle()) {
        // Without a window manager the X server gives the keys to the window under the pointer:
        // the bottom band's left end.
        RECT r{};
        GetWindowRect(dlg->Handle(), &r);
        SetCursorPos(r.left + 40, r.bottom - 15);
        SetForegroundWindow(dlg->Handle());
        return;
      }
      TnButton* button = *row.button;
      if (button->Focused()) {
        keys.SetEnabled(false);
        pressedByKey = true;
        testsupport::RealKeys(row.key);
      } else if (tabs < 5) {
        ++tabs;
        sent = keyboard.Released() + 1;
        testsupport::RealKeys("Tab");
      } else {
        keys.SetEnabled(false);
        dlg->btnDecline->Click();
      }
    });
    EXPECT_EQ(dlg->Execute("Brisa", true, dir.Path()), row.agreed);
    EXPECT_TRUE(pressedByKey) << "the button never had the focus";
  }
}

}  // namespace

#include "tests/controls/showcase/screen_shot.h"

namespace {

// Pictures to look at: with BRISA_SHOT_DIR set, the viewer with the RTF and with the HTML text form.
TEST_F(LicenseDlgTest, ScreenShotsWhenAsked) {
  const char* shots = std::getenv("BRISA_SHOT_DIR");
  if (!shots) GTEST_SKIP() << "BRISA_SHOT_DIR not set";
  ShipBoth();
  dlg->LoadDocument(dir.File("License.rtf"));
  dlg->SetAgreeMode(true);
  dlg->Show();
  showcase::Pump(400);
  EXPECT_TRUE(showcase::SaveWindow(dlg->Handle(), std::string(shots) + "/license_rtf.png"));
  dlg->LoadDocument(dir.File("License.html"));
  dlg->SetAgreeMode(false);
  showcase::Pump(400);
  EXPECT_TRUE(showcase::SaveWindow(dlg->Handle(), std::string(shots) + "/license_html.png"));
  dlg->Hide();
}

}  // namespace
