// The gadget window in this process: its layouts and settings file, the frame hit test, and the
// client of the main program against the stand-in main window (another process), with the
// message boxes answered by a recorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include "base/codepage.h"
#include "base/datetime.h"
#include "base/ini_file.h"
#include "controls/g_label.h"
#include "controls/n_label.h"
#include "gadget/gustlet_form_win.h"
#include "gadget/gustlet_paths.h"
#include "service/gadget_record.h"
#include "tests/gadget/stand_in_process.h"
#include "tests/support/control_driver.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/test_paths.h"
#include "win/ansi_codec.h"
#include "win/graphics/png_image.h"
#include "win/image.h"
#include "win/image_list.h"
#include "win/screen.h"
#include "win/std_controls.h"
#include "win/timer.h"

using gadgettest::PumpUntil;
using gadgettest::RecordFixture;
using gadgettest::StandIn;

namespace {

namespace f = service::gadget_field;

class GustletFormTest : public ::testing::Test {
protected:
  gadget::TPanelParams Params() const {
    gadget::TPanelParams p;
    p.SettingsPath = dir.File("Gustlet.ini");
    p.DefaultServicePath = dir.File("Brisa.exe");  // not there
    p.ResourcePath = testsupport::BuildPath("tests/gadget/Services.dll");
    return p;
  }
  // A gadget form as the program makes it; its timer is left to the test.
  TGustletForm* Make(gadget::TPanelParams p) {
    form = base::MakeUnowned<TGustletForm>(std::move(p));
    form->Loaded();
    form->Timer->SetEnabled(false);
    return form.get();
  }
  TGustletForm* Make() { return Make(Params()); }
  base::TMemIniFile Disk() const { return base::TMemIniFile(dir.File("Gustlet.ini")); }

  testsupport::ScratchDir dir;
  testsupport::TMsgRecorder boxes;
  std::unique_ptr<TGustletForm> form;
};

bool ShowsPicture(TImage* image) { return image->Picture()->Graphic() && !image->Picture()->Graphic()->Empty(); }

// A record sent to the form as a reply from Sender.
LRESULT Reply(TGustletForm* form, HWND sender, const service::GadgetDataRecord& r, DWORD size = 1649,
              bool nullData = false, ULONG_PTR command = service::CopyDataReply) {
  COPYDATASTRUCT block{command, size, nullData ? nullptr : const_cast<uint8_t*>(r.Bytes().data())};
  return SendMessageW(form->Handle(), WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&block));
}

}  // namespace

TEST_F(GustletFormTest, WithoutSettingsItOpensExpandedAtTheTopRightAndWritesTheFile) {
  Make();
  EXPECT_EQ(form->ClientWidth(), 120);
  EXPECT_EQ(form->ClientHeight(), 156);
  EXPECT_TRUE(form->Larger());
  EXPECT_EQ(form->Top(), 1);
  EXPECT_EQ(form->Left(), Screen().Width() - form->Width() - 1);
  EXPECT_EQ(form->Caption(), "Orvik");
  EXPECT_EQ(form->Status->Caption(), "Forecast");
  EXPECT_EQ(form->Timer->Interval(), 500u);
  EXPECT_EQ(form->ResourcePath(), Params().ResourcePath);
  // The file exists from the first start on.
  EXPECT_TRUE(std::ifstream(dir.File("Gustlet.ini")).good());
  // No title bar, a thin border and a frame; the window's class is the one a second start looks for.
  LONG style = GetWindowLongW(form->Handle(), GWL_STYLE);
  EXPECT_FALSE((style & WS_CAPTION) == WS_CAPTION);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_TRUE(style & WS_BORDER);
  wchar_t name[64];
  GetClassNameW(form->Handle(), name, 64);
  EXPECT_STREQ(name, L"TGustletForm");
}

TEST_F(GustletFormTest, StoredHeightChoosesTheLayoutAndPositionIsApplied) {
  struct Case {
    const char* height;
    int clientHeight;
  } cases[] = {{"87", 87}, {"156", 156}, {"300", 87}, {nullptr, 156}};
  for (const Case& c : cases) {
    base::TMemIniFile ini(dir.File("Gustlet.ini"));
    ini.Clear();
    ini.WriteInteger("Options", "vTop", 40);
    ini.WriteInteger("Options", "vLeft", 50);
    if (c.height) ini.WriteString("Options", "vHeight", c.height);
    ASSERT_TRUE(ini.UpdateFile());
    Make();
    EXPECT_EQ(form->ClientHeight(), c.clientHeight) << (c.height ? c.height : "missing");
    EXPECT_EQ(form->Larger(), c.clientHeight == 156);
    EXPECT_EQ(form->Day1->Visible(), c.clientHeight == 156);
    EXPECT_EQ(form->Top(), 40);
    EXPECT_EQ(form->Left(), 50);
    form.reset();
  }
}

