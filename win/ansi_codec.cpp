/*
 * Converts text between one Windows code page and UTF-8, passing through UTF-16 in both
 * directions. Each conversion calls the Win32 function twice: first to get the output size, then
 * to fill the output. Empty input, input longer than INT_MAX, or a failed conversion all give an
 * empty string.
 */
#include "win/ansi_codec.h"

#include <climits>

#include "win/wide.h"
#include "win/win32.h"

namespace win {

std::string TCodePageCodec::ToUtf8(std::string_view Bytes) const {
  // The Win32 calls take lengths as int, so longer input cannot be passed to them.
  if (Bytes.empty() || Bytes.size() > INT_MAX) return {};
  const int n = MultiByteToWideChar(FCodePage, 0, Bytes.data(), static_cast<int>(Bytes.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(FCodePage, 0, Bytes.data(), static_cast<int>(Bytes.size()), wide.data(), n);
  return Utf8(wide);
}

std::string TCodePageCodec::FromUtf8(std::string_view Text) const {
  const std::wstring wide = Wide(Text);
  if (wide.empty() || wide.size() > INT_MAX) return {};
  const int size = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(FCodePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(FCodePage, 0, wide.data(), size, bytes.data(), n, nullptr, nullptr);
  return bytes;
}

const base::IAnsiCodec& SystemAnsiCodec() {
  // Built once on the first call and shared by every caller afterwards.
  static const TCodePageCodec codec(CP_ACP);
  return codec;
}

}  // namespace win
