#pragma once
// The end mark of a test program that is not a GoogleTest program (a screenshot program, a fuzz
// replay): tools/run-to-the-end names a file that must be gone when the program ends with status 0,
// and GoogleTest removes it itself once all its tests ran. Such a program calls RanToTheEnd() as
// the last thing before its successful return, so an exit from anywhere earlier fails the run.
#include <cstdio>
#include <cstdlib>

namespace testsupport {

inline void RanToTheEnd() {
  if (const char* mark = std::getenv("TEST_PREMATURE_EXIT_FILE"); mark && *mark) std::remove(mark);
}

}  // namespace testsupport