TEST_F(GustletFormTest, SizeButtonTogglesTheLayoutAndWritesTheHeight) {
  Make();
  form->Show();
  form->Location->SetCaption("Erie  PA...");
  form->Location->SetHint("For Erie, PA");
  MouseUp(form->btnSize, 2, 2);
  EXPECT_EQ(form->ClientHeight(), 87);
  EXPECT_FALSE(form->Larger());
  EXPECT_FALSE(form->Day1->Visible());
  EXPECT_FALSE(form->Location->Visible());
  EXPECT_EQ(form->Condition->Height(), 74);
  EXPECT_EQ(form->Status->Caption(), "Erie  PA...");
  EXPECT_EQ(form->Status->Hint(), "For Erie, PA");
  EXPECT_EQ(Disk().ReadInteger("Options", "vHeight", 0), 87);

  MouseUp(form->btnSize, 2, 2);
  EXPECT_EQ(form->ClientHeight(), 156);
  EXPECT_TRUE(form->Larger());
  EXPECT_EQ(form->Condition->Height(), 82);
  EXPECT_EQ(form->Status->Caption(), "Forecast");
  EXPECT_EQ(form->Status->Hint(), "");
  EXPECT_EQ(Disk().ReadInteger("Options", "vHeight", 0), 156);
  form->Hide();
}

