#pragma once
// A plain container window for a group of controls, with no painting of its own (the dialogs'
// button strips and option groups; a frame only where bevels are set).
#include "win/win_control.h"

class TPlainPanel : public TWinControl {
public:
  explicit TPlainPanel(TComponent* AOwner) : TWinControl(AOwner) {
    ControlStyle() = TControlStyle{TControlStyleFlag::csAcceptsControls};
  }
};
