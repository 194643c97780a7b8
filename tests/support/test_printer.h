#pragma once
// A PostScript printer on the port FILE: for the tests that print, added for the lifetime of the
// object and removed again. Under Wine the driver's PPD comes from winspool.drv's own resources.
// The Wine prefix is shared: tests using this (or relying on there being no printer) carry the
// ctest resource lock "wine_printers".
#include <string>

namespace testsupport {

class TTestPrinter {
public:
  explicit TTestPrinter(std::string name = "Brisa Test Printer");
  ~TTestPrinter();
  TTestPrinter(const TTestPrinter&) = delete;
  TTestPrinter& operator=(const TTestPrinter&) = delete;

  bool Installed() const { return installed_; }
  const std::string& Name() const { return name_; }
  // What went wrong when Installed() is false.
  const std::string& Error() const { return error_; }

private:
  std::string name_;
  std::string error_;
  bool installed_ = false;
};

// Number of "%%Page:" lines in a PostScript file.
int CountPostScriptPages(const std::string& path);

}  // namespace testsupport
