/*
 * Wraps the spooler's printer list and one selected printer. Refresh rebuilds the list and the
 * selection, and each change of selection drops the device context so that Handle makes a new one.
 * A job runs BeginDoc, then NewPage for each further page, then EndDoc or Abort, and selection
 * changes are refused while it runs.
 */
#include "win/printing/printer.h"

#include <winspool.h>

#include <algorithm>
#include <set>

#include "win/wide.h"

namespace {

std::vector<std::string> EnumeratePrinters() {
  std::vector<std::string> names;
  const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  DWORD needed = 0, count = 0;
  // The first call only reports the buffer size; level 4 lists names only.
  EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
  if (needed == 0) return names;
  std::vector<BYTE> buffer(needed);
  if (!EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &count)) return names;
  const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i)
    if (info[i].pPrinterName) names.push_back(win::Utf8(info[i].pPrinterName));
  return names;
}

std::string DefaultPrinterName() {
  DWORD size = 0;
  GetDefaultPrinterW(nullptr, &size);
  if (size == 0) return {};
  // The size counts the terminator, which is trimmed after the second call.
  std::wstring name(size, L'\0');
  if (!GetDefaultPrinterW(name.data(), &size)) return {};
  name.resize(wcsnlen(name.c_str(), name.size()));
  return win::Utf8(name);
}

int CALLBACK CollectFont(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto* names = reinterpret_cast<std::set<std::string>*>(param);
  // Names starting with '@' are the vertical-writing variants and are skipped; the set drops the
  // repeats that enumeration per character set yields.
  if (lf->lfFaceName[0] != L'@') names->insert(win::Utf8(lf->lfFaceName));
  return 1;
}

}  // namespace

TPrinter::TPrinter() { Refresh(); }

TPrinter::~TPrinter() {
  if (FPrinting) Abort();
  ReleaseDC();
}

void TPrinter::Refresh() {
  if (FPrinting) return;
  // Kept by name, because the reread list may put this printer at another index or drop it.
  const std::string current = FIndex >= 0 ? FPrinters[FIndex] : std::string();
  FPrinters = EnumeratePrinters();
  FIndex = -1;
  if (!current.empty() && SelectPrinter(current)) return;
  // Falls back to the default printer, then to the first one; with no printers, index -1 still
  // clears the details and the context.
  if (!SelectPrinter(DefaultPrinterName()) && !FPrinters.empty()) SetPrinterIndex(0);
  if (FPrinters.empty()) SetPrinterIndex(-1);
}

void TPrinter::SetPrinterIndex(int Value) {
  if (FPrinting) return;
  // Out-of-range values, such as 5 with three printers, select no printer.
  if (Value < -1 || Value >= static_cast<int>(FPrinters.size())) Value = -1;
  ReleaseDC();
  FIndex = Value;
  ReadDetails();
}

bool TPrinter::SelectPrinter(const std::string& Name) {
  if (Name.empty()) return false;
  for (size_t i = 0; i < FPrinters.size(); ++i)
    if (FPrinters[i] == Name) {
      SetPrinterIndex(static_cast<int>(i));
      return true;
    }
  return false;
}

void TPrinter::ReadDetails() {
  FDriver.clear();
  FPort.clear();
  if (FIndex < 0) return;
  std::wstring name = win::Wide(FPrinters[FIndex]);
  HANDLE h = nullptr;
  if (!OpenPrinterW(name.data(), &h, nullptr)) return;
  DWORD needed = 0;
  // Level 2 carries the driver and port names, sized by a first call.
  GetPrinterW(h, 2, nullptr, 0, &needed);
  if (needed > 0) {
    std::vector<BYTE> buffer(needed);
    if (GetPrinterW(h, 2, buffer.data(), needed, &needed)) {
      const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
      if (info->pDriverName) FDriver = win::Utf8(info->pDriverName);
      if (info->pPortName) FPort = win::Utf8(info->pPortName);
    }
  }
  ClosePrinter(h);
}

std::string TPrinter::DeviceName() const { return FIndex >= 0 ? FPrinters[FIndex] : std::string(); }
std::string TPrinter::DriverName() const { return FDriver; }
std::string TPrinter::PortName() const { return FPort; }

HDC TPrinter::Handle() {
  // Made on demand for the selected printer; SetPrinterIndex releases it, so a new selection gets
  // its own.
  if (!FDC && FIndex >= 0) FDC = CreateDCW(L"WINSPOOL", win::Wide(FPrinters[FIndex]).c_str(), nullptr, nullptr);
  return FDC;
}

int TPrinter::PageWidth() {
  HDC dc = Handle();
  return dc ? GetDeviceCaps(dc, HORZRES) : 0;
}

int TPrinter::PageHeight() {
  HDC dc = Handle();
  return dc ? GetDeviceCaps(dc, VERTRES) : 0;
}

std::vector<std::string> TPrinter::Fonts() {
  HDC dc = Handle();
  if (!dc) return {};
  std::set<std::string> names;
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &lf, CollectFont, reinterpret_cast<LPARAM>(&names), 0);
  return {names.begin(), names.end()};
}

TCanvas* TPrinter::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TCanvas>();
  FCanvas->SetHandle(Handle());
  return FCanvas.get();
}

bool TPrinter::BeginDoc() {
  if (FPrinting) return false;
  HDC dc = Handle();
  if (!dc) return false;
  const std::wstring title = win::Wide(Title);
  const std::wstring output = win::Wide(OutputFile);
  DOCINFOW info{};
  info.cbSize = sizeof info;
  info.lpszDocName = title.c_str();
  info.lpszOutput = OutputFile.empty() ? nullptr : output.c_str();
  if (StartDocW(dc, &info) <= 0) return false;
  FPrinting = true;
  if (StartPage(dc) <= 0) {
    Abort();
    return false;
  }
  FPageOpen = true;
  // Points the canvas at the job's context; NewPage relies on the canvas existing.
  Canvas();
  return true;
}

bool TPrinter::NewPage() {
  if (!FPrinting) return false;
  // Cleared first so that, if ending or starting a page fails, EndDoc does not end the page again.
  FPageOpen = false;
  if (EndPage(FDC) <= 0 || StartPage(FDC) <= 0) return false;
  FPageOpen = true;
  // A new page resets the context's selections: the canvas selects its tools again.
  FCanvas->SetHandle(nullptr);
  FCanvas->SetHandle(FDC);
  return true;
}

bool TPrinter::EndDoc() {
  if (!FPrinting) return false;
  bool ok = true;
  if (FPageOpen) ok = EndPage(FDC) > 0;
  FPageOpen = false;
  // EndDoc comes first in the expression so it runs even after a failed EndPage; the job counts as
  // over either way.
  ok = ::EndDoc(FDC) > 0 && ok;
  FPrinting = false;
  return ok;
}

void TPrinter::Abort() {
  if (!FPrinting) return;
  AbortDoc(FDC);
  FPageOpen = false;
  FPrinting = false;
  // A context whose job was aborted does not start another one: the next job gets a fresh one.
  ReleaseDC();
}

void TPrinter::ReleaseDC() {
  // Detached before deletion so that the canvas keeps no handle to a deleted context.
  if (FCanvas) FCanvas->SetHandle(nullptr);
  if (FDC) DeleteDC(FDC);
  FDC = nullptr;
}

TPrinter& Printer() {
  // Built on the first call, which enumerates the printers.
  static TPrinter printer;
  return printer;
}
