/*
 * Adds a PostScript printer on the FILE: port. It writes the PPD from winspool.drv's resources to
 * the temp folder, registers a driver built on wineps.drv with that PPD, adds the printer and
 * makes it the default. A step that fails stores its message in error_ and returns, leaving
 * Installed() false. The destructor deletes only a printer that was fully installed; the driver
 * stays registered. CountPostScriptPages counts the lines that begin with "%%Page:".
 */
#include "tests/support/test_printer.h"

#include <windows.h>
#include <winspool.h>

#include <fstream>

#include "tests/support/test_paths.h"
#include "win/wide.h"

namespace testsupport {

namespace {

const wchar_t kDriver[] = L"Wine PostScript Driver";

// Writes the generic PPD that winspool.drv carries as resource PPDFILE 1.
bool WritePpd(const std::wstring& path) {
  HMODULE winspool = GetModuleHandleW(L"winspool.drv");
  // The library is loaded if the process does not already have it, and it is not freed here.
  if (!winspool) winspool = LoadLibraryW(L"winspool.drv");
  HRSRC res = winspool ? FindResourceW(winspool, MAKEINTRESOURCEW(1), L"PPDFILE") : nullptr;
  HGLOBAL mem = res ? LoadResource(winspool, res) : nullptr;
  const char* data = mem ? static_cast<const char*>(LockResource(mem)) : nullptr;
  if (!data) return false;
  std::string text(data, SizeofResource(winspool, res));
  // The text is cut at the resource's first NUL, so any padding after the PPD is left out of the
  // file.
  if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  std::ofstream out(win::Utf8(path), std::ios::binary);
  out << text;
  // The result reflects the stream's state after writing, so a file that could not be opened or
  // written gives false.
  return static_cast<bool>(out);
}

}  // namespace

TTestPrinter::TTestPrinter(std::string name) : name_(std::move(name)) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring ppd = std::wstring(temp) + L"brisa_test_printer.ppd";
  if (!WritePpd(ppd)) {
    error_ = "no PPD resource in winspool.drv";
    return;
  }
  // wineps.drv serves as both the driver and the config file; dataType is used again for the
  // printer below.
  std::wstring driverFile = L"wineps.drv", dataType = L"RAW";
  DRIVER_INFO_3W di{};
  di.cVersion = 3;
  di.pName = const_cast<wchar_t*>(kDriver);
  di.pDriverPath = driverFile.data();
  di.pConfigFile = driverFile.data();
  di.pDataFile = const_cast<wchar_t*>(ppd.c_str());
  di.pDefaultDataType = dataType.data();
  if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&di), APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY)) {
    error_ = "AddPrinterDriverExW failed: " + std::to_string(GetLastError());
    return;
  }
  std::wstring printer = win::Wide(name_), port = L"FILE:", processor = L"WinPrint";
  std::wstring driver = kDriver;
  PRINTER_INFO_2W pi{};
  pi.pPrinterName = printer.data();
  pi.pPortName = port.data();
  pi.pDriverName = driver.data();
  pi.pPrintProcessor = processor.data();
  pi.pDatatype = dataType.data();
  pi.Attributes = PRINTER_ATTRIBUTE_LOCAL;
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&pi));
  if (!h) {
    error_ = "AddPrinterW failed: " + std::to_string(GetLastError());
    return;
  }
  ClosePrinter(h);
  // The result is not checked: installed_ is set even if this printer did not become the default.
  SetDefaultPrinterW(printer.c_str());
  installed_ = true;
}

TTestPrinter::~TTestPrinter() {
  if (!installed_) return;
  std::wstring printer = win::Wide(name_);
  HANDLE h = nullptr;
  // Full access is requested because DeletePrinter needs delete rights on the handle.
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (OpenPrinterW(printer.data(), &h, &access)) {
    DeletePrinter(h);
    ClosePrinter(h);
  }
}

int CountPostScriptPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  int pages = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("%%Page:", 0) == 0) ++pages;
  return pages;
}

}  // namespace testsupport
