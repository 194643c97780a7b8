// The held file under the system's share modes: while it is held, the file can be read (the
// system reads it to start a program) but no opener can write, delete, rename or replace it.
#include <windows.h>

#include <gtest/gtest.h>

#include "base/files.h"
#include "tests/support/test_paths.h"

namespace {

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }  // the scratch paths are ASCII

TEST(HeldFile, NobodyChangesAHeldFileAndItIsFreeAgainOnRelease) {
  testsupport::ScratchDir dir;
  const std::string path = dir.File("Update.exe");
  ASSERT_TRUE(base::WriteFileBytes(path, "verified bytes"));
  ASSERT_TRUE(base::WriteFileBytes(dir.File("Other.exe"), "other bytes"));
  const std::wstring file = Wide(path), other = Wide(dir.File("Other.exe")), away = Wide(dir.File("Away.exe"));
  base::THeldFile held(path);
  ASSERT_TRUE(held.Held());
  EXPECT_EQ(held.Bytes(), "verified bytes");

  std::string bytes;
  EXPECT_TRUE(base::ReadFileBytes(path, bytes)) << "others may still read it";
  EXPECT_EQ(_wfopen(file.c_str(), L"r+b"), nullptr);
  HANDLE writer = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  EXPECT_FALSE(DeleteFileW(file.c_str()));
  EXPECT_FALSE(MoveFileExW(file.c_str(), away.c_str(), 0));
  EXPECT_FALSE(MoveFileExW(other.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_TRUE(base::ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, "verified bytes");

  held.Release();
  EXPECT_FALSE(held.Held());
  EXPECT_TRUE(MoveFileExW(other.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_TRUE(base::ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, "other bytes");
}

TEST(HeldFile, AFileOpenForWritingElsewhereIsNotHeld) {
  testsupport::ScratchDir dir;
  const std::string path = dir.File("Update.exe");
  ASSERT_TRUE(base::WriteFileBytes(path, "bytes"));
  // Another opener that can still write it: whatever is read now may change afterwards.
  HANDLE writer = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  base::THeldFile held(path);
  EXPECT_FALSE(held.Held());
  EXPECT_TRUE(held.Bytes().empty());
  CloseHandle(writer);
  for (const std::string& missing : {dir.File("missing.exe"), dir.Path()}) {
    base::THeldFile none(missing);
    EXPECT_FALSE(none.Held()) << missing;
  }
}

}  // namespace
