// The words of the chosen language everywhere a user reads them, under Wine with the real language
// files: the language picked in the setup dialog, then the dialog's panel headings, background
// and sound lists, the forecast tiles' days and chance of rain, the flag of the language label,
// the help message of both help buttons, the print preview's hint and the message of settings
// that could not be saved.
#include <gtest/gtest.h>

#include <string>

#include "app/current/day_control_win.h"
#include "app/print/print_preview_win.h"
#include "app/program/program_win.h"
#include "app/current/current_page_win.h"
#include "app/setup/setup_run_win.h"
#include "app/tray/tray_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/setup/wx_setup_dlg_win.h"
#include "base/msg_box.h"
#include "base/settings_save.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_scroll_box.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/control_driver.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/seeded_program_win.h"
#include "tests/support/test_paths.h"
#include "win/combo_box.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/font.h"
#include "win/list_box.h"
#include "win/page_control.h"
#include "win/std_controls.h"
#include "win/track_bar.h"
#include "win/tray_icon.h"
#include "win/tree_view.h"

namespace {

using testsupport::PumpUntil;
using testsupport::SeededFolders;

class LanguageWords : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  void TearDown() override {
    app::TSetupRun::SetupRunner = nullptr;
    TWxForm::PreviewRunner = nullptr;
    base::ResetUITexts();
  }
};

// Clicks a node of the tree as the user does.
void ClickNode(TTreeView* Tree, TTreeNode* Node) {
  const TRect r = Node->TextRect();
  POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  ClientToScreen(Tree->Handle(), &p);
  ASSERT_TRUE(testsupport::RealClickAt(p.x, p.y));
  PumpUntil([&] { return Tree->Selected() == Node; }, 5000);
}

struct Words {
  const char* code;
  const char* imagery;       // the Imagery node, and so its panel's heading
  const char* morningSky;    // the first built-in background
  const char* newMail;       // the system sound stored as "*MailBeep*"
  const char* helpMissing;   // the help message for Brisa.chm
  const char* notSaved;      // the start of the settings message
  const char* zoomHint;      // the start of the print preview's zoom hint
  const char* daySuffix;     // how a tile's day of the month ends ("." in German, "" in Spanish)
  const char* precipPrefix;  // how a tile's chance of rain begins
  const char* mailSubject;   // the print preview's mail, as its address carries it
  const char* closeCaption;  // the caption of the question the close button asks
};

