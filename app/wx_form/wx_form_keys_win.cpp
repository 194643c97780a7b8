// The main window's keyboard: its picture buttons take no focus of their own, so the window keeps
// one ring of stops (the header's buttons, the shown page's own controls, the page tabs and the
// utility bar) and hands Tab, the arrows, Enter and Space on along it (rules in app/wx_form/key_ring.h).
// The picture button (or a page's drawn check box) that has the keyboard shows a dotted frame
// while the window has the focus.
#include <vector>

#include "app/wx_form/key_ring.h"
#include "app/wx_form/wx_form_win.h"
#include "app/common/page_navigator_win.h"
#include "controls/image_label.h"
#include "controls/n_control.h"

namespace {

app::TRingKey RingKeyOf(WPARAM Key) {
  switch (Key) {
    case VK_TAB: return app::TRingKey::Tab;
    case VK_LEFT: return app::TRingKey::Left;
    case VK_RIGHT: return app::TRingKey::Right;
    case VK_UP: return app::TRingKey::Up;
    case VK_DOWN: return app::TRingKey::Down;
    case VK_RETURN: return app::TRingKey::Enter;
    case VK_SPACE: return app::TRingKey::Space;
    default: return app::TRingKey::Other;
  }
}

// The controls below Parent that take the focus by Tab (windowed ones) or the keyboard (drawn
// ones the keys press), in the order of the children.
void AddPageStops(TWinControl* Parent, std::vector<TControl*>& Stops) {
  if (!Parent) return;
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(Parent->Controls(i));
    if (!child) {
      if (Parent->Controls(i)->KeyStop()) Stops.push_back(Parent->Controls(i));
      continue;
    }
    if (child->TabStop())
      Stops.push_back(child);
    else
      AddPageStops(child, Stops);
  }
}

bool Usable(TControl* Stop) {
  if (!Stop || !Stop->Showing() || !Stop->Enabled()) return false;
  if (auto* windowed = dynamic_cast<TWinControl*>(Stop)) return windowed->CanFocus();
  // A picture that does nothing when clicked is no stop.
  return Stop->KeyStop();
}

}  // namespace

std::vector<TControl*> TWxForm::KeyStops() const {
  std::vector<TControl*> stops{iBtnSetup, iBtnHelp};
  const app::TPage shown = FPages->ShownPage();
  AddPageStops(shown == app::TPage::Imagery    ? static_cast<TWinControl*>(Imagery)
               : shown == app::TPage::Advisory ? static_cast<TWinControl*>(Advisory)
                                               : static_cast<TWinControl*>(Current),
               stops);
  for (TControl* c :
       std::initializer_list<TControl*>{CurrentTab, ImageryTab, AdvisoryTab, iBtnRefresh, iBtnHistory, iBtnNext,
                                        iBtnService, iBtnWxView, iBtnPrint, iBtnAbout, iLanguage})
    stops.push_back(c);
  return stops;
}

void TWxForm::GiveKeyboard(TControl* Stop) {
  TControl* button = dynamic_cast<TWinControl*>(Stop) ? nullptr : Stop;
  if (FKeyButton && FKeyButton != button) FKeyButton->SetKeyFocus(false);
  FKeyButton = button;
  if (button) {
    // The window itself holds the focus for its picture button.
    if (HandleAllocated() && GetFocus() != Handle()) ::SetFocus(Handle());
    button->SetKeyFocus(true);
  } else if (auto* windowed = dynamic_cast<TWinControl*>(Stop)) {
    windowed->SetFocus();
  }
}

bool TWxForm::RingKey(WPARAM Key, bool Shift) {
  if (FClosing || !HandleAllocated()) return false;
  const HWND focus = GetFocus();
  const bool onButton = FKeyButton && focus == Handle();
  const app::TRingMove move = app::RingMoveOf(RingKeyOf(Key), Shift, onButton);
  if (move == app::TRingMove::None) return false;
  if (move == app::TRingMove::Press) {
    TControl* button = FKeyButton;
    if (!Usable(button)) return true;
    // The press may open a modal dialog or free what the ring holds: nothing is used after it.
    button->PressKey();
    return true;
  }
  const std::vector<TControl*> stops = KeyStops();
  int current = -1;
  for (size_t i = 0; i < stops.size() && current < 0; ++i) {
    TControl* stop = stops[i];
    if (!stop) continue;
    if (onButton && stop == FKeyButton) current = static_cast<int>(i);
    auto* windowed = dynamic_cast<TWinControl*>(stop);
    if (!onButton && windowed && windowed->HandleAllocated() &&
        (focus == windowed->Handle() || IsChild(windowed->Handle(), focus)))
      current = static_cast<int>(i);
  }
  // A control of the page outside the ring (or none) with the focus: Tab starts at the ring's
  // start, as it does from the window itself.
  const int next = app::NextRingStop(current, static_cast<int>(stops.size()), move == app::TRingMove::Next,
                                     [&](int i) { return Usable(stops[static_cast<size_t>(i)]); });
  if (next < 0) return false;
  GiveKeyboard(stops[static_cast<size_t>(next)]);
  return true;
}
