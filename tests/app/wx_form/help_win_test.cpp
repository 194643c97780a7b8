// The program's help from the main window, and the boxes that say a file or a page is missing.
#include <gtest/gtest.h>

#include "tests/app/wx_form/place_readings_win.h"

namespace {

using namespace placereadings;

TEST_F(PlaceReadings, TheHelpButtonWithoutAHelpFileSaysWhichFileIsMissing) {
  SeededFolders folders(Offline());
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  boxes.Shown.clear();
  MouseClick(main->iBtnHelp, 5, 5);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  // Not a program that failed: a file that is not there.
  EXPECT_EQ(boxes.Shown[0].Message, "The help file Brisa.chm is not installed.");
  EXPECT_EQ(boxes.Shown[0].Icon, base::MsgIconError);
}

// The help the program ships: a compiled help file beside it, with its pages.
TEST(ProgramHelp, TheProgramFolderHoldsTheCompiledHelpFile) {
  const std::string help = testsupport::ReadFileBytes(testsupport::BuildPath("program/Brisa.chm"));
  ASSERT_GT(help.size(), 4u);
  EXPECT_EQ(help.substr(0, 4), "ITSF");
  for (const char* page : {"/index.html", "/setup.html", "/advisories.html"})
    EXPECT_NE(help.find(page), std::string::npos) << page;
}

TEST_F(PlaceReadings, PicturesOfTheFailureMessages) {
  SeededFolders folders(Offline());
  app::TProgram program;
  ASSERT_TRUE(app::StartProgram(program, false));
  TWxForm* main = program.Main;
  main->Show();
  {
    TBoxPicture picture("brisa_help_missing.png");
    MouseClick(main->iBtnHelp, 5, 5);
    EXPECT_TRUE(TBoxPicture::Saved);
  }
  {
    TBoxPicture picture("brisa_update_unreachable.png");
    main->CheckForUpdate(false);
    EXPECT_TRUE(TBoxPicture::Saved);
  }
  {
    // A long address: broken only where a line is full, never with a blank put into it.
    TBoxPicture picture("brisa_history_unreadable.png");
    main->ShowHistoryPage("http://127.0.0.1:9/data/obhistory/KSGF.html");
    EXPECT_TRUE(TBoxPicture::Saved);
  }
}

}  // namespace
