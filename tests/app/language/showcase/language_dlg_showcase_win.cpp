// Shows the language dialog in English and after a click on the German and French rows, and saves
// what the screen shows of each as <prefix>_enu.png, <prefix>_deu.png, <prefix>_fra.png.
#include <string>

#include "app/language/language_dlg_win.h"
#include "controls/n_list_box.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/control_driver.h"
#include "win/application.h"

int main(int argc, char** argv) {
  const std::string prefix = argc > 1 ? argv[1] : "language_dlg";
  Application().Initialize();
  auto dlg = base::MakeUnowned<TLanguageDlg>();
  dlg->Show();
  showcase::Pump(300);
  bool ok = showcase::SaveWindow(dlg->Handle(), prefix + "_enu.png");
  const struct {
    int row;
    const char* name;
  } shots[] = {{0, "_deu.png"}, {3, "_fra.png"}};
  for (const auto& s : shots) {
    MouseClick(dlg->Languages, 60, s.row * 20 + 10);
    showcase::Pump(300);
    ok = showcase::SaveWindow(dlg->Handle(), prefix + s.name) && ok;
  }
  return ok ? 0 : 1;
}
