// The update check and the print button in the program. The real Brisa.exe asks its update server at the first refresh:
// the exact request headers reach the fixture server, and a server message shows as a message box captioned with its
// first line.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/common/built_in_png_win.h"
#include "app/print/print_preview_win.h"
#include "app/program/program_win.h"
#include "app/advisories/advisory_page_win.h"
#include "app/wx_form/wx_form_win.h"
#include "base/files.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/msg_dialog.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "controls/n_list_box.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/fixture_log_win.h"
#include "tests/support/msg_recorder.h"
#include "win/memo.h"
#include "base/http_util.h"
#include "base/ini_file.h"
#include "tests/support/seeded_program_win.h"
#include "tests/support/test_paths.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/png_image.h"
#include "win/http_client.h"
#include "win/image.h"
#include "win/paint_to_bitmap.h"

namespace {

TEST(UpdateCheckProgram, TheFirstRefreshAsksTheUpdateServerAndShowsItsMessage) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  const std::string scratch = testsupport::FixtureScratchDir();
  ASSERT_FALSE(scratch.empty());
  const std::string folder = scratch + "update\\brisa\\";
  ASSERT_TRUE(base::ForceDirectories(folder));
  ASSERT_TRUE(base::WriteFileAtomic(folder + "Version.txt", "1.0.0.21 message\r\n"));
  ASSERT_TRUE(
      base::WriteFileAtomic(folder + "Message.txt", "From the update server\r\nA message for Brisa\r\nIts detail\r\n"));

  testsupport::SeededFolders folders;
  {
    base::TMemIniFile seed(folders.program.File("Brisa.ini"));
    seed.WriteString("Options", "URL", testsupport::FixtureUrl("/scratch/update/brisa/"));
    ASSERT_TRUE(seed.UpdateFile());
  }
  // Other tests write to the server's log at the same time: only what follows matters.
  const size_t mark = testsupport::FixtureServerLog().size();
  testsupport::TBrisaProcess brisa(folders);
  ASSERT_TRUE(brisa.Started());
  HWND box = brisa.WaitForWindow("TMsgDialog", 30000);
  ASSERT_NE(box, nullptr) << testsupport::FixtureServerLog();
  EXPECT_EQ(testsupport::TitleOf(box), "From the update server");

  const std::string all = testsupport::FixtureServerLog();
  const std::string log = all.substr(std::min(mark, all.size()));
  const std::string agent = "User-Agent: Mozilla/3.0 (compatible; Brisa:1.0.0.0CENU)\n";
  const std::string auth = "Authorization: Basic " + base::Base64Encode("&KSGF:") + "\n";
  const size_t version = log.find("GET /scratch/update/brisa/Version.txt");
  ASSERT_NE(version, std::string::npos) << log;
  const std::string entry = log.substr(version, log.find("\n\n", version) - version + 1);
  EXPECT_NE(entry.find(agent), std::string::npos) << entry;
  EXPECT_NE(entry.find(auth), std::string::npos) << entry;
}

// The update boxes' own pictures travel in the program's resources and show in the box instead
// of its information icon: a green arrow for the offer, a blue mark for "no update".
TEST(UpdateBoxes, ShowTheProgramsOwnPictures) {
  struct Case {
    const char* name;
    int x, y;  // a pixel of the arrow or of the mark
    bool green;
  } cases[] = {{"DOWNLOAD00.PNG", 27, 20, true}, {"DOWNLOAD01.PNG", 41, 8, false}};
  for (const Case& c : cases) {
    std::shared_ptr<TPngImage> png = app::BuiltInPng(c.name);
    ASSERT_NE(png, nullptr) << c.name;
    EXPECT_EQ(png->Width(), 56);
    EXPECT_EQ(png->Height(), 56);
    TBitmap ground(56, 56);
    ground.Canvas()->Brush()->SetColor(clWhite);
    ground.Canvas()->FillRect(TRect{0, 0, 56, 56});
    ground.Canvas()->Draw(0, 0, png.get());
    const TColor pixel = BitmapPixel(&ground, c.x, c.y);
    if (c.green)
      EXPECT_TRUE(GetGValue(pixel) > 120 && GetRValue(pixel) < 120 && GetBValue(pixel) < 120) << std::hex << pixel;
    else
      EXPECT_TRUE(GetBValue(pixel) > 150 && GetRValue(pixel) < 130) << std::hex << pixel;

    base::TMsgRequest r = base::MakeMsgRequest(nullptr, "m", "", "c", "", base::MsgButtonHidden, 64);
    r.Picture = std::shared_ptr<TGraphic>(png);
    TMsgDialog box(nullptr);
    box.Prepare(r);
    EXPECT_EQ(box.Image->Picture()->Graphic()->Width(), 56) << c.name;
    EXPECT_EQ(dynamic_cast<TBitmap*>(box.Image->Picture()->Graphic()), nullptr) << "not the built-in icon";
  }
  EXPECT_EQ(app::BuiltInPng("NOSUCH.PNG"), nullptr);
}

