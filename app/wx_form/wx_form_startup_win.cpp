// The end of the main window's start-up. Construction fills the window from the settings but does
// not wait on the network: the provider's host probe, the imagery component (which probes its
// hosts as it is made) and the first refresh run here, from the window's queue, once the window
// has been drawn. A probe pumps messages while it waits, and anything queued by then (the
// splash's animation among it) would otherwise run before the window's first paint.
#include "app/wx_form/wx_form_guards_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/imagery/imagery_page_win.h"
#include "app/common/page_navigator_win.h"
#include "base/ini_file.h"
#include "service/wx_service.h"
#include "win/application.h"

void TWxForm::SetStartupWork(std::function<void()> Work) {
  if (FStartupPending)
    FStartupWork = std::move(Work);
  else if (Work)
    Work();
}

void TWxForm::FinishStartup(bool FirstRefresh) {
  if (!FStartupPending) return;
  FStartupPending = false;
  if (FClosing || Application().Terminated()) return;
  if (HandleAllocated() && IsWindowVisible(Handle()))
    RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  if (std::function<void()> work = std::move(FStartupWork)) {
    try {
      work();
    } catch (...) {
      Application().HandleException(this);
    }
  }
  if (FClosing || Application().Terminated()) return;
  if (FStartupImagery) {
    FStartupImagery = false;
    // The imagery's probes pump messages, and the window is on screen now: a close arriving
    // meanwhile frees the provider (which the imagery reads) only once this call is done with it.
    TServiceCall call(*this);
    FImageryPage->SetupImagery();
    // Behind another page the set is chosen and fetched, but its pictures are made only when the
    // imagery page is shown.
    if (FPages->ShownPage() != app::TPage::Imagery) FImageryPage->ReleaseImageryPictures();
    if (!FClosing && FService && FSettings) {
      FImageryPage->SelectImagery(FSettings->ReadInteger(FService->GetSectionName(), "Radar", 0));
      FImageryPage->PositionImageSet();
    }
    if (FClosing) FImageryPage->FreeImagery();
  }
  if (FClosing || Application().Terminated()) return;
  if (FirstRefresh) {
    // The refresh probes the provider's host before it downloads.
    RefreshCurrent();
    RefreshForecast();
  } else if (FService) {
    TServiceCall call(*this);
    FService->CheckOnline();
  }
}
