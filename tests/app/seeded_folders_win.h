#pragma once
// A program folder with Brisa's seed settings pointing at the test bed's fixture server, the
// licence marker, the language files and the condition pictures, and an empty profile folder:
// both in place for the service folders while the object lives.
#include <filesystem>
#include <string>

#include "base/files.h"
#include "service/wx_folders.h"
#include "tests/support/test_paths.h"
#include "win/application.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScratchDir;

std::string FixtureHost() {
  std::string url = testsupport::FixtureUrl("");
  url.pop_back();
  return url;
}

std::string SeedSettings(const std::string& Provider) {
  const std::string host = FixtureHost();
  // The recorded forecast is the by-day document of 24-hour periods.
  return "[Options]\r\nLanguage=ENU\r\n[Wx]\r\nPeriods=24\r\n[Service]\r\nDefault=Service0\r\n[Services]\r\nService0=The US National Weather "
         "Service\r\n[Service0]\r\nName=" +
         Provider + "\r\nhttpBase=" + host + "\r\nXML=/data/current_obs\r\nLocation=KSGF\r\nLatitude=37.23\r\n" +
         "Longitude=-93.38\r\nStateCode=MO\r\nAlertsHost=" + host + "\r\nForecastHost=" + host +
         "\r\nSunMoonHost=" + host + "\r\nRadarHost=" + host + "\r\n";
}

// The recorded AccuWeather feed of Winter Park, Colorado, from the fixture server.
[[maybe_unused]] std::string AcuSeedSettings() {
  const std::string host = FixtureHost();
  return "[Options]\r\nLanguage=ENU\r\n[Service]\r\nDefault=Service0\r\n[Services]\r\nService0=AccuWeather\r\n"
         "[Service0]\r\nName=Acu\r\nhttpBase=" + host + "/\r\nXML=" + host + "/widget/aplus/\r\nIconHost=" + host +
         "/\r\nLocation=347805\r\nLatitude=39.89\r\nLongitude=-105.76\r\n";
}

// A program folder with the seed settings, the licence marker and the language files, and an
// empty profile folder, both in place for the service folders while the object lives.
struct SeededFolders {
  explicit SeededFolders(const std::string& Provider = "NWS", const std::string& Settings = {}) {
    testsupport::WriteFileBytes(program.File("Brisa.ini"), Settings.empty() ? SeedSettings(Provider) : Settings);
    testsupport::WriteFileBytes(program.File("License.txt"), "licence");
    std::error_code ec;
    fs::copy(base::Utf8Path(testsupport::BuildPath("program/Lang")), base::Utf8Path(program.File("Lang")), ec);
    fs::copy_file(base::Utf8Path(testsupport::BuildPath("program/Services.dll")),
                  base::Utf8Path(program.File("Services.dll")), ec);
    service::SetProgramFolder(program.Path());
    service::SetDataFolder(profile.Path() + "Brisa\\");
  }
  ~SeededFolders() {
    service::SetProgramFolder({});
    service::SetDataFolder({});
  }
  std::string ProfileFile() const { return profile.Path() + "Brisa\\Brisa.ini"; }
  ScratchDir program;
  ScratchDir profile;
};

// Handles messages until Done holds or Ms have passed.
template <class Done>
bool PumpUntil(Done done, int Ms = 8000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > static_cast<DWORD>(Ms)) return false;
    Application().ProcessMessages();
    Sleep(5);
  }
  return true;
}

}  // namespace
