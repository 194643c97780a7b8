#pragma once
// The program's one download progress dialog: created at start-up after the main window (or by
// the first download that needs it) and freed when the program ends.
class TProgressDlg;

namespace app {

// The dialog, or null before it was made.
TProgressDlg* ProgressDialog();
// The dialog, made now when there is none yet.
TProgressDlg* EnsureProgressDialog();
void FreeProgressDialog();

}  // namespace app
