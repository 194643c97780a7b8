// The file helpers stand on the C library (fopen natively, the wide-character calls on Windows):
// these run in both builds, so the Windows half is checked under Wine.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "base/files.h"
#include "tests/support/test_paths.h"

using namespace base;

namespace {

std::string Read(const std::string& Path) {
  std::string bytes;
  return ReadFileBytes(Path, bytes) ? bytes : "<unreadable>";
}

std::vector<std::string> Sorted(std::vector<std::string> Names) {
  std::sort(Names.begin(), Names.end());
  return Names;
}

#ifndef _WIN32
// A full disk: the system's reason reaches the message ("No space left on device"), for the plain
// write and for the atomic one, which names its folder. /dev/full answers every write so; a file
// size limit stands in for a full folder (the temporary file grows past it).
TEST(FilesTest, AFullDiskKeepsTheSystemsReason) {
  std::string error;
  EXPECT_FALSE(WriteFileBytes("/dev/full", std::string(100000, 'x'), &error));
  EXPECT_EQ(error, std::string("Cannot write /dev/full: ") + std::strerror(ENOSPC));
  // The same for a download's file, written piece by piece.
  FileWriter out("/dev/full");
  out.Write(std::string(100000, 'x'));
  EXPECT_FALSE(out.Close());
  EXPECT_EQ(out.Reason(), std::strerror(ENOSPC));

  testsupport::ScratchDir dir;
  const std::string target = dir.File("Brisa.ini");
  ASSERT_TRUE(WriteFileAtomic(target, "old"));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  error.clear();
  const bool written = WriteFileAtomic(target, std::string(100000, 'x'), &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "Cannot write in the folder " + ExtractFilePath(target) + ": " + std::strerror(EFBIG));
  std::string kept;
  ASSERT_TRUE(ReadFileBytes(target, kept));
  EXPECT_EQ(kept, "old");
}
#endif

}  // namespace

TEST(Files, WritersCreateReplaceAndReadBack) {
  testsupport::ScratchDir dir;
  const std::string name = dir.File("caf\u00E9 \u6771.bin");
  const std::string bytes("a\0b\r\n\xFF", 6);  // binary: no line-end or NUL translation
  EXPECT_TRUE(WriteFileBytes(name, bytes));
  EXPECT_EQ(Read(name), bytes);
  EXPECT_EQ(FileSize(name), 6);
  // Written in place: the shorter content replaces the longer one.
  EXPECT_TRUE(WriteFileBytes(name, "xy"));
  EXPECT_EQ(Read(name), "xy");
  EXPECT_TRUE(WriteFileAtomic(name, ""));
  EXPECT_EQ(Read(name), "");
  EXPECT_EQ(FileSize(name), 0);
  // A large file is read whole.
  const std::string large(300 * 1024 + 7, 'q');
  EXPECT_TRUE(WriteFileAtomic(name, large));
  EXPECT_EQ(Read(name), large);
  // Nothing else was left in the folder (no temporary file).
  EXPECT_EQ(FilesInFolder(dir.Path()), std::vector<std::string>{"caf\u00E9 \u6771.bin"});
}

TEST(Files, FileWriterWritesPiecesAndReportsAtClose) {
  testsupport::ScratchDir dir;
  const std::string name = dir.File("download.part");
  ASSERT_TRUE(WriteFileBytes(name, "old content that is longer"));
  {
    FileWriter out(name);
    ASSERT_TRUE(out.IsOpen());
    EXPECT_TRUE(out.Write("one,"));
    EXPECT_TRUE(out.Write(""));
    EXPECT_TRUE(out.Write("two"));
    EXPECT_TRUE(out.Close());
    EXPECT_FALSE(out.IsOpen());
    EXPECT_FALSE(out.Write("late"));
  }
  EXPECT_EQ(Read(name), "one,two");
  {
    // Left open: the destructor closes it, and what was written is there.
    FileWriter out(name);
    EXPECT_TRUE(out.Write("kept"));
  }
  EXPECT_EQ(Read(name), "kept");
  // A writer that could not open fails every call, Close too.
  FileWriter none(dir.File("missing-folder") + kPathDelim + "x.part");
  EXPECT_FALSE(none.IsOpen());
  EXPECT_FALSE(none.Write("x"));
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.Close());
}

