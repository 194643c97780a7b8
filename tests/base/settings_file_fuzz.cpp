// The settings file as a user's disk may hold it (the input's first part, any bytes, any
// encoding), loaded, edited with the settings the input's later parts give ("section", "key" and
// "value" lines, three to a setting; texts that are not UTF-8 are skipped, as the program's own
// texts always are), saved and loaded again. Besides a crash or a sanitizer
// report, these are faults: a setting the writer accepted that reads back otherwise after the
// reload, and a setting of the loaded file that the edits did not touch and that changed or
// vanished in the save.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "base/codepage.h"
#include "base/files.h"
#include "base/ini_file.h"
#include "base/strings.h"
#include "tests/support/fuzz_parts.h"
#include "tests/support/test_paths.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

using TKey = std::pair<std::string, std::string>;  // section and key, upper case

TKey KeyOf(std::string_view section, std::string_view ident) {
  return {base::UpperCase(base::Trim(std::string(section))), base::UpperCase(base::Trim(std::string(ident)))};
}

// Every setting of the file, by section and key in one case, as it reads.
std::map<TKey, std::string> Settings(const base::TMemIniFile& ini) {
  std::map<TKey, std::string> all;
  base::TStringList sections;
  ini.ReadSections(sections);
  for (int s = 0; s < sections.Count(); ++s) {
    base::TStringList keys;
    ini.ReadSection(sections[s], keys);
    for (int k = 0; k < keys.Count(); ++k)
      all.emplace(KeyOf(sections[s], keys[k]), ini.ReadString(sections[s], keys[k], ""));
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static testsupport::ScratchDir dir;
  static const std::string path = dir.File("Brisa.ini");
  const auto parts = testsupport::FuzzParts(testsupport::FuzzBytes(data, size), 2);
  base::DeleteFile(path);
  base::DeleteFile(path + ".tmp");
  if (!base::WriteFileBytes(path, parts[0])) std::abort();

  std::map<TKey, std::string> expected;
  std::map<TKey, std::string> written;
  {
    base::TMemIniFile ini(path);
    expected = Settings(ini);
    if (parts.size() > 1) {
      // Three lines to a setting; an odd line out at the end erases that section.
      std::string_view edits = parts[1];
      std::string lines[3];
      int n = 0;
      while (!edits.empty()) {
        const size_t end = edits.find('\n');
        lines[n++] = std::string(edits.substr(0, end));
        edits = end == std::string_view::npos ? std::string_view() : edits.substr(end + 1);
        if (n < 3) continue;
        n = 0;
        // The program's texts are UTF-8 (a UTF-16 file could not hold other bytes): only such
        // settings are written.
        if (!base::IsValidUtf8(lines[0]) || !base::IsValidUtf8(lines[1]) || !base::IsValidUtf8(lines[2])) continue;
        if (ini.WriteString(lines[0], lines[1], lines[2])) {
          written[KeyOf(lines[0], lines[1])] = lines[2];
          expected[KeyOf(lines[0], lines[1])] = lines[2];
        } else {
          // A refused setting may have written a cleaned form under another section or key:
          // from here on only what is set later is compared.
          written.clear();
          expected.clear();
        }
      }
      if (n == 1) {
        ini.EraseSection(lines[0]);
        const std::string section = KeyOf(lines[0], "").first;
        for (auto* m : {&expected, &written})
          for (auto it = m->begin(); it != m->end();) it = it->first.first == section ? m->erase(it) : std::next(it);
      }
    }
    // What the file held and what was set, in memory.
    const std::map<TKey, std::string> now = Settings(ini);
    for (const auto& [key, value] : written) Check(now.count(key) && now.at(key) == value);
    if (!ini.UpdateFile()) return 0;  // a file that could not be decoded is never written
  }
  base::TMemIniFile again(path);
  const std::map<TKey, std::string> reread = Settings(again);
  for (const auto& [key, value] : expected) Check(reread.count(key) && reread.at(key) == value);
  return 0;
}
