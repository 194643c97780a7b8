#pragma once
// Brisa's program block: the seams the libraries leave to the program, the application
// identifier and its atom, the start-up checks, the splash, the lookup tables and the main
// window, then the message loop.
#include <memory>

#include "service/data_module.h"
#include "win/global_atom.h"

class TWxForm;
class TSplashForm;
class TImgOptionForm;

namespace app {

// Transport, pictures, message box, event sounds, profile sub-folder, number and time formats
// from the user's locale, language files.
void InstallProgramSeams();

struct TProgram {
  win::TGlobalAtom Atom;
  std::unique_ptr<TData> Data;
  TWxForm* Main = nullptr;
  TImgOptionForm* ImgOptions = nullptr;
  ~TProgram();
};

// Steps 3 and 4 (start-up checks, splash, tables, main window, progress dialog, image options
// form) without the message loop: false when the program must not start.
bool StartProgram(TProgram& Program, bool ShowSplash = true);
// The whole block; the process's exit code.
int RunProgram();

}  // namespace app
