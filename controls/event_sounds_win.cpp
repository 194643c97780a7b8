#include "controls/event_sounds_win.h"

#include <vector>

#include "base/event_sounds.h"
#include "win/wide.h"
#include "win/win32.h"

#include <mmsystem.h>

namespace controls {
namespace {

class RegKey {
public:
  ~RegKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY* Out() { return &key_; }
  HKEY Get() const { return key_; }

private:
  HKEY key_ = nullptr;
};

// The default value as text; empty when it is missing or not a string.
std::wstring ReadDefaultValue(HKEY key) {
  DWORD type = 0, bytes = 0;
  if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ) || bytes == 0)
    return {};
  std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1, L'\0');
  DWORD got = static_cast<DWORD>((buf.size() - 1) * sizeof(wchar_t));
  if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &got) != ERROR_SUCCESS)
    return {};
  return std::wstring(buf.data());  // stops at the terminator, stored or not
}

// Expands %VARIABLES% into a buffer of the size the system asks for, however long the result.
std::wstring Expand(const std::wstring& text) {
  if (text.empty()) return {};
  DWORD need = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
  for (int attempt = 0; attempt < 3 && need > 0; ++attempt) {
    std::vector<wchar_t> buf(need + 1, L'\0');
    DWORD got = ExpandEnvironmentStringsW(text.c_str(), buf.data(), static_cast<DWORD>(buf.size()));
    if (got == 0) break;
    if (got <= buf.size()) return std::wstring(buf.data());
    need = got;  // the environment grew in between
  }
  return text;
}

}  // namespace

std::optional<std::string> ReadSchemeSound(std::string_view root, std::string_view eventKey) {
  std::wstring path = win::Wide(std::string(root) + std::string(eventKey));
  RegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) return std::nullopt;
  return win::Utf8(Expand(ReadDefaultValue(key.Get())));
}

void PlaySystemSound(const std::string& file) { sndPlaySoundW(win::Wide(file).c_str(), SND_ASYNC | SND_NOSTOP); }

void LoadEventSounds() {
  base::LoadEventSounds([](std::string_view eventKey) { return ReadSchemeSound(SchemeRoot, eventKey); });
  if (!base::HasSoundPlayer()) base::SetSoundPlayer(PlaySystemSound);
}

}  // namespace controls
