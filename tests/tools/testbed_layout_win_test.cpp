// Test programs start with the address space laid out the same way every time. Wine's 64-bit
// loader claims the page every Windows process shares with the system (0x7ffe0000) only once it
// runs; a heap the kernel placed at random over that page ends the program before its first line
// (about one start in 8000).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_paths.h"

namespace {

// ADDR_NO_RANDOMIZE of <linux/personality.h>.
constexpr unsigned long kNoRandomLayout = 0x0040000;

std::wstring Wide(const std::string& Text) {
  std::wstring out(Text.size(), L'\0');
  out.resize(MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), out.data(),
                                 static_cast<int>(out.size())));
  return out;
}

TEST(TestBed, WineProgramsStartWithAFixedAddressLayout) {
  // A Unix program started from this process inherits its settings and reads them from /proc
  // itself (Wine's own file access goes through the wineserver, whose /proc/self that would be).
  const std::string name = "personality-" + std::to_string(GetCurrentProcessId());
  const std::string path = testsupport::BuildPath("tests/tools/" + name);
  std::string unixPath = path.substr(2);  // the build tree is on drive Z:, the host's root
  for (char& c : unixPath)
    if (c == '\\') c = '/';
  DeleteFileW(Wide(path).c_str());
  std::wstring command = L"sh -c \"cat /proc/self/personality >" + Wide(unixPath) + L".part && mv " + Wide(unixPath) +
                         L".part " + Wide(unixPath) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                             nullptr, &startup, &process));
  // Wine keeps no handle of a Unix program: wait for its file.
  std::string personality;
  for (int i = 0; i < 100 && personality.empty(); ++i) {
    Sleep(50);
    personality = testsupport::ReadFileBytes(path);
  }
  DeleteFileW(Wide(path).c_str());
  ASSERT_FALSE(personality.empty()) << "the process's settings could not be read";
  personality.erase(personality.find_last_not_of('\n') + 1);
  const unsigned long flags = std::strtoul(personality.c_str(), nullptr, 16);
  EXPECT_NE(flags & kNoRandomLayout, 0u) << "the program was started with a random address layout (personality "
                                         << personality
                                         << "): tools/wine-run starts Wine through tools/wine-fixed-layout";
}

}  // namespace