TEST_F(GustletFormTest, SizeButtonTogglesOnceForARealClickAndForTheSpaceKey) {
  Make();
  form->Show();
  SetForegroundWindow(form->Handle());
  PumpUntil([] { return false; }, 200);
  // The keyboard clicks the focused button without a mouse event; the mouse clicks it on its
  // release as well, which must not toggle twice.
  // Each input toggles once: compact, expanded, compact, expanded. Each click moves the pointer
  // (under Wine a button that moved back under a pointer standing still gets no click).
  for (const char* input : {"click", "click", "space", "space"}) {
    SCOPED_TRACE(input);
    const int before = form->ClientHeight();
    const int expected = before == 156 ? 87 : 156;
    if (std::string(input) == "click") {
      RECT r{};
      GetWindowRect(form->btnSize->Handle(), &r);
      ASSERT_TRUE(testsupport::RealClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    } else {
      form->btnSize->SetFocus();
      ASSERT_TRUE(testsupport::RealKeys(input));
    }
    EXPECT_TRUE(PumpUntil([&] { return form->ClientHeight() != before; }));
    EXPECT_EQ(form->ClientHeight(), expected);
    EXPECT_EQ(Disk().ReadInteger("Options", "vHeight", 0), expected);
  }
  form->Hide();
}

TEST_F(GustletFormTest, FrameDragsAndTheTopNinePixelsOfTheScreenToo) {
  base::TMemIniFile ini(dir.File("Gustlet.ini"));
  ini.WriteInteger("Options", "vTop", 1);
  ini.WriteInteger("Options", "vLeft", 300);
  ASSERT_TRUE(ini.UpdateFile());
  Make();
  form->Show();
  RECT w;
  GetWindowRect(form->Handle(), &w);
  POINT client{0, 0};
  ClientToScreen(form->Handle(), &client);
  auto hit = [&](int x, int y) { return SendMessageW(form->Handle(), WM_NCHITTEST, 0, MakeXY(x, y)); };
  const int midX = (w.left + w.right) / 2, midY = (w.top + w.bottom) / 2;
  struct Case {
    int x, y;
    LRESULT expected;
  } cases[] = {
      {w.left, midY, HTCAPTION},                // left edge
      {w.right - 1, midY, HTCAPTION},           // right edge
      {midX, w.bottom - 1, HTCAPTION},          // bottom edge
      {w.right - 1, w.bottom - 1, HTCAPTION},   // corner
      {client.x + 5, 8, HTCAPTION},             // client, screen y below 9
      {client.x + 5, client.y + 40, HTCLIENT},  // client further down
  };
  for (const Case& c : cases) EXPECT_EQ(hit(c.x, c.y), c.expected) << c.x << "," << c.y;

  // Lower on the screen the client rule no longer applies: it looks at screen coordinates.
  SetWindowPos(form->Handle(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  client = {0, 0};
  ClientToScreen(form->Handle(), &client);
  EXPECT_EQ(hit(client.x + 5, client.y + 2), HTCLIENT);

  // The end of a move writes the position to disk.
  SendMessageW(form->Handle(), WM_EXITSIZEMOVE, 0, 0);
  EXPECT_EQ(Disk().ReadInteger("Options", "vTop", 0), 200);
  EXPECT_EQ(Disk().ReadInteger("Options", "vLeft", 0), 300);
  form->Hide();
}

TEST_F(GustletFormTest, CloseWritesTheFileAndLaterWritesAreSkipped) {
  Make();
  form->IniFile()->WriteString("Options", "Service", "C:\\x\\Brisa.exe");
  TCloseAction action = TCloseAction::caHide;
  form->FormClose(form.get(), action);
  EXPECT_EQ(form->IniFile(), nullptr);
  EXPECT_EQ(Disk().ReadString("Options", "Service", ""), "C:\\x\\Brisa.exe");
  SendMessageW(form->Handle(), WM_EXITSIZEMOVE, 0, 0);
  form->ToggleLayout();
  EXPECT_FALSE(Disk().ValueExists("Options", "vTop"));
  EXPECT_EQ(Disk().ReadInteger("Options", "vHeight", 0), 0);
}

TEST_F(GustletFormTest, SettingsFolderMissingShowsTheErrorAndSkipsTheRestOfCreation) {
  gadget::TPanelParams p = Params();
  p.SettingsPath = dir.File("missing\\Gustlet.ini");
  std::vector<std::string> reported;
  TExceptionEvent previous = Application().OnException;
  Application().OnException = [&](base::TObject*, const std::exception& e) { reported.push_back(e.what()); };
  Make(p);
  Application().OnException = previous;
  // The framework's error report; the resource path and the stored position are not applied.
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(form->ResourcePath(), "");
  EXPECT_FALSE(std::ifstream(p.SettingsPath).good());
}

TEST_F(GustletFormTest, FetchPaintsTheReplyAndTheCadenceFollows) {
  StandIn standIn(dir, {"record " + RecordFixture("clear.txt")});
  ASSERT_TRUE(standIn.Window());
  Make();
  form->UpdateData();
  EXPECT_EQ(form->WxService(), standIn.Window());
  EXPECT_EQ(form->Timer->Interval(), 360000u);
  EXPECT_EQ(form->Location->Caption(), "State College ...");
  EXPECT_EQ(form->Location->Hint(), "For State College, PA");
  EXPECT_EQ(form->Temp->Caption(), "72\xC2\xB0");
  EXPECT_EQ(form->Condition->Caption(), "Mostly Cloudy");
  EXPECT_EQ(form->Condition->Hint(), "");
  EXPECT_EQ(form->WindSpeed->Caption(), "Ca");
  EXPECT_TRUE(form->WindSpeed->Visible());
  EXPECT_EQ(form->ImageName(), "54.PNG");
  EXPECT_TRUE(ShowsPicture(form->iCondition));
  EXPECT_FALSE(ShowsPicture(form->iInfo));
  EXPECT_TRUE(ShowsPicture(form->iDirection));
  EXPECT_EQ(form->Day1->Caption(), "Today");
  EXPECT_EQ(form->Temp1->Caption(), "Hi: 80");
  EXPECT_EQ(form->Day2->Caption(), "Tonight");
  EXPECT_EQ(form->Temp2->Caption(), "Lo: 64");
  EXPECT_EQ(form->Day1->ClientColor2(), clBtnHighlight);
  EXPECT_EQ(form->Day2->ClientColor2(), cl3DDkShadow);
  EXPECT_TRUE(form->Temp2->DropShadow());
  EXPECT_EQ(form->Temp2->Font()->Color(), clBtnHighlight);
  EXPECT_EQ(form->Temp1->Font()->Color(), clBtnText);
  EXPECT_TRUE(ShowsPicture(form->iForecast1));
  EXPECT_TRUE(ShowsPicture(form->iForecast2));
  EXPECT_EQ(form->Status->Caption(), "Forecast");
  EXPECT_TRUE(boxes.Shown.empty());

  // The request: dwData 0, the gadget's window, two bytes that are really there.
  auto log = standIn.Log();
  ASSERT_EQ(gadgettest::CountPrefix(log, "copydata"), 1);
  char expected[128];
  std::snprintf(expected, sizeof(expected), "copydata dwData=0 wParam=%llx class=TGustletForm cbData=2 data=set",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(form->Handle())));
  EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end()) << log.size();
}

TEST_F(GustletFormTest, AlertLevelReplacesTheCompassUntilItGoesBackToZero) {
  StandIn standIn(dir, {"record " + RecordFixture("advisory.txt"), "record " + RecordFixture("clear.txt")});
  Make();
  form->UpdateData();
  EXPECT_TRUE(ShowsPicture(form->iInfo));  // "Watch"
  EXPECT_FALSE(form->WindSpeed->Visible());
  EXPECT_FALSE(ShowsPicture(form->iDirection));
  EXPECT_EQ(form->Condition->Caption(), "Chance of ...");
  EXPECT_EQ(form->Condition->Hint(), "Chance of Rain Showers");

  // Level 0 with the direction unchanged draws the compass again.
  standIn.Push(1);
  ASSERT_TRUE(PumpUntil([&] { return form->Condition->Caption() == "Mostly Cloudy"; }));
  EXPECT_FALSE(ShowsPicture(form->iInfo));
  EXPECT_TRUE(form->WindSpeed->Visible());
  ASSERT_TRUE(ShowsPicture(form->iDirection));
  // Direction 90: the "E" marker on the right, nothing at the top.
  auto* png = dynamic_cast<TPngImage*>(form->iDirection->Picture()->Graphic());
  ASSERT_NE(png, nullptr);
  const base::Bgra east = png->Data().pixels.At(38, 21);
  const base::Bgra north = png->Data().pixels.At(21, 3);
  EXPECT_GT(east.r, 150);
  EXPECT_LT(east.g, 100);
  EXPECT_LT(north.r - north.g, 40);
  EXPECT_EQ(form->WindDirection(), 90);
}

TEST_F(GustletFormTest, ACalmAfterAnAdvisoryIsTheBareCompassNotANorthWind) {
  StandIn standIn(dir, {"record " + RecordFixture("advisory.txt"), "record " + RecordFixture("calm.txt")});
  Make();
  form->UpdateData();
  ASSERT_TRUE(ShowsPicture(form->iInfo));
  ASSERT_FALSE(ShowsPicture(form->iDirection));
  // The warning ends and the wind is calm (direction 0): the compass comes back without a marker,
  // as it stood before the first wind.
  standIn.Push(1);
  ASSERT_TRUE(PumpUntil([&] { return form->Condition->Caption() == "Fair"; }));
  ASSERT_TRUE(ShowsPicture(form->iDirection));
  auto* png = dynamic_cast<TPngImage*>(form->iDirection->Picture()->Graphic());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->Data().pixels, form->WindImages->Png(0)->Data().pixels);
  const base::Bgra north = png->Data().pixels.At(21, 3);
  EXPECT_LT(north.r - north.g, 40);
}

