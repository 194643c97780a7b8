/*
 * Opens the print-setup dialog preset to the current printer through a hand-built DEVNAMES block,
 * reads back the chosen device name, frees what the dialog returned, and selects that name on
 * Printer().
 */
#include "win/printing/print_dialog.h"

#include "win/win32.h"

#include <commdlg.h>

#include <string>

#include "win/printing/printer.h"
#include "win/wide.h"

namespace {

// A DEVNAMES block naming Device, as the dialog's starting printer.
HGLOBAL MakeDevNames(const std::wstring& device) {
  const size_t chars = device.size() + 1;
  // Holds the header, the device name with its terminator, and two zero characters for the empty
  // driver and port names; GHND zeroes the block, so every name is terminated.
  HGLOBAL mem = GlobalAlloc(GHND, sizeof(DEVNAMES) + (chars + 2) * sizeof(wchar_t));
  if (!mem) return nullptr;
  auto* names = static_cast<DEVNAMES*>(GlobalLock(mem));
  if (!names) {
    GlobalFree(mem);
    return nullptr;
  }
  // Offsets count wide characters from the block's start; for example, device "P1" sits at 4, the
  // driver at 7 and the port at 8.
  const WORD first = sizeof(DEVNAMES) / sizeof(wchar_t);
  names->wDriverOffset = first + static_cast<WORD>(chars);  // an empty driver name
  names->wDeviceOffset = first;
  names->wOutputOffset = first + static_cast<WORD>(chars) + 1;  // an empty port
  wchar_t* text = reinterpret_cast<wchar_t*>(names) + first;
  device.copy(text, device.size());
  GlobalUnlock(mem);
  return mem;
}

std::string DeviceOf(HGLOBAL mem) {
  if (!mem) return {};
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(mem));
  if (!names) return {};
  std::string device = win::Utf8(reinterpret_cast<const wchar_t*>(names) + names->wDeviceOffset);
  GlobalUnlock(mem);
  return device;
}

}  // namespace

bool TPrintDialog::Execute() {
  TPrinter& printer = Printer();
  // While a job runs its printer must not change under it.
  if (printer.Printing()) return false;
  printer.Refresh();
  if (printer.PrinterIndex() < 0) return false;
  PRINTDLGW pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = GetActiveWindow();
  pd.hDevNames = MakeDevNames(win::Wide(printer.DeviceName()));
  pd.Flags = PD_PRINTSETUP | PD_NOWARNING;
  const bool chosen = PrintDlgW(&pd) != FALSE;
  const std::string device = chosen ? DeviceOf(pd.hDevNames) : std::string();
  // Frees whatever block the structure holds after the dialog, whether it is the starting one or
  // one the dialog returned.
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDC) DeleteDC(pd.hDC);
  return chosen && printer.SelectPrinter(device);
}
