#pragma once
// Brisa's program block started in the test's own process on a seeded program folder and profile
// (the fixture server's recorded weather), its message boxes recorded; it ends with the object.
#include "app/program/program_win.h"
#include "app/wx_form/wx_form_win.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/seeded_program_win.h"

namespace testsupport {

struct TStartedProgram {
  SeededFolders Folders;
  TMsgRecorder Boxes;
  app::TProgram Program;

  // Starts the program and waits for its first current conditions; false when either failed.
  bool Start() {
    app::InstallProgramSeams();
    return app::StartProgram(Program, false) && PumpUntil([&] { return Program.Main->CurrentDisplays() > 0; });
  }
  TWxForm* Main() const { return Program.Main; }
};

}  // namespace testsupport
