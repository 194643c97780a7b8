/*
 * Reads the four-part file version from a version resource, either of a loaded module through its
 * resource bytes or of a file on disk through the version-info API; both paths hand a writable
 * byte block to one parser that returns nullopt when the fixed part is absent or too short.
 */
#include "win/version_info.h"

#include <vector>

#include "win/resource_module.h"
#include "win/wide.h"

namespace win {

namespace {

std::optional<TVersionNumbers> FromBlock(std::vector<char>& Block) {
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  if (Block.empty() || !VerQueryValueW(Block.data(), L"\\", reinterpret_cast<void**>(&fixed), &size) || !fixed ||
      size < sizeof(VS_FIXEDFILEINFO))
    return std::nullopt;
  // Each DWORD holds two numbers, high word first: dwFileVersionMS 0x00030002 gives Major 3, Minor
  // 2.
  return TVersionNumbers{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                         LOWORD(fixed->dwFileVersionLS)};
}

}  // namespace

std::optional<TVersionNumbers> ModuleVersion(HMODULE Module) {
  if (!Module) Module = GetModuleHandleW(nullptr);
  std::optional<std::string> bytes = ResourceBytes(Module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));
  if (!bytes) return std::nullopt;
  // VerQueryValue may write into the block it reads: it works on a copy of the resource.
  std::vector<char> block(bytes->begin(), bytes->end());
  // Leaves writable room after the copied bytes; an empty resource still yields a 16-byte block.
  block.resize(block.size() * 2 + 16);
  return FromBlock(block);
}

std::optional<TVersionNumbers> FileVersion(const std::string& FileName) {
  std::wstring name = Wide(FileName);
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(name.c_str(), &handle);
  if (size == 0) return std::nullopt;
  std::vector<char> block(size);
  if (!GetFileVersionInfoW(name.c_str(), 0, size, block.data())) return std::nullopt;
  return FromBlock(block);
}

}  // namespace win
