// Gustlet: the desktop gadget. One per desktop; its settings live in the main program's profile
// folder, which the gadget expects to exist.
#include <cstdlib>
#include <string>

#include "controls/msg_dialog.h"
#include "gadget/gustlet_form_win.h"
#include "gadget/gustlet_paths.h"
#include "win/ansi_codec.h"
#include "win/application.h"
#include "win/peer_windows.h"
#include "win/wide.h"

namespace {

std::string ExePath() {
  std::wstring buffer(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  buffer.resize(n);
  return win::Utf8(buffer);
}

std::string UserProfile() {
  const DWORD n = GetEnvironmentVariableW(L"USERPROFILE", nullptr, 0);
  if (n == 0) return {};
  std::wstring value(n, L'\0');
  const DWORD got = GetEnvironmentVariableW(L"USERPROFILE", value.data(), n);
  value.resize(got);
  return win::Utf8(value);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const gadget::TGustletPaths paths = gadget::GustletPaths(ExePath(), UserProfile());
  // A gadget already runs on this desktop.
  if (win::FindTopLevelWindow(L"TGustletForm")) return 0;
  Application().Initialize();
  Application().SetTitle("Orvik");
  controls::InstallMsgDialog();
  // The main program writes the texts of its record in the system's ANSI code page.
  base::SetAnsiCodec(win::SystemAnsiCodec());
  Application().CreateForm<TGustletForm>(gadget::GustletParams(paths));
  Application().Run();
  return 0;
}
