#pragma once
// The system's printer dialog as a component: Execute opens it on the printer Printer() uses and,
// when the user confirms, makes the chosen printer the one Printer() uses. Without any printer it
// answers false without showing anything.
#include "base/component.h"

class TPrintDialog : public base::TComponent {
public:
  explicit TPrintDialog(base::TComponent* AOwner) : base::TComponent(AOwner) {}
  bool Execute();
};