TEST_F(GustletFormTest, OddValuesLeaveThePicturesAsSpecified) {
  StandIn standIn(dir, {"record " + RecordFixture("clear.txt"), "record " + RecordFixture("odd.txt")});
  Make();
  form->UpdateData();
  standIn.Push(1);
  ASSERT_TRUE(PumpUntil([&] { return form->Condition->Caption() == "Fair"; }));
  // Level 9 keeps the empty alert picture; -40 degrees clears the compass without a marker.
  EXPECT_FALSE(ShowsPicture(form->iInfo));
  EXPECT_FALSE(ShowsPicture(form->iDirection));
  EXPECT_EQ(form->WindDirection(), 90);
  EXPECT_EQ(form->Temp->Caption(), "N/A");
  EXPECT_EQ(form->WindSpeed->Caption(), "");
  EXPECT_EQ(form->Location->Caption(), "Erie  PA...");
  // One forecast: the first tile takes the whole width, the second goes.
  EXPECT_FALSE(form->Day2->Visible());
  EXPECT_EQ(form->Day1->Width(), 120);
  EXPECT_EQ(form->Day1->Caption(), "");
  EXPECT_EQ(form->Temp1->Caption(), "Forecast not");
}

TEST_F(GustletFormTest, ARecordWithoutReadingsLeavesNothingOfTheLastPlace) {
  // What the main program sends after a move to a place whose weather did not come: every text
  // empty. The placeholder comes back and the tiles empty, without a box.
  const std::string empty = dir.File("empty.txt");
  testsupport::WriteFileBytes(empty, "");
  StandIn standIn(dir, {"record " + RecordFixture("clear.txt"), "record " + empty});
  Make();
  std::string placeholder;
  form->iCondition->Picture()->Graphic()->SaveToStream(placeholder);
  form->UpdateData();
  ASSERT_EQ(form->Day1->Caption(), "Today");
  ASSERT_TRUE(ShowsPicture(form->iForecast2));
  standIn.Push(1);
  ASSERT_TRUE(PumpUntil([&] { return form->Temp->Caption() == "N/A"; }));
  EXPECT_TRUE(boxes.Shown.empty()) << boxes.Shown[0].Detail;
  EXPECT_EQ(form->Location->Caption(), "Not Available");
  EXPECT_EQ(form->ImageName(), "");
  std::string shown;
  ASSERT_TRUE(ShowsPicture(form->iCondition));
  form->iCondition->Picture()->Graphic()->SaveToStream(shown);
  EXPECT_TRUE(shown == placeholder) << "not the placeholder";
  for (TnLabel* day : {form->Day1, form->Day2}) EXPECT_EQ(day->Caption(), "") << day->Name();
  for (TgLabel* temp : {form->Temp1, form->Temp2}) EXPECT_EQ(temp->Caption(), "") << temp->Name();
  for (TImage* image : {form->iForecast1, form->iForecast2}) EXPECT_FALSE(ShowsPicture(image)) << image->Name();
}

