// The pages' pointer input: the history button, the glow of hovered captions and the mouse wheel,
// which goes to the tile box, the zoomed picture or the advisory text of the page shown.
#include "app/current/current_page.h"
#include "app/advisories/advisory_page_win.h"
#include "app/current/current_page_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/imagery/imagery_page_win.h"
#include "base/flag_scope.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "controls/n_scroll_box.h"
#include "controls/nz_image.h"
#include "win/graphics/font.h"
#include "win/memo.h"

namespace {

app::TCaptionLook LookOf(const TgLabel& Label) {
  return {Label.CaptionGlow(), Label.ShadowColor(), Label.Font()->Style().Contains(TFontStyle::fsBold)};
}

void ApplyLook(TgLabel& Label, const app::TCaptionLook& Look) {
  Label.SetShadowColor(Look.Shadow);
  Label.SetCaptionGlow(Look.Glow);
  TFontStyles style = Label.Font()->Style();
  if (Look.Bold)
    style.Include(TFontStyle::fsBold);
  else
    style.Exclude(TFontStyle::fsBold);
  if (!(style == Label.Font()->Style())) Label.Font()->SetStyle(style);
}

}  // namespace

void TWxForm::HookPageInput() {
  if (iBtnHistory) iBtnHistory->OnClick = [this](TObject*) { ShowHistory(); };
  // The header captions are made with an aqua glow colour, shown once hovered.
  for (TgLabel* l : {glService, glLocation})
    if (l) l->SetShadowColor(clAqua);
  for (TgLabel* l : {FCurrent->glForecast, FCurrent->Scale, FAdvisories->glAlertLink, glService, glLocation}) {
    if (!l) continue;
    l->OnMouseEnter = [l](TObject*) { ApplyLook(*l, app::CaptionHoverEnter(LookOf(*l), l->Angle())); };
    l->OnMouseLeave = [l](TObject*) { ApplyLook(*l, app::CaptionHoverLeave(LookOf(*l), l->Angle())); };
  }
  OnMouseWheel = [this](TObject*, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled) {
    FormMouseWheel(Shift, WheelDelta, MousePos, Handled);
  };
}

void TWxForm::FormMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled) {
  if (FWheeling || FClosing || WheelDelta == 0) return;
  // A wheel message handed to a page's control comes back here when the control passes it up.
  base::TFlagScope wheeling(FWheeling);
  if (Current && Current->Visible()) {
    FCurrent->ScrollTiles(WheelDelta);
    Handled = true;
  } else if (Imagery && Imagery->Visible() && FImageryPage->FWxImage) {
    Handled = FImageryPage->FWxImage->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<short>(WheelDelta)),
                                              MAKELPARAM(MousePos.X, MousePos.Y)) != 0;
  } else if (Advisory && Advisory->Visible() && FAdvisories->mAdvisory->HandleAllocated()) {
    // Three lines a notch, as the system scrolls a text.
    const int lines = -WheelDelta * 3 / WHEEL_DELTA;
    FAdvisories->mAdvisory->Perform(EM_LINESCROLL, 0, lines != 0 ? lines : (WheelDelta < 0 ? 1 : -1));
    Handled = true;
  }
}
