/*
 * Answers where the program and its data live, and reduces names that come from outside to safe
 * file and folder names. Set values live in one function-local record that the getters and setters
 * share. When a value is empty, the getter falls back to the system's answer; the native build
 * reads that answer from /proc/self/exe and uses a fixed major version of 6. PathInside compares
 * resolved paths name by name.
 */
#include "service/wx_folders.h"

#include <cstdlib>
#include <algorithm>
#include <iterator>
#include <vector>
#ifndef _WIN32
#include <filesystem>
#endif
#include <utility>

#include "base/codepage.h"
#include "base/files.h"
#include "base/strings.h"

namespace service {

// The system's answers: wx_folders_win.cpp on Windows, below for the native build.
std::string SystemProgramFolder();
int SystemMajorVersion();

#ifndef _WIN32
std::string SystemProgramFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : base::IncludeTrailingPathDelimiter(exe.parent_path().string());
}
// Above 5, so the native build's DataFolder takes the AppData form.
int SystemMajorVersion() { return 6; }
#endif

namespace {

struct Folders {
  std::string program;
  std::string data;
  std::string profileSub;
};

Folders& State() {
  // Made on first use, so the folders exist whatever order static objects are constructed in.
  static Folders folders;
  return folders;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The names along a path; the empty ones of a trailing or doubled separator left out.
std::vector<std::string> PathParts(std::string_view Path) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Testing start <= size lets the name after the last separator be taken. For "a\b\", the loop
  // adds "a" and "b", and the last round, at index 4, adds no empty name.
  while (start <= Path.size()) {
    size_t end = Path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = Path.size();
    if (end > start) parts.emplace_back(Path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::string ProgramFolder() {
  const std::string& set = State().program;
  return set.empty() ? SystemProgramFolder() : set;
}

std::string DataFolder() {
  const Folders& f = State();
  if (!f.data.empty()) return f.data;
  std::string sub = f.profileSub;
  // A subfolder set by the main program wins; otherwise major version 6 or later gets the AppData
  // path and older systems get Local Settings.
  if (sub.empty())
    sub = SystemMajorVersion() > 5 ? "\\AppData\\Local\\Brisa\\" : "\\Local Settings\\Application Data\\Brisa\\";
  const char* profile = std::getenv("USERPROFILE");
#ifndef _WIN32
  if (!profile) profile = std::getenv("HOME");
#endif
  // Without a profile variable, only the subfolder remains, still starting with a separator.
  return base::NativeSeparators(std::string(profile ? profile : "") + sub);
}

std::string SetProgramFolder(std::string Folder) {
  // An empty Folder is stored as is; any other Folder is stored with native separators and one
  // trailing separator.
  return std::exchange(State().program,
                       Folder.empty() ? Folder : base::IncludeTrailingPathDelimiter(base::NativeSeparators(Folder)));
}

std::string SetDataFolder(std::string Folder) {
  return std::exchange(State().data,
                       Folder.empty() ? Folder : base::IncludeTrailingPathDelimiter(base::NativeSeparators(Folder)));
}

void SetProfileSubFolder(std::string SubFolder) { State().profileSub = std::move(SubFolder); }

std::string SafeBaseName(std::string_view Name) {
  size_t slash = Name.find_last_of("\\/");
  // Only the part after the last separator counts, so "..\x" becomes "x".
  if (slash != std::string_view::npos) Name = Name.substr(slash + 1);
  std::string out;
  for (char c : Name)
    if (c != ':' && !IsControl(static_cast<unsigned char>(c))) out += c;
  // "." and ".." lead out of the folder, and the system drops the trailing dots of a name, so
  // "..." would name the folder itself.
  if (out.find_first_not_of('.') == std::string::npos) return {};
  return base::IsValidUtf8(out) ? out : base::Utf8WithWindows1252Fallback(out);
}

std::string SafeRelativeFolder(std::string_view Folder) {
  std::string out;
  std::string part;
  // Each collected name is made safe, and names that reduce to nothing are dropped, so "a/../b"
  // becomes "a\b\".
  auto flush = [&] {
    std::string safe = SafeBaseName(part);
    if (!safe.empty()) out += safe + "\\";
    part.clear();
  };
  for (char c : Folder) {
    if (c == '\\' || c == '/')
      flush();
    else
      part += c;
  }
  flush();
  return out;
}

bool PathInside(const std::string& Path, const std::string& Folder) {
  if (Folder.empty()) return false;
  // A name the system cannot hold lies nowhere; ".." is resolved before the comparison.
  const std::string path = base::ExpandFileName(base::NativeSeparators(Path));
  const std::string folder = base::ExpandFileName(base::NativeSeparators(Folder));
  if (path.empty() || folder.empty()) return false;
  // Comparing whole names keeps "C:\Data2\x" from counting as inside "C:\Data". The path needs at
  // least one more part than the folder, so the folder itself is not inside. Names compare with
  // case.
  const std::vector<std::string> p = PathParts(path), f = PathParts(folder);
  return p.size() > f.size() && std::equal(f.begin(), f.end(), p.begin());
}

}  // namespace service