TEST(Files, MissingFilesAndUnwritableFoldersFailWithTheirReason) {
  testsupport::ScratchDir dir;
  const std::string missing = dir.File("missing.txt");
  // A file where a folder should be: nothing can be made below it, even by an administrator.
  const std::string blocker = dir.File("blocker");
  ASSERT_TRUE(WriteFileBytes(blocker, "x"));
  const std::string below = blocker + kPathDelim + "x.txt";
  const std::string inMissingFolder = dir.File("no-such-folder") + kPathDelim + "x.txt";

  std::string bytes = "stale";
  EXPECT_FALSE(ReadFileBytes(missing, bytes));
  EXPECT_FALSE(OpenFile(missing, "rb"));
  EXPECT_EQ(FileSize(missing), -1);
  EXPECT_FALSE(DeleteFile(missing));
  EXPECT_FALSE(CopyNewFile(missing, dir.File("copy.txt")));
  std::string error;
  EXPECT_FALSE(RenameFile(missing, dir.File("renamed.txt"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(FilesInFolder(dir.File("no-such-folder")).empty());

  for (const std::string& target : {below, inMissingFolder}) {
    SCOPED_TRACE(target);
    error.clear();
    EXPECT_FALSE(WriteFileBytes(target, "x", &error));
    EXPECT_EQ(error.rfind("Cannot create " + target, 0), 0u) << error;
    error.clear();
    // The atomic write names the folder it could not write in, not its temporary file.
    EXPECT_FALSE(WriteFileAtomic(target, "x", &error));
    EXPECT_EQ(error.rfind("Cannot write in the folder " + ExtractFilePath(target) + ": ", 0), 0u) << error;
    EXPECT_FALSE(FileWriter(target).IsOpen());
  }
  EXPECT_FALSE(ForceDirectories(blocker + kPathDelim + "sub"));
  // A folder is no file: it cannot be read, written over or replaced.
  EXPECT_FALSE(ReadFileBytes(dir.Path(), bytes));
  ASSERT_TRUE(ForceDirectories(dir.File("folder")));
  EXPECT_FALSE(WriteFileBytes(dir.File("folder"), "x"));
  EXPECT_FALSE(WriteFileAtomic(dir.File("folder"), "x", &error));
  EXPECT_EQ(error, dir.File("folder") + " is a folder, not a file");
  EXPECT_TRUE(DirectoryExists(dir.File("folder")));
  // Only the blocker and the folder are there: failed writes left no temporary file.
  EXPECT_EQ(FilesInFolder(dir.Path()), std::vector<std::string>{"blocker"});
}

// Windows names files in UTF-16: bytes that are not UTF-8 name no file, and a NUL would cut the
// name short (another file). Every helper fails as for a missing file, and nothing is made.
TEST(Files, NamesThatAreNotUtf8OrHoldANulNameNoFile) {
  testsupport::ScratchDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("real.txt"), "real"));
  for (const std::string& bad : {dir.File("caf\xE9.png"), dir.File("\xC0\xAF"), dir.File("\xED\xA0\x80.txt"),
                                 dir.File(std::string("real.txt\0.png", 13)), dir.File(std::string("x\0", 2))}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(OpenFile(bad, "wb"));
    EXPECT_FALSE(FileWriter(bad).IsOpen());
    std::string error;
    EXPECT_FALSE(WriteFileBytes(bad, "x", &error));
    EXPECT_NE(error.find("Invalid file name"), std::string::npos) << error;
    EXPECT_FALSE(WriteFileAtomic(bad, "x"));
    EXPECT_FALSE(FileExists(bad));
    EXPECT_FALSE(DeleteFile(bad));
    std::string bytes;
    EXPECT_FALSE(ReadFileBytes(bad, bytes));
    EXPECT_FALSE(RenameFile(dir.File("real.txt"), bad));
    EXPECT_FALSE(CopyNewFile(dir.File("real.txt"), bad));
    EXPECT_FALSE(CopyNewFile(bad, dir.File("copy.txt")));
    EXPECT_EQ(ExpandFileName(bad), "");
    EXPECT_TRUE(FilesInFolder(bad).empty());
  }
  EXPECT_EQ(FilesInFolder(dir.Path()), std::vector<std::string>{"real.txt"});
  EXPECT_EQ(Read(dir.File("real.txt")), "real");
}

TEST(Files, AHeldFileReadsItsWholeContentAndOnlyAFileIsHeld) {
  testsupport::ScratchDir dir;
  std::string big(200 * 1024, 'x');  // more than one read
  big[150 * 1024] = '\0';
  ASSERT_TRUE(WriteFileBytes(dir.File("Update.exe"), big));
  THeldFile held(dir.File("Update.exe"));
  EXPECT_TRUE(held.Held());
  EXPECT_TRUE(held.Bytes() == big);
  held.Release();
  EXPECT_FALSE(held.Held());
  for (const std::string& none : {dir.File("missing.exe"), dir.Path(), std::string("caf\xE9.exe")}) {
    THeldFile missing(none);
    EXPECT_FALSE(missing.Held()) << none;
    EXPECT_TRUE(missing.Bytes().empty());
  }
}

TEST(Files, RenameReplacesAndCopyNeverOverwrites) {
  testsupport::ScratchDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File("new"), "new"));
  ASSERT_TRUE(WriteFileBytes(dir.File("old"), "old"));
  EXPECT_TRUE(RenameFile(dir.File("new"), dir.File("old")));
  EXPECT_EQ(Read(dir.File("old")), "new");
  EXPECT_FALSE(FileExists(dir.File("new")));

  EXPECT_TRUE(CopyNewFile(dir.File("old"), dir.File("copy")));
  EXPECT_EQ(Read(dir.File("copy")), "new");
  ASSERT_TRUE(WriteFileBytes(dir.File("copy"), "mine"));
  EXPECT_FALSE(CopyNewFile(dir.File("old"), dir.File("copy")));
  EXPECT_EQ(Read(dir.File("copy")), "mine");
  EXPECT_EQ(Sorted(FilesInFolder(dir.Path())), (std::vector<std::string>{"copy", "old"}));
}

