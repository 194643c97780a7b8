// What loading a large settings file costs: one section of 135,000 keys and 400,000 small
// sections (about 5 MB each), each read from disk into the in-memory settings file and written back as
// text.
// Usage: bench_ini_file [scratch folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/ini_file.h"

namespace {

double MedianMs(int runs, const std::function<void()>& work) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    work();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

std::string OneLargeSection() {
  std::string text = "[Locations]\r\n";
  for (int i = 0; i < 135000; ++i) text += "Saved location " + std::to_string(i) + "=KSGF,37.20,-93.29\r\n";
  return text;
}

std::string ManySmallSections() {
  std::string text;
  for (int i = 0; i < 400000; ++i) text += "[S" + std::to_string(i) + "]\r\nk=1\r\n";
  return text;
}

void Measure(const std::string& folder, const char* label, const std::string& text) {
  const std::string path = folder + "bench.ini";
  if (!base::WriteFileAtomic(path, text)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return;
  }
  // "bytes": reading the file alone, the floor of a load; "open": the file read into a settings
  // file; "load": opened and its sections listed, as the program does at start.
  const double bytes = MedianMs(3, [&] {
    std::string content;
    base::ReadFileBytes(path, content);
  });
  const double open = MedianMs(3, [&] { base::TMemIniFile ini(path); });
  size_t sections = 0;
  const double load = MedianMs(3, [&] {
    base::TMemIniFile ini(path);
    base::TStringList names;
    ini.ReadSections(names);
    sections = static_cast<size_t>(names.Count());
  });
  base::TMemIniFile ini(path);
  const double save = MedianMs(3, [&] { (void)ini.Text(); });
  std::printf("%-26s %5.2f MB %6zu sections  bytes %5.1f ms  open %6.1f ms  load %6.1f ms  text %5.1f ms\n", label,
              static_cast<double>(text.size()) / 1e6, sections, bytes, open, load, save);
  base::DeleteFile(path);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : ".";
  folder = base::IncludeTrailingPathDelimiter(folder);
  Measure(folder, "one section, 135,000 keys", OneLargeSection());
  Measure(folder, "400,000 sections", ManySmallSections());
  return 0;
}
