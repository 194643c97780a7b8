// Brisa.exe: the program block.
#include "app/program/program_win.h"
#include "win/win32.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return app::RunProgram(); }
