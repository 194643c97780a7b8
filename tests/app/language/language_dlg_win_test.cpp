// The language dialog driven by messages: its texts follow the chosen language, unknown codes
// change nothing, each row shows its flag and name, and the first start asks with it.
#include "app/language/language_dlg_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/language/language_texts.h"
#include "app/program/startup.h"
#include "base/ini_file.h"
#include "controls/g_label.h"
#include "controls/n_list_box.h"
#include "tests/support/control_driver.h"
#include "tests/support/test_paths.h"
#include "win/application.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/color.h"
#include "win/image_list.h"
#include "win/std_controls.h"
#include "win/themes.h"
#include "win/wide.h"

namespace {

struct LanguageDlgTest : ::testing::Test {
  std::unique_ptr<TLanguageDlg> dlg = base::MakeUnowned<TLanguageDlg>();
  void ClickRow(int Row) {
    dlg->Languages->HandleNeeded();
    MouseClick(dlg->Languages, 60, Row * 20 + 10);
  }
};

TEST_F(LanguageDlgTest, StartsInEnglishWithTheFourLanguages) {
  dlg->HandleNeeded();
  wchar_t name[64] = {};
  GetClassNameW(dlg->Handle(), name, 64);
  EXPECT_EQ(win::Utf8(name), "TLanguageDlg");
  EXPECT_EQ(dlg->Caption(), "Language");
  EXPECT_EQ(dlg->Query->Caption(), "Please choose a language. . .");
  EXPECT_EQ(dlg->LanguageCode(), "ENU");
  ASSERT_EQ(dlg->Languages->Count(), 4);
  EXPECT_EQ(dlg->Languages->Items()[2], "Espa\xC3\xB1ol (Internacional)=2");
  EXPECT_EQ(dlg->Languages->ItemIndex(), 1);
  EXPECT_EQ(dlg->Flags->Count(), 4);  // the flags are built into the program
  EXPECT_EQ(dlg->bntOK->ModalResult(), mrOk);
}

TEST_F(LanguageDlgTest, SetLanguageTakesOnlyAKnownCodeInItsExactCase) {
  dlg->SetLanguage("DEU");
  EXPECT_EQ(dlg->LanguageCode(), "DEU");
  EXPECT_EQ(dlg->Caption(), "Sprache");
  EXPECT_EQ(dlg->Query->Caption(), "W\xC3\xA4hlen Sie bitte eine Sprache. . .");
  EXPECT_EQ(dlg->Note->Caption().rfind("Note: Verzeichnete Sprachen", 0), 0u);
  EXPECT_EQ(dlg->Languages->ItemIndex(), 0);
  for (const char* other : {"enu", "ITA", "", "DEU"}) {
    dlg->SetLanguage(other);
    EXPECT_EQ(dlg->LanguageCode(), "DEU") << other;
    EXPECT_EQ(dlg->Caption(), "Sprache") << other;
    EXPECT_EQ(dlg->Languages->ItemIndex(), 0) << other;
  }
  // Indexes outside the list change nothing either.
  dlg->SelectLanguage(4);
  dlg->SelectLanguage(-1);
  EXPECT_EQ(dlg->LanguageCode(), "DEU");
}

TEST_F(LanguageDlgTest, ClickingARowChoosesItsLanguage) {
  ClickRow(3);
  EXPECT_EQ(dlg->LanguageCode(), "FRA");
  EXPECT_EQ(dlg->Caption(), "Langue");
  EXPECT_EQ(dlg->Query->Caption(), "S'il vous pla\xC3\xAEt, choisissez une langue. . .");
  ClickRow(2);
  EXPECT_EQ(dlg->LanguageCode(), "ESN");
  EXPECT_EQ(dlg->Caption(), "Lengua");
}

TEST_F(LanguageDlgTest, RowsShowTheirFlagThenTheirNameAndARowWithoutNumberItsWholeText) {
  ThemeServices().SetThemesEnabled(false);
  dlg->Show();
  dlg->Languages->SetItemIndex(-1);
  auto bitmap = PaintControlToBitmap(dlg->Languages);
  auto at = [&](int x, int y) { return BitmapPixel(bitmap.get(), x, y); };
  // Row 0: the German flag's black band at 2, 2; row 3: the French flag's blue band.
  EXPECT_EQ(at(4, 3), RGBColor(0, 0, 0));
  EXPECT_EQ(at(4, 2 + 16 - 2), RGBColor(255, 206, 0));
  EXPECT_EQ(at(3, 60 + 8), RGBColor(0, 35, 149));
  EXPECT_EQ(at(2 + 24 - 2, 60 + 8), RGBColor(237, 41, 57));
  auto textPixels = [&](int row, int from, int to) {
    int n = 0;
    for (int y = row * 20 + 2; y < row * 20 + 18; ++y)
      for (int x = from; x < to; ++x) n += at(x, y) != ColorToRGB(clWindow);
    return n;
  };
  EXPECT_GT(textPixels(0, 30, 120), 0);   // the name after the flag
  EXPECT_EQ(textPixels(0, 200, 230), 0);  // and not "=0" behind it
  dlg->Languages->Items().SetStrings(3, "Italiano");
  bitmap = PaintControlToBitmap(dlg->Languages);
  EXPECT_GT(textPixels(3, 2, 20), 0);  // no number: the text from the left, no flag
  EXPECT_NE(at(3, 60 + 8), RGBColor(0, 35, 149));
}

// Presses the dialog's buttons from inside its modal loop.
struct TDialogDriver {
  static inline int Row = -1;
  static inline bool Seen = false;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR Id, DWORD) {
    HWND wnd = FindWindowW(L"TLanguageDlg", nullptr);
    if (!wnd) return;
    KillTimer(nullptr, Id);
    Seen = true;
    auto* dlg = dynamic_cast<TLanguageDlg*>(TWinControl::FromHandle(wnd));
    if (!dlg) return;
    if (Row >= 0) MouseClick(dlg->Languages, 60, Row * 20 + 10);
    SendMessageW(dlg->bntOK->Handle(), BM_CLICK, 0, 0);
  }
  explicit TDialogDriver(int ARow) {
    Row = ARow;
    Seen = false;
    id_ = SetTimer(nullptr, 0, 50, Tick);
  }
  ~TDialogDriver() { KillTimer(nullptr, id_); }
  UINT_PTR id_ = 0;
};

