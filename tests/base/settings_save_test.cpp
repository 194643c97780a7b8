#include "base/settings_save.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"

namespace {

// A settings file that cannot be written is told once a session, with its path and the reason;
// the settings stay in memory, and a file that can be written is written without a word.
TEST(SettingsSave, AFailedSaveIsToldOnceWithThePathAndTheReason) {
  testsupport::ScratchDir dir;
  const std::string path = dir.File("Brisa.ini");
  ASSERT_TRUE(base::ForceDirectories(path));  // the settings file's name is taken by a folder
  base::TSettingsSaveReportScope session;
  testsupport::TMsgRecorder boxes;
  base::TMemIniFile ini(path);
  ini.WriteString("Options", "Language", "DEU");
  EXPECT_FALSE(base::SaveSettings(ini));
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message, base::SettingsNotSavedMessage(path));
  EXPECT_NE(boxes.Shown[0].Message.find(path), std::string::npos);
  EXPECT_NE(boxes.Shown[0].Detail.find("is a folder"), std::string::npos) << boxes.Shown[0].Detail;
  EXPECT_EQ(boxes.Shown[0].Icon, base::MsgIconWarning);
  EXPECT_EQ(ini.ReadString("Options", "Language", ""), "DEU") << "the settings stay in memory";
  EXPECT_TRUE(base::DirectoryExists(path));

  // Later failures of the session, of this file or another, say nothing more.
  ini.WriteString("Options", "Update", "0");
  EXPECT_FALSE(base::SaveSettings(ini));
  base::TMemIniFile other(dir.File("missing") + base::kPathDelim + "Gustlet.ini");
  other.WriteString("Options", "vTop", "1");
  EXPECT_FALSE(base::SaveSettings(other));
  EXPECT_EQ(boxes.Shown.size(), 1u);

  // A file that can be written is, silently.
  base::TMemIniFile good(dir.File("Good.ini"));
  good.WriteString("Options", "Language", "DEU");
  EXPECT_TRUE(base::SaveSettings(good));
  EXPECT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(base::TMemIniFile(dir.File("Good.ini")).ReadString("Options", "Language", ""), "DEU");

  // A new session tells again; a file that could not be read is one that cannot be saved.
  base::TSettingsSaveReportScope next;
  ASSERT_TRUE(base::WriteFileBytes(dir.File("Broken.ini"), std::string("[Opt\0ions]\r\n", 12)));
  base::TMemIniFile unread(dir.File("Broken.ini"));
  EXPECT_FALSE(base::SaveSettings(unread));
  ASSERT_EQ(boxes.Shown.size(), 2u);
  EXPECT_NE(boxes.Shown[1].Message.find(dir.File("Broken.ini")), std::string::npos);
  EXPECT_NE(boxes.Shown[1].Detail.find("not in a known text encoding"), std::string::npos) << boxes.Shown[1].Detail;
}

}  // namespace