TEST_F(GustletFormTest, OneForecastKeepsTheSecondTileOutOfSightAfterAFetch) {
  StandIn standIn(dir, {"record " + RecordFixture("odd.txt")});
  Make();
  form->UpdateData();
  // The first tile is widened and the second, with nothing to show, stays hidden (or, were it
  // shown, would line up after the first one outside the window).
  EXPECT_EQ(form->Day1->Width(), 120);
  EXPECT_TRUE(!form->Day2->Visible() || form->Day2->Left() >= form->ClientWidth());
  EXPECT_TRUE(form->Day1->Visible());
}

TEST_F(GustletFormTest, RepliesThatFailTheChecksChangeNothing) {
  StandIn standIn(dir, {"record " + RecordFixture("clear.txt")});
  Make();
  form->UpdateData();
  ASSERT_EQ(form->Condition->Caption(), "Mostly Cloudy");
  service::GadgetDataRecord other;
  other.SetText(f::ConditionText, "Hail");
  const HWND main = standIn.Window();
  struct Case {
    const char* what;
    HWND sender;
    DWORD size;
    bool nullData;
    ULONG_PTR command;
  } cases[] = {{"another window", form->Handle(), 1649, false, 1001},
               {"no window", nullptr, 1649, false, 1001},
               {"1648 bytes", main, 1648, false, 1001},
               {"no data", main, 1649, true, 1001},
               {"not a reply", main, 1649, false, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Reply(form.get(), c.sender, other, c.size, c.nullData, c.command), 0) << c.what;
    EXPECT_EQ(form->Condition->Caption(), "Mostly Cloudy") << c.what;
  }
  EXPECT_EQ(Reply(form.get(), main, other), 1);
  EXPECT_EQ(form->Condition->Caption(), "Hail");
}

TEST_F(GustletFormTest, LengthBytesAboveTheirCapacityAreClamped) {
  std::string record = dir.File("long.txt");
  testsupport::WriteFileBytes(record, "ConditionText=" + std::string(128, 'x') +
                                          "\nTemperatureText=" + std::string(48, 't') + "\nraw 511 255\nraw 266 255\n");
  StandIn standIn(dir, {"record " + record});
  Make();
  form->UpdateData();
  // 128 characters of the condition field (cut after the first blank past 7: none, so whole).
  EXPECT_EQ(form->Condition->Caption(), std::string(128, 'x'));
  EXPECT_EQ(form->Temp->Caption(), std::string(48, 't'));
}

TEST_F(GustletFormTest, HostileRepliesFromTheStandInAreIgnored) {
  for (const char* mode : {"reply other-window", "reply size 1648", "reply null"}) {
    StandIn standIn(dir, {"record " + RecordFixture("clear.txt"), mode});
    Make();
    form->UpdateData();
    EXPECT_EQ(form->Condition->Caption(), "") << mode;
    EXPECT_EQ(form->ImageName(), "") << mode;
    form.reset();
  }
}

TEST_F(GustletFormTest, HungMainProgramGivesNoBoxAndTheShortInterval) {
  StandIn standIn(dir, {"hang 1600"});
  Make();
  form->UpdateData();
  EXPECT_EQ(form->Timer->Interval(), 1499u);
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(GustletFormTest, FetchFailureAtTheLongIntervalShowsTheBox) {
  auto standIn = std::make_unique<StandIn>(dir, std::vector<std::string>{"record " + RecordFixture("clear.txt")});
  Make();
  form->UpdateData();
  ASSERT_EQ(form->Timer->Interval(), 360000u);
  // The main program goes while its setup dialog is open: the fetch goes to the window found
  // last, fails, and at the long interval says so.
  standIn.reset();
  StandIn dialog(dir, {"no-window", "dialog TWxSetupDlg"}, false);
  ASSERT_TRUE(PumpUntil([] { return FindWindowW(L"TWxSetupDlg", nullptr) != nullptr; }));
  form->UpdateData();
  EXPECT_EQ(form->Timer->Interval(), 360000u);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Caption, "Update Conditions");
  EXPECT_EQ(boxes.Shown[0].Message, "A Weather service error has occured.");
  EXPECT_EQ(boxes.Shown[0].Detail.rfind("Error Code: ", 0), 0u);
  EXPECT_NE(boxes.Shown[0].Detail.find(", Service did not respond."), std::string::npos);
  EXPECT_EQ(boxes.Shown[0].Icon, 64);
  EXPECT_EQ(boxes.Shown[0].Button2, "btnHidden");
}

