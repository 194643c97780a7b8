#pragma once
// Creates a control owned by Owner, named and placed on Parent, as the program's forms lay
// themselves out in code.
#include <string>

#include "base/component.h"
#include "win/win_control.h"

// A null Name leaves the control unnamed: the language files translate controls by name, so an
// unnamed one keeps the text it is given. A non-empty Caption is set before the control goes on
// its parent.
template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int W, int H,
         const std::string& Caption = {}) {
  auto* c = base::MakeOwned<T>(Owner);
  if (Name) c->SetName(Name);
  c->SetBounds(X, Y, W, H);
  if (!Caption.empty()) c->SetText(Caption);
  c->SetParent(Parent);
  return c;
}
