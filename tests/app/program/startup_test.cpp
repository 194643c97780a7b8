#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program/startup.h"
#include "base/files.h"
#include "base/ini_file.h"
#include "base/settings_save.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"

namespace app {
namespace {

using testsupport::ReadFileBytes;
using testsupport::ScratchDir;
using testsupport::WriteFileBytes;

struct Folders {
  ScratchDir program;
  ScratchDir home;
  TStartupFolders Get() const { return {program.Path(), home.Path() + "Brisa" + base::kPathDelim}; }
};

const TStartupNames kNames{"Brisa.exe", "Brisa.ini"};

TEST(Startup, NamesFollowTheExecutable) {
  TStartupNames names = StartupNames("C:\\Program Files\\Ventra\\Ventra.exe");
  EXPECT_EQ(names.ExecutableName, "Ventra.exe");
  EXPECT_EQ(names.SettingsFileName, "Ventra.ini");
  EXPECT_EQ(ProfileSubFolder(6), "\\AppData\\Local\\Brisa\\");
  EXPECT_EQ(ProfileSubFolder(10), "\\AppData\\Local\\Brisa\\");
  EXPECT_EQ(ProfileSubFolder(5), "\\Local Settings\\Application Data\\Brisa\\");
}

TEST(Startup, TheSeedIsCopiedOnceAndNeverOverwrites) {
  Folders f;
  TStartupFolders folders = f.Get();
  base::ForceDirectories(folders.Profile);
  WriteFileBytes(folders.Program + "Brisa.ini", "[Options]\r\nLanguage=DEU\r\n");
  EXPECT_TRUE(CopySeedSettings(folders, kNames));
  EXPECT_EQ(ReadFileBytes(folders.Profile + "Brisa.ini"), "[Options]\r\nLanguage=DEU\r\n");

  WriteFileBytes(folders.Profile + "Brisa.ini", "[Options]\r\nLanguage=FRA\r\n");
  EXPECT_FALSE(CopySeedSettings(folders, kNames));
  EXPECT_EQ(ReadFileBytes(folders.Profile + "Brisa.ini"), "[Options]\r\nLanguage=FRA\r\n");
}

TEST(Startup, WithoutASeedTheProfileStaysEmpty) {
  Folders f;
  TStartupFolders folders = f.Get();
  TStartupSeams seams;
  int asked = 0;
  seams.ChooseLanguage = [&] {
    ++asked;
    return std::string("ESN");
  };
  EXPECT_TRUE(StartupChecks(folders, kNames, seams));
  EXPECT_TRUE(base::DirectoryExists(folders.Profile));
  // The language choice made the file; nothing else came from a seed.
  base::TMemIniFile ini(folders.Profile + "Brisa.ini");
  EXPECT_EQ(ini.ReadString("Options", "Language", ""), "ESN");
  EXPECT_FALSE(ini.SectionExists("Service"));
  EXPECT_EQ(asked, 1);
}

TEST(Startup, TheAgreementIsAskedOnlyOnAFirstStart) {
  const struct {
    const char* file;  // in the program folder
    bool asked;
  } cases[] = {{nullptr, true}, {"License.txt", false}, {"Brisa.ini", false}};
  for (const auto& c : cases) {
    Folders f;
    TStartupFolders folders = f.Get();
    if (c.file) WriteFileBytes(folders.Program + c.file, "[Options]\r\nLanguage=ENU\r\n");
    int asked = 0;
    TStartupSeams seams;
    seams.ShowAgreement = [&] {
      ++asked;
      return true;
    };
    EXPECT_TRUE(StartupChecks(folders, kNames, seams));
    EXPECT_EQ(asked, c.asked ? 1 : 0) << (c.file ? c.file : "(none)");
  }
}

TEST(Startup, AnAcceptedAgreementIsRememberedForTheUserAndADeclinedOneAskedAgain) {
  Folders f;
  TStartupFolders folders = f.Get();
  int asked = 0;
  bool answer = false;
  TStartupSeams seams;
  seams.ShowAgreement = [&] {
    ++asked;
    return answer;
  };
  seams.ChooseLanguage = [] { return std::string("ENU"); };
  // Declined: asked again at the next start.
  EXPECT_FALSE(StartupChecks(folders, kNames, seams));
  EXPECT_FALSE(StartupChecks(folders, kNames, seams));
  EXPECT_EQ(asked, 2);
  // Accepted once: the following starts go straight on.
  answer = true;
  EXPECT_TRUE(StartupChecks(folders, kNames, seams));
  EXPECT_TRUE(StartupChecks(folders, kNames, seams));
  EXPECT_TRUE(StartupChecks(folders, kNames, seams));
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(AgreementAccepted(folders, kNames));
  // Another user's profile is asked for itself.
  ScratchDir otherHome;
  TStartupFolders other{folders.Program, otherHome.Path() + "Brisa" + base::kPathDelim};
  EXPECT_TRUE(StartupChecks(other, kNames, seams));
  EXPECT_EQ(asked, 4);
}

TEST(Startup, DecliningStillCopiesTheSeedAndStops) {
  Folders f;
  TStartupFolders folders = f.Get();
  base::ForceDirectories(folders.Profile);
  TStartupNames names{"Ventra.exe", "Ventra.ini"};
  // The seed of another executable name: the agreement is still due for this one.
  WriteFileBytes(folders.Program + "Brisa.ini", "x");
  TStartupSeams seams;
  seams.ShowAgreement = [] { return false; };
  int asked = 0;
  seams.ChooseLanguage = [&] {
    ++asked;
    return std::string("DEU");
  };
  EXPECT_FALSE(StartupChecks(folders, names, seams));
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(base::FileExists(folders.Profile + "Ventra.ini"));

  WriteFileBytes(folders.Program + "Ventra.ini", "[Options]\r\nLanguage=ENU\r\n");
  // With a seed of its own name the agreement is not due, and the seed is copied.
  EXPECT_TRUE(FirstRunSetup(folders, names, seams));
  EXPECT_TRUE(base::FileExists(folders.Profile + "Ventra.ini"));
}

TEST(Startup, TheLanguageIsAskedOnceAndStored) {
  ScratchDir dir;
  const std::string path = dir.File("Brisa.ini");
  int asked = 0;
  TStartupSeams seams;
  seams.ChooseLanguage = [&] {
    ++asked;
    return std::string("FRA");
  };
  // The language settled is applied at every start, chosen or read.
  std::vector<std::string> applied;
  seams.ApplyLanguage = [&](const std::string& Code) { applied.push_back(Code); };
  EXPECT_EQ(StartupLanguage(path, seams), "FRA");
  EXPECT_EQ(StartupLanguage(path, seams), "FRA");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(applied, (std::vector<std::string>{"FRA", "FRA"}));

  // Without a dialog the first choice is English.
  ScratchDir other;
  EXPECT_EQ(StartupLanguage(other.File("Brisa.ini"), TStartupSeams{}), "ENU");
  EXPECT_EQ(base::TMemIniFile(other.File("Brisa.ini")).ReadString("Options", "Language", ""), "ENU");
}

// The first start in a profile whose settings file cannot be written: the language chosen is used,
// and the user hears once that it could not be kept.
TEST(Startup, ALanguageThatCannotBeStoredIsUsedAndTheUserIsTold) {
  Folders f;
  const TStartupFolders folders = f.Get();
  WriteFileBytes(folders.Program + "Brisa.ini", "[Options]\r\nUpdate=1\r\n");
  ASSERT_TRUE(base::ForceDirectories(folders.Profile + "Brisa.ini"));
  base::TSettingsSaveReportScope session;
  testsupport::TMsgRecorder boxes;
  TStartupSeams seams;
  seams.ChooseLanguage = [] { return std::string("DEU"); };
  // The language is applied before the box, which then speaks it.
  std::vector<size_t> boxesWhenApplied;
  seams.ApplyLanguage = [&](const std::string& Code) {
    EXPECT_EQ(Code, "DEU");
    boxesWhenApplied.push_back(boxes.Shown.size());
  };
  EXPECT_TRUE(StartupChecks(folders, kNames, seams));
  EXPECT_EQ(boxesWhenApplied, (std::vector<size_t>{0}));
  EXPECT_EQ(StartupLanguage(folders.Profile + "Brisa.ini", seams), "DEU");
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_NE(boxes.Shown[0].Message.find(folders.Profile + "Brisa.ini"), std::string::npos);
  EXPECT_TRUE(base::DirectoryExists(folders.Profile + "Brisa.ini"));
}

}  // namespace
// One running copy per profile: the key names the folder whatever its spelling, and no other.
TEST(InstanceKeyTest, OneKeyPerProfileFolder) {
  const std::string key = InstanceKey("C:\\users\\ann\\Application Data\\Brisa\\");
  EXPECT_EQ(key.rfind("Brisa.", 0), 0u);
  EXPECT_EQ(key.size(), 22u);
  EXPECT_EQ(InstanceKey("c:\\Users\\Ann\\application data\\brisa"), key);
  EXPECT_NE(InstanceKey("C:\\users\\bob\\Application Data\\Brisa\\"), key);
}

}  // namespace app