TEST(LanguageDialogShown, TheChosenLanguageComesBackAndTheFirstStartStoresIt) {
  {
    TDialogDriver driver(2);
    app::TLanguageChoice choice = app::ShowLanguageDlg("FRA");
    EXPECT_TRUE(driver.Seen);
    EXPECT_TRUE(choice.Accepted);
    EXPECT_EQ(choice.Code, "ESN");
  }
  {
    TDialogDriver driver(-1);  // OK without a choice: the current language
    EXPECT_EQ(app::ChooseLanguage("DEU"), "DEU");
  }
  // A settings file without [Options] Language asks once and keeps the answer.
  testsupport::ScratchDir dir;
  const std::string ini = dir.File("Brisa.ini");
  testsupport::WriteFileBytes(ini, "[Service]\r\nDefault=Service0\r\n");
  app::TStartupSeams seams;
  seams.ChooseLanguage = [] { return app::ShowLanguageDlg("ENU").Code; };
  {
    TDialogDriver driver(3);
    EXPECT_EQ(app::StartupLanguage(ini, seams), "FRA");
    EXPECT_TRUE(driver.Seen);
  }
  EXPECT_EQ(base::TMemIniFile(ini).ReadString("Options", "Language", ""), "FRA");
  TDialogDriver driver(0);
  EXPECT_EQ(app::StartupLanguage(ini, seams), "FRA");
  EXPECT_FALSE(driver.Seen);
}

}  // namespace
