// A GoogleTest program that ends with status 0 before its tests ran, in the way its argument names:
//   exit          std::exit(0) in the first test
//   ExitProcess   ExitProcess(0) in the first test
//   Terminate     TerminateProcess of itself with 0 in the first test
//   quit          main returns the code of WM_QUIT from its message loop before any test ran
//   (none)        all tests run: the one way that passes
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

std::string how;

TEST(EndsEarly, TheFirstTestEndsTheProgram) {
  if (how == "exit") std::exit(0);
  if (how == "ExitProcess") ExitProcess(0);
  if (how == "Terminate") TerminateProcess(GetCurrentProcess(), 0);
}

TEST(EndsEarly, TheSecondTestRunsOnlyWhenTheFirstReturned) { SUCCEED(); }

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) how = argv[1];
  if (how == "quit") {
    PostQuitMessage(0);
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return static_cast<int>(msg.wParam);
  }
  return RUN_ALL_TESTS();
}