TEST_F(GustletFormTest, WhenTheMainProgramEndsTheDisplaySaysSoAndWhatToStart) {
  auto standIn = std::make_unique<StandIn>(dir, std::vector<std::string>{"record " + RecordFixture("clear.txt")});
  Make();
  form->UpdateData();
  ASSERT_TRUE(form->Condition->Visible());
  ASSERT_EQ(form->Timer->Interval(), 360000u);
  // The main program ends: the next fetch is six minutes away, but the display has no source now.
  standIn.reset();
  ASSERT_TRUE(PumpUntil([&] { return form->ShowsNoService(); }));
  EXPECT_FALSE(form->Condition->Visible());
  EXPECT_EQ(form->Status->Caption(), "Start Brisa.");
  EXPECT_NE(form->Status->Hint().find("Start Brisa"), std::string::npos) << form->Status->Hint();
  // Nothing is started for it meanwhile, and no box is shown.
  EXPECT_EQ(form->Timer->Interval(), 360000u);
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(GustletFormTest, AMainProgramStartedAgainIsAskedAtOnceNotAtTheLongInterval) {
  // The gadget's cadence and the ActiveX panel's: both had a fetch and wait six minutes.
  for (const gadget::TPanelCadence cadence : {gadget::TPanelCadence::Gadget, gadget::TPanelCadence::Panel}) {
    SCOPED_TRACE(cadence == gadget::TPanelCadence::Gadget ? "gadget" : "panel");
    gadget::TPanelParams p = Params();
    p.Cadence = cadence;
    auto standIn = std::make_unique<StandIn>(dir, std::vector<std::string>{"record " + RecordFixture("clear.txt")});
    Make(p);
    form->TimerEvent(form->Timer);
    form->TimerEvent(form->Timer);
    ASSERT_TRUE(form->Condition->Visible());
    ASSERT_EQ(form->Timer->Interval(), 360000u);
    form->Timer->SetEnabled(true);
    standIn.reset();
    ASSERT_TRUE(PumpUntil([&] { return form->ShowsNoService(); }));
    // The user starts the main program again: "Start Brisa." gives way to its weather. Its window
    // is there before it handles messages, as a program still starting has it: no fetch times
    // out on it (which would say so in a box and wait six minutes).
    standIn =
        std::make_unique<StandIn>(dir, std::vector<std::string>{"busy 2500", "record " + RecordFixture("clear.txt")});
    ASSERT_TRUE(standIn->Window());
    EXPECT_TRUE(PumpUntil([&] { return !form->ShowsNoService(); }, 10000));
    EXPECT_EQ(form->WxService(), standIn->Window());
    EXPECT_TRUE(form->Condition->Visible());
    EXPECT_EQ(form->Status->Caption(), "Forecast");
    EXPECT_EQ(form->Timer->Interval(), 360000u);
    form.reset();
    standIn.reset();
  }
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(GustletFormTest, MissingMainProgramThatCannotBeStartedShowsTheBoxOnceAndRetriesLater) {
  base::FixedClock clock(base::EncodeDateTime(2026, 5, 1, 8, 0, 0, 0), 0);
  base::ScopedClock scoped(clock);
  Make();
  form->TimerEvent(form->Timer);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Caption, "Load Service");
  EXPECT_EQ(boxes.Shown[0].Detail, "The Service was not found. Brisa must be running to use this application.");
  EXPECT_EQ(boxes.Shown[0].Icon, 48);
  EXPECT_EQ(form->Status->Caption(), "Start Brisa.");
  EXPECT_FALSE(form->Condition->Visible());
  EXPECT_FALSE(form->btnSize->Visible());
  // The ticks after it only look for the main window.
  EXPECT_EQ(form->Timer->Interval(), 1499u);
  EXPECT_FALSE(form->IniFile()->ValueExists("Options", "Service"));

  // The user dismissed the box: the ticks that follow neither start anything nor ask again.
  for (int tick = 0; tick < 5; ++tick) {
    clock.SetNowUtc(base::IncSecond(clock.NowUtc(), 2));
    form->TimerEvent(form->Timer);
  }
  EXPECT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(form->Status->Caption(), "Start Brisa.");
  // At the long interval it tries again, and says so again.
  clock.SetNowUtc(base::EncodeDateTime(2026, 5, 1, 8, 6, 1, 0));
  form->TimerEvent(form->Timer);
  EXPECT_EQ(boxes.Shown.size(), 2u);
  form->TimerEvent(form->Timer);
  EXPECT_EQ(boxes.Shown.size(), 2u);

  // A new path in the settings file is tried at the next tick.
  const std::string script = gadgettest::WriteScript(dir, "launched", {"no-window", "lifetime 4000"});
  SetEnvironmentVariableW(L"BRISA_STAND_IN_SCRIPT", win::Wide(script).c_str());
  base::TMemIniFile disk(dir.File("Gustlet.ini"));
  disk.WriteString("Options", "Service", gadgettest::StandInExe());
  ASSERT_TRUE(disk.UpdateFile());
  form->TimerEvent(form->Timer);
  EXPECT_EQ(boxes.Shown.size(), 2u);
  EXPECT_TRUE(form->WxServiceLoaded());
  EXPECT_TRUE(PumpUntil([&] { return !gadgettest::ReadLog(dir.File("launched.log")).empty(); }));
  EXPECT_EQ(gadgettest::CountPrefix(gadgettest::ReadLog(dir.File("launched.log")), "start"), 1);
  SetEnvironmentVariableW(L"BRISA_STAND_IN_SCRIPT", nullptr);
  gadgettest::EndStandIns();
}

TEST_F(GustletFormTest, LiveDataReplacesNoServiceInEitherLayout) {
  for (bool compact : {false, true}) {
    SCOPED_TRACE(compact ? "compact" : "expanded");
    Make();
    if (compact) MouseUp(form->btnSize, 2, 2);
    form->UpdateData();  // no main program: "Start Brisa."
    ASSERT_EQ(form->Status->Caption(), "Start Brisa.");
    boxes.Shown.clear();
    {
      StandIn standIn(dir, {"record " + RecordFixture("clear.txt")});
      form->UpdateData();
    }
    EXPECT_TRUE(form->Condition->Visible());
    EXPECT_TRUE(form->btnSize->Visible());
    EXPECT_EQ(form->Day1->Visible(), !compact);
    EXPECT_EQ(form->Status->Caption(), compact ? form->Location->Caption() : std::string("Forecast"));
    EXPECT_NE(form->Status->Caption(), "Start Brisa.");
    form.reset();
  }
}

TEST_F(GustletFormTest, ALocationInTheSystemsCodePageArrivesWhole) {
  // Brisa and the gadget on a system whose ANSI code page is Central European (1250).
  const win::TCodePageCodec centralEuropean(1250);
  base::TAnsiCodecScope codec(centralEuropean);
  const std::string record = dir.File("lodz.txt");
  testsupport::WriteFileBytes(record,
                              "LocationText=For \xC5\x81\xC3\xB3"
                              "d\xC5\xBA\nConditionText=Fair\n");
  StandIn standIn(dir, {"codepage 1250", "record " + record});
  Make();
  form->UpdateData();
  // The prefix word goes (the text is cut, so the whole received text becomes the hint).
  EXPECT_EQ(form->Location->Caption(),
            "\xC5\x81\xC3\xB3"
            "d\xC5\xBA...");
  EXPECT_EQ(form->Location->Hint(),
            "For \xC5\x81\xC3\xB3"
            "d\xC5\xBA");
}

TEST_F(GustletFormTest, MissingMainProgramIsStartedOnceAndItsPathKept) {
  const std::string script = gadgettest::WriteScript(dir, "launched", {"no-window", "lifetime 4000"});
  SetEnvironmentVariableW(L"BRISA_STAND_IN_SCRIPT", win::Wide(script).c_str());
  gadget::TPanelParams p = Params();
  p.DefaultServicePath = gadgettest::StandInExe();
  Make(p);
  form->UpdateData();
  // Started: the fetch fails at once without a box, and the next tick comes after 1.5 s.
  EXPECT_EQ(form->Timer->Interval(), 1499u);
  EXPECT_TRUE(boxes.Shown.empty());
  EXPECT_EQ(form->IniFile()->ReadString("Options", "Service", ""), gadgettest::StandInExe());
  EXPECT_FALSE(Disk().ValueExists("Options", "Service"));  // written at the next flush
  // Still no window while the program it started runs: no second start.
  form->UpdateData();
  EXPECT_EQ(form->Status->Caption(), "Start Brisa.");
  PumpUntil([&] { return !gadgettest::ReadLog(dir.File("launched.log")).empty(); });
  PumpUntil([] { return false; }, 300);
  EXPECT_EQ(gadgettest::CountPrefix(gadgettest::ReadLog(dir.File("launched.log")), "start"), 1);
  SetEnvironmentVariableW(L"BRISA_STAND_IN_SCRIPT", nullptr);
  gadgettest::EndStandIns();
}

TEST_F(GustletFormTest, SetupDialogOfTheMainProgramStopsDiscoveryAndLaunch) {
  StandIn standIn(dir, {"no-window", "dialog TWxSetupDlg"}, false);
  ASSERT_TRUE(PumpUntil([] { return FindWindowW(L"TWxSetupDlg", nullptr) != nullptr; }));
  Make();
  form->UpdateData();
  EXPECT_TRUE(boxes.Shown.empty());  // no launch was tried
  EXPECT_EQ(form->Status->Caption(), "Start Brisa.");
  EXPECT_EQ(form->Timer->Interval(), 500u);
}

TEST_F(GustletFormTest, ResourceLibraryIsLoadedAsDataOnly) {
  // The hostile library runs code when loaded as a program library (shown here), never when
  // the panel reads pictures from it.
  const std::string hostile = testsupport::BuildPath("tests/gadget/Hostile.dll");
  const std::string marker = hostile + ".ran";
  DeleteFileW(win::Wide(marker).c_str());
  std::string record = dir.File("hostile.txt");
  testsupport::WriteFileBytes(record, "IconName=33.PNG\nResourcePath=" + hostile + "\n");
  StandIn standIn(dir, {"record " + record});
  Make();
  const TGraphic* placeholder = form->iCondition->Picture()->Graphic();
  form->UpdateData();
  EXPECT_EQ(form->ResourcePath(), hostile);
  EXPECT_EQ(form->ImageName(), "33.PNG");
  EXPECT_NE(form->iCondition->Picture()->Graphic(), placeholder);  // read from the library
  EXPECT_TRUE(ShowsPicture(form->iCondition));
  EXPECT_FALSE(std::ifstream(marker).good());
  HMODULE armed = LoadLibraryW(win::Wide(hostile).c_str());
  ASSERT_NE(armed, nullptr);
  FreeLibrary(armed);
  EXPECT_TRUE(std::ifstream(marker).good());
  DeleteFileW(win::Wide(marker).c_str());
}

TEST_F(GustletFormTest, ResourceErrors) {
  struct Case {
    const char* what;
    std::string iconName;
    std::string resourcePath;
    size_t boxes;
  } cases[] = {{"a name the library lacks", "99.PNG", "", 1},
               {"a library that is not there", "54.PNG", "C:\\nowhere\\Services.dll", 0}};
  for (const Case& c : cases) {
    std::string record = dir.File("r.txt");
    testsupport::WriteFileBytes(record, "IconName=" + c.iconName + "\nResourcePath=" + c.resourcePath + "\n");
    StandIn standIn(dir, {"record " + record});
    Make();
    const TGraphic* before = form->iCondition->Picture()->Graphic();
    ASSERT_TRUE(ShowsPicture(form->iCondition));  // the placeholder
    boxes.Shown.clear();
    form->UpdateData();
    ASSERT_EQ(boxes.Shown.size(), c.boxes) << c.what;
    if (c.boxes) {
      EXPECT_EQ(boxes.Shown[0].Caption, "Load Resource Image");
      EXPECT_EQ(boxes.Shown[0].Message, "An Error Occured loading a resource.");
      EXPECT_EQ(boxes.Shown[0].Icon, 16);
    }
    EXPECT_EQ(form->iCondition->Picture()->Graphic(), before) << c.what;
    form.reset();
  }
}

TEST_F(GustletFormTest, RecordArrivingDuringAnOpenBoxIsPaintedAfterIt) {
  std::string broken = dir.File("broken.txt");
  testsupport::WriteFileBytes(broken, "ConditionText=First\nIconName=99.PNG\n");
  StandIn standIn(dir, {"record " + broken});
  Make();
  service::GadgetDataRecord second;
  second.SetText(f::ConditionText, "Second");
  second.SetText(f::IconName, "99.PNG");
  std::vector<std::string> seen;
  LRESULT accepted = 0;
  base::TMsgSinkScope sink([&](const base::TMsgRequest&) {
    // The main program pushes while the "Load Resource Image" box is open.
    if (seen.empty()) accepted = Reply(form.get(), standIn.Window(), second);
    seen.push_back(form->Condition->Caption());
    return base::TMsgAnswer{};
  });
  form->UpdateData();
  EXPECT_EQ(accepted, 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "First");  // not painted inside the first paint
  EXPECT_EQ(form->Condition->Caption(), "Second");
}

TEST_F(GustletFormTest, CompactLayoutShowsTheLocationInTheStatusAndNoSecondTile) {
  base::TMemIniFile ini(dir.File("Gustlet.ini"));
  ini.WriteInteger("Options", "vHeight", 87);
  ASSERT_TRUE(ini.UpdateFile());
  StandIn standIn(dir, {"record " + RecordFixture("night.txt")});
  Make();
  form->UpdateData();
  EXPECT_EQ(form->Status->Caption(), "...");
  EXPECT_EQ(form->Status->Hint(), "For Llanfairpwllgwyngyll Wales");
  EXPECT_FALSE(form->Day1->Visible());
  EXPECT_FALSE(form->Day2->Visible());
}
