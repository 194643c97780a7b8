// The gadget window with records of the stand-in main window, saved as screenshots for a person
// to look at: expanded with an advisory, expanded with a night tile and a long location, compact,
// and a place name in Cyrillic in both layouts.
#include <cstdio>
#include <string>

#include "base/codepage.h"
#include "controls/n_label.h"
#include "gadget/gustlet_form_win.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/gadget/stand_in_process.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "win/ansi_codec.h"
#include "win/timer.h"
#include "tests/support/ran_to_the_end.h"

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "gadget";
  testsupport::ScratchDir dir;
  testsupport::TMsgRecorder boxes;
  gadgettest::StandIn standIn(
      dir, {"record " + gadgettest::RecordFixture("advisory.txt"), "record " + gadgettest::RecordFixture("night.txt")});
  if (!standIn.Window()) {
    std::printf("the stand-in main window did not start\n");
    return 1;
  }
  gadget::TPanelParams params;
  params.SettingsPath = dir.File("Gustlet.ini");
  params.ResourcePath = testsupport::BuildPath("tests/gadget/Services.dll");
  auto form = base::MakeUnowned<TGustletForm>(params);
  form->Loaded();
  form->Timer->SetEnabled(false);
  form->SetLeft(200);
  form->SetTop(100);
  form->Show();
  form->UpdateData();
  showcase::Pump(400);
  bool ok = showcase::SaveWindow(form->Handle(), out + "_expanded_advisory.png");

  standIn.Push(1);
  gadgettest::PumpUntil([&] { return form->Condition->Caption() == "Light Rain ..."; });
  showcase::Pump(400);
  ok = showcase::SaveWindow(form->Handle(), out + "_expanded_night.png") && ok;

  form->ToggleLayout();
  showcase::Pump(400);
  ok = showcase::SaveWindow(form->Handle(), out + "_compact.png") && ok;
  form->Hide();
  form.reset();
  gadgettest::EndStandIns();

  // A place name in Cyrillic on a system whose ANSI code page is Cyrillic (1251), where the main
  // program writes the record in that code page and the gadget reads it in the same.
  const win::TCodePageCodec cyrillic(1251);
  base::TAnsiCodecScope codec(cyrillic);
  gadgettest::StandIn moscow(dir, {"codepage 1251", "record " + gadgettest::RecordFixture("moscow.txt")});
  if (!moscow.Window()) {
    std::printf("the stand-in main window did not start\n");
    return 1;
  }
  // Its own settings file: the first gadget left its compact height in the other one.
  params.SettingsPath = dir.File("GustletCyrillic.ini");
  form = base::MakeUnowned<TGustletForm>(params);
  form->Loaded();
  form->Timer->SetEnabled(false);
  form->SetLeft(200);
  form->SetTop(100);
  form->Show();
  form->UpdateData();
  showcase::Pump(400);
  ok = showcase::SaveWindow(form->Handle(), out + "_cyrillic.png") && ok;
  form->ToggleLayout();
  showcase::Pump(400);
  ok = showcase::SaveWindow(form->Handle(), out + "_cyrillic_compact.png") && ok;
  form->Hide();
  const int status = ok && boxes.Shown.empty() ? 0 : 1;
  testsupport::RanToTheEnd();
  return status;
}
