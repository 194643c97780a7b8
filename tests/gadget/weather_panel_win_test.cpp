// The weather panel with the ActiveX panel's parameters: its cadence, its quiet launch failure and
// its layout heights measured on the form.
#include <gtest/gtest.h>

#include <vector>

#include "controls/g_label.h"
#include "controls/n_label.h"
#include "gadget/weather_panel_win.h"
#include "tests/gadget/stand_in_process.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "win/graphics/bitmap.h"
#include "win/std_controls.h"
#include "win/timer.h"

using gadgettest::PumpUntil;

namespace {

std::unique_ptr<TWeatherPanel> MakePanel(gadget::TPanelParams params) {
  auto panel = base::MakeUnowned<TWeatherPanel>(std::move(params));
  // The ActiveX form has no border: its height is its client height.
  panel->SetBorderStyle(TFormBorderStyle::bsNone);
  panel->SetClientSize(120, 156);
  panel->Loaded();
  panel->Timer->SetEnabled(false);
  panel->OpenSettings();
  return panel;
}

// The gadget's parameters and the ActiveX panel's, by name, with their settings files in Dir.
struct TNamedParams {
  const char* name;
  gadget::TPanelParams params;
};
std::vector<TNamedParams> BothPanels(const testsupport::ScratchDir& Dir) {
  gadget::TPanelParams gadgetParams;
  gadgetParams.SettingsPath = Dir.File("Gustlet.ini");
  gadgetParams.ResourcePath = testsupport::BuildPath("tests/gadget/Services.dll");
  return {{"gadget", gadgetParams}, {"panel", gadget::PanelParams(Dir.File("Panecast.ini"))}};
}

}  // namespace

TEST(WeatherPanelTest, PanelCadence) {
  testsupport::ScratchDir dir;
  testsupport::TMsgRecorder boxes;
  const std::string script = gadgettest::WriteScript(dir, "launched", {"no-window", "lifetime 5000"});
  SetEnvironmentVariableW(L"BRISA_STAND_IN_SCRIPT", win::Wide(script).c_str());
  gadget::TPanelParams params = gadget::PanelParams(dir.File("Panecast.ini"));
  params.DefaultServicePath = gadgettest::StandInExe();
  auto panel = MakePanel(params);

  // Launched: the search itself failed, so the panel shows "Start Brisa." and waits 5999 ms.
  panel->TimerEvent(panel.get());
  EXPECT_TRUE(panel->WxServiceLoaded());
  EXPECT_EQ(panel->Timer->Interval(), 5999u);
  EXPECT_EQ(panel->Status->Caption(), "Start Brisa.");
  // The next tick goes to the long interval; the program it started still runs, so no second one.
  panel->TimerEvent(panel.get());
  EXPECT_EQ(panel->Timer->Interval(), 360000u);
  PumpUntil([&] { return !gadgettest::ReadLog(dir.File("launched.log")).empty(); });
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(gadgettest::CountPrefix(gadgettest::ReadLog(dir.File("launched.log")), "start"), 1);

  // A found window leaves the interval; a fetch shows the tiles, and the status line of the
  // layout replaces "Start Brisa.".
  gadgettest::StandIn standIn(dir, {"record " + gadgettest::RecordFixture("clear.txt")});
  panel->TimerEvent(panel.get());
  EXPECT_EQ(panel->Timer->Interval(), 360000u);
  EXPECT_TRUE(panel->Day1->Visible());
  EXPECT_TRUE(panel->Day2->Visible());
  EXPECT_EQ(panel->Status->Caption(), "Forecast");
  EXPECT_FALSE(panel->ShowsNoService());
  EXPECT_EQ(panel->Condition->Caption(), "Mostly Cloudy");
  EXPECT_TRUE(boxes.Shown.empty());
  SetEnvironmentVariableW(L"BRISA_STAND_IN_SCRIPT", nullptr);
  gadgettest::EndStandIns();
}

TEST(WeatherPanelTest, PanelLaunchFailureIsQuietAndFetchFailureAlwaysSaid) {
  testsupport::ScratchDir dir;
  testsupport::TMsgRecorder boxes;
  gadget::TPanelParams params = gadget::PanelParams(dir.File("Panecast.ini"));
  params.DefaultServicePath = dir.File("Ventra.exe");
  auto panel = MakePanel(params);
  panel->UpdateData();
  EXPECT_TRUE(boxes.Shown.empty());
  EXPECT_EQ(panel->Status->Caption(), "Start Brisa.");

  gadgettest::StandIn standIn(dir, {"hang 1600"});
  panel->UpdateData();
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Caption, "Update Conditions");
}

