// Brisa's settings file where it cannot be written, under Wine: a profile whose settings file name is
// taken by a folder, and a profile folder nobody may write in. The first start goes on with the
// choices the user made and tells once why they will not be kept. And the setup dialog's
// "Update Now", which turns the update offers back on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/language/language_dlg_win.h"
#include "app/program/program_win.h"
#include "app/setup/setup_run_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/setup/wx_setup_dlg_win.h"
#include "app/setup/setup_model.h"
#include "base/files.h"
#include "base/ini_file.h"
#include "base/settings_save.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "service/wx_folders.h"
#include "service/wx_service.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/seeded_program_win.h"
#include "tests/support/test_paths.h"
#include "win/page_control.h"
#include "win/std_controls.h"

namespace {

using testsupport::PumpUntil;
using testsupport::SeededFolders;

// Presses OK in the language dialog of the first start, from inside its modal loop.
struct TLanguageDialogDriver {
  static inline bool Seen = false;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR Id, DWORD) {
    HWND wnd = FindWindowW(L"TLanguageDlg", nullptr);
    if (!wnd) return;
    KillTimer(nullptr, Id);
    auto* dlg = dynamic_cast<TLanguageDlg*>(TWinControl::FromHandle(wnd));
    if (!dlg) return;
    Seen = true;
    SendMessageW(dlg->bntOK->Handle(), BM_CLICK, 0, 0);
  }
  TLanguageDialogDriver() {
    Seen = false;
    id_ = SetTimer(nullptr, 0, 50, Tick);
  }
  ~TLanguageDialogDriver() { KillTimer(nullptr, id_); }
  UINT_PTR id_ = 0;
};

class SettingsSave : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  void TearDown() override {
    app::TSetupRun::SetupRunner = nullptr;
    base::ResetUITexts();
  }
};

// The user of a first start answers the language dialog, enters the location in the setup dialog
// and presses OK, and sees the weather; the settings file cannot be written, and the user hears so
// once, with its path and the reason. Nothing took the folder's place.
TEST_F(SettingsSave, AFirstStartThatCannotSaveGoesOnAndSaysSoOnce) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  struct Case {
    const char* name;
    bool folderNamedAsTheFile;  // else the profile folder is one nobody may write in
  } cases[] = {{"the settings file's name is a folder", true}, {"an unwritable profile folder", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeededFolders folders;
    std::string profile = service::DataFolder();
    if (c.folderNamedAsTheFile) {
      ASSERT_TRUE(base::ForceDirectories(profile + "Brisa.ini"));
    } else {
      // The system's own process information: a folder even the superuser cannot create files in.
      profile = "Z:\\proc\\self\\";
      ASSERT_TRUE(base::DirectoryExists(profile));
      ASSERT_FALSE(base::WriteFileBytes(profile + "probe.txt", "x"));
      service::SetDataFolder(profile);
    }
    const std::string path = profile + "Brisa.ini";
    base::TSettingsSaveReportScope session;
    testsupport::TMsgRecorder boxes;
    base::TMemIniFile seed(folders.program.File("Brisa.ini"));
    int asked = 0;
    app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
      ++asked;
      // The location the user enters (the seed's, whose hosts are the fixture server's).
      base::TMemIniFile& settings = *dialog.Model().Settings();
      base::TStringList keys;
      seed.ReadSectionValues("Service0", keys);
      for (const auto& line : keys) {
        const size_t eq = line.S.find('=');
        if (line.S.substr(0, eq) != "Location")
          settings.WriteString("Service0", line.S.substr(0, eq), line.S.substr(eq + 1));
      }
      dialog.Model().LocationFieldChanged("Location", "KSGF");
      return mrOk;
    };
    auto program = std::make_unique<app::TProgram>();
    {
      TLanguageDialogDriver language;
      ASSERT_TRUE(app::StartProgram(*program, false));
      EXPECT_TRUE(language.Seen) << "nothing was stored, so the language is asked";
    }
    TWxForm* main = program->Main;
    ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0; }, 20000));
    EXPECT_GE(asked, 1);
    EXPECT_NE(main->glLocation->Caption().find("Springfield"), std::string::npos) << main->glLocation->Caption();

    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Message, base::SettingsNotSavedMessage(path));
    EXPECT_EQ(boxes.Shown[0].Icon, base::MsgIconWarning);
    const std::string reason = c.folderNamedAsTheFile ? "is a folder" : "Cannot write in the folder " + profile;
    EXPECT_NE(boxes.Shown[0].Detail.find(reason), std::string::npos) << boxes.Shown[0].Detail;
    // The choices hold for the session.
    EXPECT_EQ(main->Settings()->ReadString("Options", "Language", ""), "ENU");
    EXPECT_EQ(main->Settings()->ReadString("Service0", "Location", ""), "KSGF");

    // Closing saves once more, and says nothing more.
    program.reset();
    EXPECT_EQ(boxes.Shown.size(), 1u);
    if (c.folderNamedAsTheFile) {
      EXPECT_TRUE(base::DirectoryExists(path));
    }
    app::TSetupRun::SetupRunner = nullptr;
  }
}

// "Update Now" in the setup dialog turns the update offers back on (the user may have turned them
// off with "No Thanks!") before it checks: otherwise an offer would count as no update.
TEST_F(SettingsSave, UpdateNowTurnsTheOffersBackOn) {
  SeededFolders folders;
  {
    base::TMemIniFile seed(folders.program.File("Brisa.ini"));
    seed.WriteBool("Options", "Update", false);
    ASSERT_TRUE(seed.UpdateFile());
  }
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_FALSE(main->Settings()->ReadBool("Options", "Update", true));
  bool requested = false;
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
    dialog.Show();
    dialog.Pages->SetActivePage(dialog.OptionsPage);
    PumpUntil([] { return false; }, 100);
    SendMessageW(dialog.btnUpdate->Handle(), BM_CLICK, 0, 0);
    requested = dialog.Flags().UpdateRequested;
    dialog.Hide();
    return mrOk;
  };
  main->ShowSetup(2);
  EXPECT_TRUE(requested) << "the click reached the button";
  EXPECT_TRUE(main->Settings()->ReadBool("Options", "Update", false));
}

}  // namespace
