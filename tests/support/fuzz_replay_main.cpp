// Driver for fuzz entries when the compiler has no libFuzzer: replays every file named on the
// command line (a corpus or a crash input) through LLVMFuzzerTestOneInput.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>
#include "tests/support/ran_to_the_end.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  testsupport::RanToTheEnd();
  return 0;
}