TEST(WeatherPanelTest, TheComponentsFollowTheHeightTheHostGives) {
  // A host sizes the panel as it likes: from 89 pixels the expanded layout, below the compact one.
  testsupport::ScratchDir dir;
  auto panel = MakePanel(gadget::PanelParams(dir.File("Panecast.ini")));
  panel->Location->SetCaption("Erie ...");
  panel->Location->SetHint("For Erie, PA");
  struct {
    int height;
    bool expanded;
  } cases[] = {{88, false}, {89, true}, {156, true}, {60, false}, {120, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    panel->SetHeight(c.height);
    EXPECT_EQ(panel->Larger(), c.expanded);
    EXPECT_EQ(panel->LayoutLarger(), c.expanded);
    EXPECT_EQ(panel->Location->Visible(), c.expanded);
    EXPECT_EQ(panel->Day1->Visible(), c.expanded);
    EXPECT_EQ(panel->Condition->Height(), c.expanded ? 82 : 74);
    EXPECT_EQ(panel->Status->Caption(), c.expanded ? "Forecast" : "Erie ...");
    EXPECT_EQ(panel->Status->Hint(), c.expanded ? "" : "For Erie, PA");
  }
  // The size button always turns the layout shown into the other one.
  panel->SetHeight(100);
  panel->ToggleLayout();
  EXPECT_EQ(panel->Height(), 88);
  EXPECT_FALSE(panel->LayoutLarger());
  panel->SetHeight(70);
  panel->ToggleLayout();
  EXPECT_EQ(panel->Height(), 156);
  EXPECT_TRUE(panel->LayoutLarger());
}

TEST(WeatherPanelTest, PanelLayoutHeightsAreTheForm) {
  testsupport::ScratchDir dir;
  auto panel = MakePanel(gadget::PanelParams(dir.File("Panecast.ini")));
  EXPECT_EQ(panel->Height(), 156);
  EXPECT_EQ(panel->btnSize->Caption(), "-");
  panel->ToggleLayout();
  EXPECT_EQ(panel->Height(), 88);
  EXPECT_FALSE(panel->Larger());
  panel->ToggleLayout();
  EXPECT_EQ(panel->Height(), 156);
  EXPECT_TRUE(panel->Larger());
}

// A main program without readings for its place sends a record whose texts are empty. Each of the
// gadget's and the panel's captions of it can be read in its label, whose hint holds the whole text.
TEST(WeatherPanelTest, TheNotAvailableTextsFitTheirLabelsInBothPanels) {
  testsupport::ScratchDir dir;
  testsupport::TMsgRecorder boxes;
  const std::string empty = dir.File("empty.txt");
  testsupport::WriteFileBytes(empty, "");
  gadgettest::StandIn standIn(dir, {"record " + empty});
  ASSERT_TRUE(standIn.Window());
  for (const auto& c : BothPanels(dir)) {
    SCOPED_TRACE(c.name);
    auto panel = MakePanel(c.params);
    panel->UpdateData();
    ASSERT_FALSE(panel->ShowsNoService());
    TBitmap probe(8, 8);
    for (TgLabel* label : {panel->Temp, panel->Location}) {
      SCOPED_TRACE(label->Name() + ": " + label->Caption());
      EXPECT_FALSE(label->Caption().empty());
      probe.Canvas()->Font()->Assign(label->Font());
      EXPECT_LE(probe.Canvas()->TextWidth(label->Caption()) + 2 * label->Margin(), label->Width());
    }
    EXPECT_EQ(panel->Temp->Hint(), "Not Available");
  }
  EXPECT_TRUE(boxes.Shown.empty());
}

// A main program started by the panel opens its language dialog before its main window (a first
// start): the search waits meanwhile, and there is no window to ask. The panel keeps saying what to
// start and shows no box claiming that the main program did not answer, also at the long interval.
TEST(WeatherPanelTest, AMainProgramAtItsFirstDialogIsNoServiceThatFailedToAnswer) {
  testsupport::ScratchDir dir;
  for (const auto& c : BothPanels(dir)) {
    SCOPED_TRACE(c.name);
    testsupport::TMsgRecorder boxes;
    const std::string script =
        gadgettest::WriteScript(dir, c.name, {"no-window", "dialog TLanguageDlg", "lifetime 6000"});
    SetEnvironmentVariableW(L"BRISA_STAND_IN_SCRIPT", win::Wide(script).c_str());
    gadget::TPanelParams params = c.params;
    params.DefaultServicePath = gadgettest::StandInExe();
    auto panel = MakePanel(params);
    panel->UpdateData();
    ASSERT_TRUE(panel->WxServiceLoaded());
    ASSERT_TRUE(PumpUntil([] { return FindWindowW(L"TLanguageDlg", nullptr) != nullptr; }));
    for (unsigned interval : {1499u, 360000u}) {
      panel->Timer->SetInterval(interval);
      panel->UpdateData();
      EXPECT_TRUE(boxes.Shown.empty()) << interval << ": " << boxes.Shown[0].Detail;
      EXPECT_TRUE(panel->ShowsNoService()) << interval;
      EXPECT_EQ(panel->Status->Caption(), "Start Brisa.") << interval;
    }
    SetEnvironmentVariableW(L"BRISA_STAND_IN_SCRIPT", nullptr);
    gadgettest::EndStandIns();
    PumpUntil([] { return FindWindowW(L"TLanguageDlg", nullptr) == nullptr; });
  }
}
