#include "base/files.h"

#include <cstdint>
#include <exception>
#include <fstream>
#include <random>
#include <sstream>

#include "base/codepage.h"

namespace base {
namespace fs = std::filesystem;

bool TryUtf8Path(std::string_view Path, fs::path& Out) {
  // The Windows conversion throws on such a text before any error_code overload is reached.
  if (!IsValidUtf8(Path)) return false;
  try {
    Out = fs::path(std::u8string(reinterpret_cast<const char8_t*>(Path.data()), Path.size()));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

fs::path Utf8Path(std::string_view Path) {
  fs::path out;
  return TryUtf8Path(Path, out) ? out : fs::path();
}

std::string PathToUtf8(const fs::path& Path) {
  try {
    std::u8string u8 = Path.u8string();
    return std::string(reinterpret_cast<const char*>(u8.data()), u8.size());
  } catch (const std::exception&) {
    return {};
  }
}

bool FileExists(const std::string& Path) {
  std::error_code ec;
  fs::path p;
  return !Path.empty() && TryUtf8Path(Path, p) && fs::is_regular_file(p, ec);
}

bool DirectoryExists(const std::string& Path) {
  std::error_code ec;
  fs::path p;
  return !Path.empty() && TryUtf8Path(Path, p) && fs::is_directory(p, ec);
}

bool ForceDirectories(const std::string& Path) {
  fs::path p;
  if (Path.empty() || !TryUtf8Path(Path, p)) return false;
  std::error_code ec;
  fs::create_directories(p, ec);
  return DirectoryExists(Path);
}

bool DeleteFile(const std::string& Path) {
  std::error_code ec;
  fs::path p;
  return TryUtf8Path(Path, p) && fs::remove(p, ec) && !ec;
}

int64_t FileSize(const std::string& Path) {
  std::error_code ec;
  fs::path p;
  if (!TryUtf8Path(Path, p)) return -1;
  auto size = fs::file_size(p, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

namespace {
size_t LastDelimiter(std::string_view Path) {
  size_t p = Path.find_last_of("\\/:");
  return p;
}
}  // namespace

std::string ExtractFilePath(std::string_view Path) {
  size_t p = LastDelimiter(Path);
  return p == std::string_view::npos ? std::string() : std::string(Path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view Path) {
  size_t p = LastDelimiter(Path);
  return std::string(p == std::string_view::npos ? Path : Path.substr(p + 1));
}

std::string ExtractFileExt(std::string_view Path) {
  std::string name = ExtractFileName(Path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(std::string_view Path, std::string_view Ext) {
  std::string name = ExtractFileName(Path);
  size_t dot = name.rfind('.');
  std::string dir = ExtractFilePath(Path);
  return dir + (dot == std::string::npos ? name : name.substr(0, dot)) + std::string(Ext);
}

std::string IncludeTrailingPathDelimiter(std::string_view Path) {
  std::string r(Path);
  if (r.empty() || (r.back() != '\\' && r.back() != '/')) r += kPathDelim;
  return r;
}

std::string NativeSeparators(std::string_view Path) {
  std::string r(Path);
  for (char& c : r)
    if (c == '\\' || c == '/') c = kPathDelim;
  return r;
}

bool ReadFileBytes(const std::string& Path, std::string& Bytes) {
  fs::path p;
  if (!TryUtf8Path(Path, p)) return false;
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  // Read straight into Bytes' own buffer, sized once from the file's length: no second copy, and
  // a buffer kept from an earlier read is reused.
  Bytes.clear();
  std::error_code ec;
  const uintmax_t length = fs::file_size(p, ec);
  constexpr size_t kChunk = 64 * 1024;
  // One read for the whole file and one more that finds its end (the file may have grown).
  size_t chunk = !ec && length > 0 && length < SIZE_MAX / 2 ? static_cast<size_t>(length) + 1 : kChunk;
  for (;;) {
    const size_t at = Bytes.size();
    Bytes.resize(at + chunk);
    in.read(Bytes.data() + at, static_cast<std::streamsize>(chunk));
    const size_t got = static_cast<size_t>(in.gcount());
    Bytes.resize(at + got);
    if (got < chunk) break;
    chunk = kChunk;
  }
  return !in.bad();
}

bool WriteFileAtomic(const std::string& Path, std::string_view Bytes, std::string* Error) {
  fs::path target;
  if (Path.empty() || !TryUtf8Path(Path, target)) {
    if (Error) *Error = "Invalid file name " + Utf8WithWindows1252Fallback(Path);
    return false;
  }
  std::random_device rd;
  fs::path temp = target;
  temp += ".tmp" + std::to_string(rd() % 100000);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      if (Error) *Error = "Cannot create " + PathToUtf8(temp);
      return false;
    }
    out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    out.flush();
    if (!out) {
      std::error_code ec;
      out.close();
      fs::remove(temp, ec);
      if (Error) *Error = "Cannot write " + Path;
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    if (Error) *Error = "Cannot replace " + Path + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace base
