#include "app/common/progress_window_win.h"

#include <memory>

#include "controls/progress_dlg.h"

namespace app {

namespace {

std::unique_ptr<TProgressDlg>& Holder() {
  static std::unique_ptr<TProgressDlg> dialog;
  return dialog;
}

}  // namespace

TProgressDlg* ProgressDialog() { return Holder().get(); }

TProgressDlg* EnsureProgressDialog() {
  if (!Holder()) {
    Holder() = base::MakeUnowned<TProgressDlg>();
    Holder()->Loaded();
  }
  return Holder().get();
}

void FreeProgressDialog() {
  // Out of the holder first: a download that ends while the dialog goes finds none.
  std::unique_ptr<TProgressDlg> dialog = std::move(Holder());
  if (dialog) dialog->Hide();
}

}  // namespace app