// The two update boxes as the program shows them, saved when BRISA_SHOT_DIR names a folder.
TEST(UpdateBoxes, ScreenShotsWhenAsked) {
  const char* shots = std::getenv("BRISA_SHOT_DIR");
  if (!shots) GTEST_SKIP() << "BRISA_SHOT_DIR not set";
  using base::TUIText;
  using base::UIText;
  struct Shot {
    const char* picture;
    TUIText message, detail;
    std::string button1, button2, file;
  } list[] = {{"DOWNLOAD00.PNG", TUIText::VERSION_NEW, TUIText::VERSION_NEW_DETAIL, UIText(TUIText::BTN_YES),
               UIText(TUIText::BTN_NO_THANK), "/update_offer.png"},
              {"DOWNLOAD01.PNG", TUIText::UPDATE_NOT, TUIText::UPDATE_NOT_NONE, "", "btnHidden", "/update_none.png"}};
  for (const Shot& s : list) {
    base::TMsgRequest r = base::MakeMsgRequest(nullptr, UIText(s.message), UIText(s.detail),
                                               UIText(TUIText::VERSION_UPDATE), s.button1, s.button2, 64);
    r.Picture = std::shared_ptr<TGraphic>(app::BuiltInPng(s.picture));
    r.ShowDontAsk = r.DontAskChecked = s.button2 != "btnHidden";
    TMsgDialog box(nullptr);
    box.Prepare(r);
    box.Show();
    showcase::Pump(400);
    EXPECT_TRUE(showcase::SaveWindow(box.Handle(), std::string(shots) + s.file));
    box.Hide();
  }
}

}  // namespace

namespace {

// The print button of the main window: nothing to print on an empty advisory page, and the shown
// advisory (title, dates, text) in the preview otherwise.
TEST(PrintButton, PrintsTheShownAdvisory) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  app::InstallProgramSeams();
  testsupport::SeededFolders folders;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  ASSERT_TRUE(testsupport::PumpUntil([&] { return main->CurrentDisplays() > 0; }));
  ASSERT_TRUE(main->iBtnPrint->OnClick) << "the print button has its work";

  main->Current->SetVisible(false);
  main->Advisory->SetVisible(true);
  main->Advisories().clbAdvisories->Items().Clear();
  const size_t before = boxes.Shown.size();
  main->iBtnPrint->OnClick(main->iBtnPrint);
  ASSERT_EQ(boxes.Shown.size(), before + 1);
  EXPECT_EQ(boxes.Shown.back().Caption, base::UIText(base::TUIText::PRINT_PREVIEW));
  EXPECT_EQ(boxes.Shown.back().Message.find("%s"), std::string::npos);

  main->Advisories().clbAdvisories->Items().Add("Flood Warning");
  main->Advisories().clbAdvisories->SetItemIndex(0);
  main->Advisories().glEffective->SetCaption("3/14/2024 6:12 AM");
  main->Advisories().glExpires->SetCaption("3/15/2024 6:00 PM");
  main->Advisories().mAdvisory->SetLines("The river is rising.\nStay away from its banks.");
  std::vector<std::string> shown;
  std::string title;
  TWxForm::PreviewRunner = [&](TPrintPreview& preview) {
    shown = preview.Lines();
    title = preview.FileName();
  };
  main->iBtnPrint->OnClick(main->iBtnPrint);
  TWxForm::PreviewRunner = nullptr;
  EXPECT_EQ(title, "Flood Warning");
  EXPECT_EQ(shown, (std::vector<std::string>{"", "Flood Warning", "", "Effective Date: 3/14/2024 6:12 AM",
                                             "  Expires Date: 3/15/2024 6:00 PM", "", "The river is rising.",
                                             "Stay away from its banks."}));
}

}  // namespace
