#pragma once
// Readings belong to a place: the main window started on a seeded folder whose hosts answer or
// not, with AccuWeather as a second provider, and how often the fixture server answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include "app/current/current_page.h"
#include "app/program/program_win.h"
#include "app/current/current_page_win.h"
#include "app/setup/setup_run_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/setup/wx_setup_dlg_win.h"
#include "base/ini_file.h"
#include "controls/gauges.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_scroll_box.h"
#include "service/data_module.h"
#include "service/wx_service.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/control_driver.h"
#include "tests/support/fixture_log_win.h"
#include "tests/support/box_picture_win.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/seeded_program_win.h"
#include "tests/support/test_paths.h"
#include "win/edit.h"

namespace placereadings {

using testsupport::PumpUntil;
using testsupport::SeededFolders;

constexpr const char* kNA = "N/A";

// A host where nothing answers (the discard port is closed on the test bed).
constexpr const char* kDeadHost = "http://127.0.0.1:9";

// The seed of the fixture server's weather with every address on the dead host.
inline testsupport::SeedOptions Offline() {
  testsupport::SeedOptions o;
  o.Settings = base::ReplaceAll(testsupport::SeedSettings(), testsupport::FixtureHost(), kDeadHost);
  return o;
}

class PlaceReadings : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  void TearDown() override {
    app::TSetupRun::SetupRunner = nullptr;
    base::ResetUITexts();
  }
};

// AccuWeather as the second provider of the seeded settings, for Winter Park, on Host.
inline void SeedAccuWeather(SeededFolders& Folders, const std::string& Host, const std::string& Xml) {
  base::TMemIniFile seed(Folders.program.File("Brisa.ini"));
  seed.WriteString("Services", "Service1", "AccuWeather.com");
  seed.WriteString("Service1", "Name", "Acu");
  seed.WriteString("Service1", "httpBase", Host + "/");
  seed.WriteString("Service1", "XML", Xml);
  seed.WriteString("Service1", "IconHost", Host + "/");
  seed.WriteString("Service1", "Location", "347805");
  seed.UpdateFile();
}

// The program started and shown, its first refresh of both kinds done (nullptr when it did not
// come to that).
inline TWxForm* StartShown(app::TProgram& Program) {
  if (!app::StartProgram(Program, false)) return nullptr;
  TWxForm* main = Program.Main;
  main->Show();
  const bool shown = PumpUntil([&] { return main->CurrentDisplays() > 0 && main->ForecastDisplays() > 0; });
  return shown ? main : nullptr;
}

// The page's values of the current conditions, each of which must read as not available.
inline void ExpectNotAvailable(TWxForm* main, const char* when) {
  for (TgLabel* value :
       {main->CurrentPage().glTemperature, main->CurrentPage().glWeather, main->CurrentPage().glHumidity,
        main->CurrentPage().glDewPoint, main->CurrentPage().glBarometer, main->CurrentPage().glPrecipAmount,
        main->CurrentPage().glWindSpeed, main->CurrentPage().glSunRise, main->CurrentPage().glSunDown})
    EXPECT_EQ(value->Caption(), kNA) << when << ": " << value->Name();
  EXPECT_NE(main->CurrentPage().glHeatIndex->Caption().find(kNA), std::string::npos)
      << when << ": " << main->CurrentPage().glHeatIndex->Caption();
  EXPECT_NE(main->CurrentPage().glVisibility->Caption().find(kNA), std::string::npos) << when;
  EXPECT_EQ(main->CurrentPage().glWindGust->Caption(), "") << when;
  // The thermometer shows no temperature either (0 would be one).
  const TTemperature& thermometer = *main->CurrentPage().Temperature;
  for (int mark : {thermometer.Value(), thermometer.Alpha(), thermometer.Beta()})
    EXPECT_EQ(mark, thermometer.Min()) << when << ": the thermometer";
}

using testsupport::Served;

using testsupport::TBoxPicture;

}  // namespace placereadings
