#pragma once
// The system's printers behind one object, Printer(). Having no printer at all is an ordinary
// state: every member then answers empty, zero or false and nothing throws.
#include <memory>
#include <string>
#include <vector>

#include "win/graphics/canvas.h"
#include "win/win32.h"

class TPrinter {
public:
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // Names of the installed printers, read again by Refresh (printers come and go).
  const std::vector<std::string>& Printers() const { return FPrinters; }
  void Refresh();

  // Index into Printers of the selected printer; -1 without one. Starts at the default printer.
  int PrinterIndex() const { return FIndex; }
  void SetPrinterIndex(int Value);
  // Selects by name (the print dialog's answer); false when no such printer exists.
  bool SelectPrinter(const std::string& Name);

  std::string DeviceName() const;
  std::string DriverName() const;
  std::string PortName() const;

  // The selected printer's device context, made when first asked for; nullptr without a printer.
  HDC Handle();
  int PageWidth();
  int PageHeight();
  // Font families the printer offers, sorted and without duplicates.
  std::vector<std::string> Fonts();

  // Title of the next job, and the file it goes to instead of the port (empty: the port).
  std::string Title;
  std::string OutputFile;

  TCanvas* Canvas();
  // Starts a job; false (and nothing started) without a printer or when the spooler refuses.
  bool BeginDoc();
  bool NewPage();
  bool EndDoc();
  void Abort();
  bool Printing() const { return FPrinting; }

private:
  void ReleaseDC();
  void ReadDetails();

  std::vector<std::string> FPrinters;
  int FIndex = -1;
  std::string FDriver;
  std::string FPort;
  HDC FDC = nullptr;
  std::unique_ptr<TCanvas> FCanvas;
  bool FPrinting = false;
  bool FPageOpen = false;
};

TPrinter& Printer();
