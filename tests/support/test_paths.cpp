/*
 * Builds paths into the source and build trees from the compile-time roots, and turns them into
 * drive-Z paths with backslashes when built for Windows. It reads the fixture server's port and
 * scratch folder from environment variables. ScratchDir makes a uniquely named folder under the
 * temp directory and removes it, with everything in it, when destroyed. The file helpers read and
 * write whole files in binary mode.
 */
#include "tests/support/test_paths.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace testsupport {
namespace fs = std::filesystem;

namespace {
// Under _WIN32 each slash becomes a backslash and "Z:" goes in front, so "/src/x" becomes
// "Z:\src\x"; on other platforms the path is returned unchanged.
std::string PlatformPath(std::string unixPath) {
#ifdef _WIN32
  for (char& c : unixPath)
    if (c == '/') c = '\\';
  return "Z:" + unixPath;
#else
  return unixPath;
#endif
}
}  // namespace

std::string SourcePath(std::string_view relative) {
  return PlatformPath(std::string(BRISA_SOURCE_DIR) + "/" + std::string(relative));
}

std::string BuildPath(std::string_view relative) {
  return PlatformPath(std::string(BRISA_BINARY_DIR) + "/" + std::string(relative));
}

std::string ShotPath(std::string_view name) {
  const std::string dir = BuildPath("shots");
  std::error_code ignored;
  fs::create_directories(fs::path(dir), ignored);
  return dir + static_cast<char>(fs::path::preferred_separator) + std::string(name);
}

std::string TestDataPath(std::string_view relative) { return SourcePath("tests/data/" + std::string(relative)); }

ScratchDir::ScratchDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The name joins a random number with a process-wide counter, so two folders made in one process
  // still differ if the random device repeats a value.
  fs::path base = fs::temp_directory_path() / ("brisa-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  // This overload takes no error_code and throws when the folder cannot be made.
  fs::create_directories(base);
  path_ = base.string();
  char sep = static_cast<char>(fs::path::preferred_separator);
  // The trailing separator lets File(name) simply append the name.
  if (path_.empty() || path_.back() != sep) path_ += sep;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

int FixturePort() {
  const char* port = std::getenv("BRISA_FIXTURE_PORT");
  // atoi also gives 0 for text that is not a number.
  return port ? std::atoi(port) : 0;
}

std::string FixtureUrl(std::string_view path) {
  std::string p(path);
  // One leading slash is dropped, so "/a" and "a" both give ".../a"; an empty path gives a URL
  // ending in "/", which FixtureHost pops.
  if (!p.empty() && p.front() == '/') p.erase(0, 1);
  return "http://127.0.0.1:" + std::to_string(FixturePort()) + "/" + p;
}

std::string FixtureScratchDir() {
  const char* dir = std::getenv("BRISA_FIXTURE_SCRATCH");
  if (!dir || !*dir) return {};
  std::string path(dir);
#ifdef _WIN32
  // The test bed names it as the host sees it; Wine shows the host's root as drive Z:.
  if (path.front() == '/') path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path + "\\";
#else
  return path + "/";
#endif
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(fs::path(path), std::ios::binary);
  std::ostringstream out;
  // A file that did not open adds nothing, so the result is empty.
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  // trunc replaces any earlier content; a failure to open or write is not reported.
  std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
