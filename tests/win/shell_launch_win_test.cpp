// Starting programs through the shell: what a start reports when it fails.
#include "win/shell_launch.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include "tests/support/test_paths.h"

namespace {

TEST(ShellLaunch, AFailedStartNeverReportsACodeAbove32) {
  // Callers take a code above 32 for a started program, as the old ShellExecute answered.
  const struct {
    bool ok;
    intptr_t instApp;
    unsigned long error;
    intptr_t code;
  } cases[] = {
      {true, 0, 0, 33},   // success without hInstApp
      {true, 42, 0, 42},  // success with one
      {false, SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC},
      {false, 0, ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND},
      {false, 0, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
      {false, 0, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC},    // 1155
      {false, 0, ERROR_BAD_EXE_FORMAT, ERROR_BAD_FORMAT},  // 193
      {false, 0, ERROR_CANCELLED, 0},                      // 1223, no shell code of its own
      {false, 0, 740, 0},                                  // elevation required
      {false, 0, 0, 0},                                    // failure without an error
      {false, 42, ERROR_CANCELLED, 0},                     // a stale hInstApp
      {false, -5, ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ok << " " << c.instApp << " " << c.error);
    const intptr_t code = win::ShellResultCode(c.ok, c.instApp, c.error);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(code > 32, c.ok);
  }
}

TEST(ShellLaunch, StartingAMissingProgramFailsWithoutAProcess) {
  testsupport::ScratchDir dir;
  win::TShellResult r = win::ShellOpenTracked(nullptr, dir.File("Missing.exe"), SW_HIDE);
  EXPECT_LE(r.Code, 32);
  EXPECT_FALSE(r.Process);
}

}  // namespace
