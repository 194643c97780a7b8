#pragma once
// Where tests find their data, scratch folders and the fixture HTTP server, the same way in the
// native build and under Wine (where the repository is reached through drive Z:).
#include <string>
#include <string_view>

namespace testsupport {

// A file or folder below tests/data, as a path the running platform can open.
std::string TestDataPath(std::string_view relative);

// A file or folder anywhere in the source tree.
std::string SourcePath(std::string_view relative);

// A file or folder the build made (below the build tree).
std::string BuildPath(std::string_view relative);
// Where a test saves a picture for people to look at: the build tree's "shots" folder (made when
// missing), never the folder the test happens to be started from.
std::string ShotPath(std::string_view name);

// A fresh, empty folder for one test; removed again by the ScratchDir destructor.
class ScratchDir {
public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  // The folder, ending with the platform's separator.
  const std::string& Path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + std::string(name); }

private:
  std::string path_;
};

// Port of the test bed's fixture server (0 when it is not running) and an address on it.
int FixturePort();
std::string FixtureUrl(std::string_view path);
// The folder the fixture server answers "/scratch/<file>" from, for files a test makes at run time
// (ending with the separator; "" outside the test bed).
std::string FixtureScratchDir();

// Whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);

}  // namespace testsupport