TEST_F(LanguageWords, EachLanguageShowsItsOwnWordsInTheDialogTheTilesAndTheMessages) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  const Words languages[] = {
      {"DEU", "Bilder", "Morgenhimmel", "Neue E-Mail", "Die Hilfedatei Brisa.chm ist nicht installiert.",
       "Ihre Einstellungen", "Mausrad", ".", "Niederschl.: ", "Wetterwarnung",
       "Brisa-Oberfl\xC3\xA4"
       "che"},
      {"ESN", "Im\xC3\xA1genes", "Cielo matinal", "Correo nuevo",
       "El archivo de ayuda Brisa.chm no est\xC3\xA1 instalado.", "No se pudo guardar", "Rueda del rat\xC3\xB3n", "",
       "Prob. lluvia: ", "Aviso%20meteorol%C3%B3gico", "Interfaz de Brisa"},
      {"FRA", "Images", "Ciel du matin", "Nouveau courrier", "Le fichier d'aide Brisa.chm n'est pas install\xC3\xA9.",
       "Vos param\xC3\xA8tres", "Molette", "",
       "Pr\xC3\xA9"
       "cip. : ",
       "Alerte%20m%C3%A9t%C3%A9o", "Interface de Brisa"},
  };
  for (const Words& w : languages) {
    SCOPED_TRACE(w.code);
    // The recorded set the fixture server dates to today: tiles of this week, with their days.
    SeededFolders folders(testsupport::LiveSeed());
    testsupport::TMsgRecorder boxes;
    app::TProgram program;
    ASSERT_TRUE(app::StartProgram(program, false));
    TWxForm* main = program.Main;
    ASSERT_TRUE(PumpUntil([&] { return main->CurrentDisplays() > 0 && main->CurrentPage().TileCount() > 0; }));
    main->Show();

    app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
      dialog.Show();
      SetForegroundWindow(dialog.Handle());
      showcase::Pump(100);
      // A system sound picked by its English word with the mouse: the setting keeps its value,
      // and the switch of language re-words both sound lists.
      dialog.Pages->SetActivePage(dialog.OptionsPage);
      showcase::Pump(100);
      auto* sound = dynamic_cast<TComboBox*>(dialog.SettingControls.at("NotifySound"));
      auto* alertSound = dynamic_cast<TComboBox*>(dialog.SettingControls.at("AlSoundFile"));
      const int mail = sound->Items().IndexOf("New mail");
      EXPECT_GE(mail, 0);
      EXPECT_EQ(sound->Items().IndexOf("*MailBeep*"), -1);
      if (mail >= 0 && testsupport::RealClickListRow(sound->Handle(), mail))
        PumpUntil([&] { return !sound->DroppedDown() && sound->Text() == "New mail"; }, 5000);
      EXPECT_EQ(sound->Text(), "New mail");
      EXPECT_EQ(main->Settings()->ReadString("Options", "NotifySound", ""), "*MailBeep*");

      dialog.LanguageChooser = [&](const std::string&) { return std::string(w.code); };
      dialog.btnLanguage->Click();
      EXPECT_EQ(main->iLanguage->Caption(), w.code);
      EXPECT_EQ(sound->Text(), w.newMail);
      EXPECT_EQ(main->Settings()->ReadString("Options", "NotifySound", ""), "*MailBeep*");
      EXPECT_GE(alertSound->Items().IndexOf(w.newMail), 0);
      EXPECT_EQ(alertSound->Items().IndexOf("New mail"), -1);

      // Each panel under its own heading, the one shown as the language changed too; the
      // backgrounds by their names.
      dialog.Pages->SetActivePage(dialog.WeatherPage);
      showcase::Pump(100);
      EXPECT_EQ(dialog.WeatherTitle->Text(), base::UIText(base::TUIText::glSettings));
      EXPECT_NE(dialog.WeatherTitle->Text(), "General Settings");
      ClickNode(dialog.Tree, dialog.TreeNode("tnImagery"));
      EXPECT_EQ(dialog.TreeNode("tnImagery")->Text(), w.imagery);
      EXPECT_EQ(dialog.WeatherTitle->Text(), w.imagery);
      ClickNode(dialog.Tree, dialog.TreeNode("tnVisual"));
      EXPECT_EQ(dialog.WeatherTitle->Text(), dialog.TreeNode("tnVisual")->Text());
      EXPECT_EQ(dialog.fcImageList->Items().Count() > 0 ? dialog.fcImageList->Items()[0] : std::string(), w.morningSky);
      ClickNode(dialog.Tree, dialog.TreeNode("tnGeneral"));
      EXPECT_EQ(dialog.WeatherTitle->Text(), base::UIText(base::TUIText::glSettings));

      // The dialog's help button.
      boxes.Shown.clear();
      SendMessageW(dialog.btnHelp->Handle(), BM_CLICK, 0, 0);
      EXPECT_EQ(boxes.Shown.empty() ? std::string() : boxes.Shown[0].Message, w.helpMissing);
      showcase::SaveWindow(dialog.Handle(), testsupport::ShotPath(std::string("words_") + w.code + "_visual.png"));
      return mrCancel;
    };
    // Cancel takes the language back: the main window's own words are looked at with the
    // language chosen in a dialog that is OK'd.
    main->ShowSetup(1);
    app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
      dialog.LanguageChooser = [&](const std::string&) { return std::string(w.code); };
      dialog.btnLanguage->Click();
      return mrOk;
    };
    main->ShowSetup(2);
    ASSERT_EQ(main->iLanguage->Caption(), w.code);
    main->ShowHeldReadings();
    showcase::Pump(100);

    // The tiles: the day of the month and the chance of rain in the language's own way.
    ASSERT_GT(main->CurrentPage().TileCount(), 0);
    int days = 0;
    for (int i = 0; i < main->CurrentPage().TileCount(); ++i) {
      auto* tile = dynamic_cast<TDayControl*>(main->CurrentPage().nForecasts->Controls(i));
      ASSERT_NE(tile, nullptr);
      const std::string day = tile->DateText()->Caption();
      if (!day.empty()) {
        ++days;
        EXPECT_EQ(day, std::to_string(base::DayOf(tile->DateTime())) + (day == "1er" ? "er" : w.daySuffix)) << i;
      }
      EXPECT_EQ(tile->Info().rfind(w.precipPrefix, 0), 0u) << tile->Info();
    }
    EXPECT_GT(days, 0);

    // Every caption of the current conditions ends before its value begins, with a blank's room
    // between (bold letters reach a pixel or two beyond their measured width).
    for (const auto& [caption, value] : {std::pair{main->CurrentPage().HumidityLabel, main->CurrentPage().glHumidity},
                                         {main->CurrentPage().DewPointLabel, main->CurrentPage().glDewPoint},
                                         {main->CurrentPage().BarometerLabel, main->CurrentPage().glBarometer},
                                         {main->CurrentPage().PrecipLabel, main->CurrentPage().glPrecipAmount},
                                         {main->CurrentPage().WindSpeedLabel, main->CurrentPage().glWindSpeed},
                                         {main->CurrentPage().WindGustLabel, main->CurrentPage().glWindGust}}) {
      TBitmap probe(8, 8);
      probe.Canvas()->Font()->Assign(caption->Font());
      const int end = caption->Left() + caption->Margin() + probe.Canvas()->TextWidth(caption->Caption());
      EXPECT_LE(end + 6, value->Left()) << caption->Caption() << " ends at " << end;
    }

    // The language label shows the whole flag: the French flag's red stripe is there too.
    if (std::string(w.code) == "FRA") {
      auto bitmap = PaintControlToBitmap(main->iLanguage, clWhite);
      const TColor right = BitmapPixel(bitmap.get(), main->iLanguage->Width() - 3, 6);
      EXPECT_GT(RedOf(right), 200) << std::hex << right;
      EXPECT_LT(GreenOf(right), 100) << std::hex << right;
    }

    // The main window's help button, the settings message and the print preview's hint.
    boxes.Shown.clear();
    MouseClick(main->iBtnHelp, 5, 5);
    EXPECT_EQ(boxes.Shown.empty() ? std::string() : boxes.Shown[0].Message, w.helpMissing);
    EXPECT_EQ(base::SettingsNotSavedMessage("C:\\x\\Brisa.ini").rfind(w.notSaved, 0), 0u);
    std::string hint;
    std::string mail;
    TWxForm::PreviewRunner = [&](TPrintPreview& preview) {
      hint = preview.ZoomBar->Hint();
      preview.OpenMailUrl = [&](const std::string& Url) {
        mail = Url;
        return 42;
      };
      MouseClick(preview.iBtnEmail, 5, 5);
    };
    main->ShowPrintPreview({"", "Flood Watch", "", "Text of the watch."}, "Flood Watch");
    EXPECT_EQ(hint.rfind(w.zoomHint, 0), 0u) << hint;
    EXPECT_EQ(mail.rfind(std::string("mailto:?subject=") + w.mailSubject + "&", 0), 0u) << mail;
    showcase::SaveWindow(main->Handle(), testsupport::ShotPath(std::string("words_") + w.code + "_main.png"));

    // The close button's question, under a caption of the language too; unanswered, it minimises.
    boxes.Shown.clear();
    SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(boxes.Shown.empty() ? std::string() : boxes.Shown[0].Caption, w.closeCaption);
    main->Tray().TrayIcon->ShowApplication();
  }
}

}  // namespace
