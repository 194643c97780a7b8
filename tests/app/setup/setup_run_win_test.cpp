// One run of the setup dialog from the main window: a run that ends by an exception leaves the
// window as a closed dialog does.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/common/progress_window_win.h"
#include "app/setup/setup_run_win.h"
#include "controls/progress_dlg.h"
#include "tests/app/wx_form/brisa_user_win.h"
#include "win/timer.h"

namespace {

using namespace brisauser;

// No dialog is left open for the window (the next click opens one), the refresh timers run again,
// and a middle-sized download shows no progress dialog, as it only does while the dialog is open.
TEST_F(BrisaUser, ASetupRunEndedByAnExceptionLeavesTheWindowAsAClosedDialogDoes) {
  StartShown();
  int runs = 0;
  app::TSetupRun::SetupRunner = [&](TWxSetupDlg&) -> TModalResult {
    ++runs;
    throw std::runtime_error("the dialog failed");
  };
  EXPECT_THROW(main->ShowSetup(1), std::runtime_error);
  EXPECT_EQ(main->SetupDialog(), nullptr);
  EXPECT_TRUE(main->CurrentTimer->Enabled());
  EXPECT_TRUE(main->ForecastTimer->Enabled());

  SendMessageW(main->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  main->ProgressBegin(nullptr, base::TWorkMode::wmRead, 100000);
  EXPECT_FALSE(app::ProgressDialog()->Visible()) << "the dialog's smaller threshold stayed";
  main->ProgressEnd(nullptr, base::TWorkMode::wmRead);

  app::TSetupRun::SetupRunner = [&](TWxSetupDlg&) {
    ++runs;
    return mrCancel;
  };
  main->ShowSetup(1);
  EXPECT_EQ(runs, 2) << "the setup dialog opens again";
}

}  // namespace
