// The about box, the help and the licence from the main window, as a user opens them.
#include <gtest/gtest.h>

#include "app/common/progress_window_win.h"
#include "app/program/app_identity.h"
#include "app/program/license_dlg_win.h"
#include "controls/n_button.h"
#include "controls/progress_dlg.h"
#include "win/std_controls.h"
#include "tests/app/wx_form/brisa_user_win.h"

namespace {

using namespace brisauser;

TEST_F(BrisaUser, TheAboutBoxNeverOpensOverTheSplashOrTwiceAndItsHelpButtonOpensTheHelp) {
  Start(Seed(""), true);
  RecordHelp();
  ASSERT_NE(app::Splash(), nullptr);
  // Over the splash: nothing opens (a box that did is closed again by a key).
  int overSplash = 0;
  TLater closeStray(500, [&] {
    overSplash = static_cast<int>(AboutBoxes().size());
    for (HWND w : AboutBoxes()) PostMessageW(w, WM_KEYDOWN, 'A', 0);
  });
  MouseClick(main->iBtnAbout, 8, 8);
  Pump(700);
  EXPECT_EQ(overSplash, 0);
  ASSERT_TRUE(PumpUntil([] { return app::Splash() == nullptr; }));

  int duringFirst = 0, afterSecondClick = 0;
  TLater second(300, [&] {
    duringFirst = static_cast<int>(AboutBoxes().size());
    MouseClick(main->iBtnAbout, 8, 8);
    afterSecondClick = static_cast<int>(AboutBoxes().size());
    // The help button, as a click on the about box.
    auto* about = dynamic_cast<TSplashForm*>(TWinControl::FromHandle(FindVisible(L"TSplashForm")));
    if (about) MouseClick(about->btnHelp, 16, 16);
  });
  MouseClick(main->iBtnAbout, 8, 8);
  EXPECT_EQ(duringFirst, 1);
  EXPECT_EQ(afterSecondClick, 1);
  EXPECT_TRUE(AboutBoxes().empty());
  ASSERT_EQ(helpOpened.size(), 1u);
  EXPECT_EQ(helpOpened[0], folders->program.File("Brisa.chm"));
}

TEST_F(BrisaUser, F10ShowsTheLicenceAndF1TheHelpFromAnyControl) {
  StartShown();
  RecordHelp();
  // The licence is closed as soon as it shows (its modal loop runs the watch).
  bool licence = false;
  TTimer watch{nullptr};
  watch.SetInterval(20);
  watch.SetOnTimer([&](base::TObject*) {
    if (HWND w = FindVisible(L"TLicenseDlg")) {
      licence = true;
      watch.SetEnabled(false);
      PostMessageW(w, WM_CLOSE, 0, 0);
    }
  });
  watch.SetEnabled(true);
  // F10 is a system key: it comes as WM_SYSKEYDOWN, to the control with the focus.
  HWND focus = main->Current->Handle();
  PostMessageW(focus, WM_SYSKEYDOWN, VK_F10, 1);
  PostMessageW(focus, WM_SYSKEYUP, VK_F10, 0xC0000001);
  EXPECT_TRUE(PumpUntil([&] { return licence && !FindVisible(L"TLicenseDlg"); }, 8000));
  watch.SetEnabled(false);
  EXPECT_TRUE(licence);
  EXPECT_EQ(FindVisible(L"TLicenseDlg"), nullptr);
  PostMessageW(main->nStatus->Handle(), WM_KEYDOWN, VK_F1, 1);
  PostMessageW(main->nStatus->Handle(), WM_KEYUP, VK_F1, 0xC0000001);
  EXPECT_TRUE(PumpUntil([&] { return !helpOpened.empty(); }, 4000));
  ASSERT_EQ(helpOpened.size(), 1u);
  EXPECT_EQ(helpOpened[0], folders->program.File("Brisa.chm"));
}

// The licence viewer (F10), the boxes of a start that cannot read the machine's address or the
// program's version, the download progress dialog (made at start, before any language) and the
// about box's logos, after the user picked a language with the language label; English again at
// the end.
TEST_F(BrisaUser, TheLicenceTheStartBoxesAndTheProgressAreWordedInTheLanguageChosen) {
  struct Case {
    int row;  // in the language dialog
    const char* code;
    const char* title;           // the viewer's caption and bands
    const char* close;           // its button
    const char* missingCaption;  // the box of licence files that are missing
    const char* macCaption;      // the box of an unread machine address
    const char* noVersion;       // the box of a program without its version
    const char* idCaption;
    const char* progress;  // the progress dialog's caption and button
    const char* progressClose;
    const char* logoHint;  // the about box's logos
  };
  const Case cases[] = {
      {0, "DEU", "Lizenzvereinbarung",
       "Schlie\xC3\x9F"
       "en",
       "Lizenzdatei fehlt!", "MAC-Adresse lesen", "Das Programm hat keine Versionsangabe.",
       "Fehler beim Erstellen der Programmkennung.", "Fortschritt",
       "&Schlie\xC3\x9F"
       "en",
       "Zur Website\ndes Dienstes"},
      {2, "ESN", "Acuerdo de licencia", "Cerrar",
       "\xC2\xA1"
       "Falta el archivo de licencia!",
       "Obtener la direcci\xC3\xB3n MAC", "El programa no tiene informaci\xC3\xB3n de versi\xC3\xB3n.",
       "Error al crear el identificador de la aplicaci\xC3\xB3n.", "Progreso", "&Cerrar",
       "Ir al sitio web\ndel servicio"},
      {3, "FRA", "Contrat de licence", "Fermer", "Fichier de licence manquant !", "Lecture de l'adresse MAC",
       "Le programme n'a pas d'information de version.",
       "Erreur de cr\xC3\xA9"
       "ation de l'identifiant de l'application.",
       "Progression", "&Fermer", "Aller sur le site\ndu service"},
      {1, "ENU", "License Agreement", "Close", "Missing License File!", "Get MAC Address",
       "The program has no version resource.", "Application ID Creation Error.", "Progress", "&Close",
       "Go to the web site\nof the service"},
  };
  StartShown();
  // The program folder of the test carries no licence files: the viewer says so before its text.
  ASSERT_FALSE(base::FileExists(folders->program.File("License.rtf")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ChooseLanguageRow(c.row);
    MouseClick(main->iLanguage, 10, 10);
    ASSERT_EQ(main->iLanguage->Caption(), c.code);

    // F10, and the viewer read and closed as soon as it shows.
    boxes.Shown.clear();
    std::string caption, band, side, close;
    TTimer watch{nullptr};
    watch.SetInterval(20);
    watch.SetOnTimer([&](base::TObject*) {
      auto* viewer = dynamic_cast<TLicenseDlg*>(TWinControl::FromHandle(FindVisible(L"TLicenseDlg")));
      if (!viewer || !viewer->Modal()) return;
      watch.SetEnabled(false);
      caption = viewer->Caption();
      band = viewer->gLabel2->Caption();
      side = viewer->gLabel3->Caption();
      close = viewer->btnClose->Caption();
      viewer->btnClose->Click();
    });
    watch.SetEnabled(true);
    HWND focus = main->Current->Handle();
    PostMessageW(focus, WM_SYSKEYDOWN, VK_F10, 1);
    PostMessageW(focus, WM_SYSKEYUP, VK_F10, 0xC0000001);
    EXPECT_TRUE(PumpUntil([&] { return !close.empty() && !FindVisible(L"TLicenseDlg"); }, 8000));
    watch.SetEnabled(false);
    EXPECT_EQ(caption, c.title);
    EXPECT_EQ(band, c.title);
    EXPECT_EQ(side, c.title);
    EXPECT_EQ(close, c.close);
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Caption, c.missingCaption);

    // The application's identity from a machine address that could not be read, in a program
    // without a version resource (the test program has none).
    boxes.Shown.clear();
    app::ApplicationIDFrom(app::TMachineID{.Error = "RPC failed."});
    ASSERT_EQ(boxes.Shown.size(), 2u);
    EXPECT_EQ(boxes.Shown[0].Caption, c.macCaption);
    EXPECT_EQ(boxes.Shown[0].Message, "RPC failed.");
    EXPECT_EQ(boxes.Shown[1].Message, c.noVersion);
    EXPECT_EQ(boxes.Shown[1].Caption, c.idCaption);

    // A large download of the active window.
    SendMessageW(main->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    main->ProgressBegin(nullptr, base::TWorkMode::wmRead, 900000);
    ASSERT_NE(app::ProgressDialog(), nullptr);
    EXPECT_EQ(base::Trim(app::ProgressDialog()->Caption()), c.progress);
    EXPECT_EQ(app::ProgressDialog()->Button->Caption(), c.progressClose);
    main->ProgressEnd(nullptr, base::TWorkMode::wmRead);

    std::string logoHint;
    TWxForm::AboutRunner = [&](TSplashForm& About) {
      logoHint = About.iLogo1->Hint();
      return mrCancel;
    };
    MouseClick(main->iBtnAbout, 8, 8);
    TWxForm::AboutRunner = nullptr;
    EXPECT_EQ(logoHint, c.logoHint);
  }
}

}  // namespace