TEST(Files, FoldersAreMadeListedAndFoundWithOrWithoutTheirSeparator) {
  testsupport::ScratchDir dir;
  const std::string nested = dir.File("a") + kPathDelim + "b\u00E9" + kPathDelim + "c" + kPathDelim;
  EXPECT_TRUE(ForceDirectories(nested));
  EXPECT_TRUE(DirectoryExists(nested));
  EXPECT_TRUE(DirectoryExists(nested.substr(0, nested.size() - 1)));
  EXPECT_TRUE(ForceDirectories(nested));  // already there
  EXPECT_FALSE(FileExists(nested));
  EXPECT_EQ(FileSize(dir.File("a")), -1);  // a folder has no file size

  ASSERT_TRUE(WriteFileBytes(nested + "one.wav", "1"));
  ASSERT_TRUE(WriteFileBytes(nested + "Tw\u00F6.wav", "2"));
  ASSERT_TRUE(ForceDirectories(nested + "sub"));
  // Files only, found through either form of the folder's name.
  const std::vector<std::string> expected{"Tw\u00F6.wav", "one.wav"};
  EXPECT_EQ(Sorted(FilesInFolder(nested)), expected);
  EXPECT_EQ(Sorted(FilesInFolder(nested.substr(0, nested.size() - 1))), expected);

  // A folder goes only when empty.
  EXPECT_FALSE(DeleteFile(nested + "sub" + kPathDelim + "x"));
  EXPECT_TRUE(DeleteFile(nested + "sub"));
  EXPECT_FALSE(DirectoryExists(nested + "sub"));
  EXPECT_FALSE(DeleteFile(dir.File("a")));
  EXPECT_TRUE(DirectoryExists(dir.File("a")));
}

TEST(Files, FullPathsResolveDotsAndAbsolutePathsAreRecognised) {
  testsupport::ScratchDir dir;
  const std::string d(1, kPathDelim);
  const std::string expanded = ExpandFileName(dir.File("a") + d + ".." + d + "b" + d + "." + d + "c.txt");
  EXPECT_EQ(expanded, dir.File("b") + d + "c.txt");
  EXPECT_TRUE(IsAbsolutePath(expanded));
  // A relative name is taken from the current folder.
  const std::string relative = ExpandFileName("x.txt");
  EXPECT_TRUE(IsAbsolutePath(relative)) << relative;
  EXPECT_EQ(ExtractFileName(relative), "x.txt");

  struct Case {
    const char* path;
    bool absolute;
  };
#ifdef _WIN32
  const Case cases[] = {{"C:\\Brisa\\Lang\\Data.DEU", true},
                        {"c:/x", true},
                        {"\\\\server\\share\\x", true},
                        {"\\Brisa\\x", false},
                        {"C:x", false},
                        {"Data.DEU", false},
                        {"", false},
                        {"\\\\", false}};
#else
  const Case cases[] = {{"/opt/brisa/Lang", true}, {"//x", true}, {"Lang/Data.DEU", false}, {"", false}};
#endif
  for (const Case& c : cases) EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
}
