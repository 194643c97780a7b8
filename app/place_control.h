#pragma once
// Creates a control owned by Owner, named and placed on Parent, as the program's forms lay
// themselves out in code.
#include "base/component.h"
#include "win/win_control.h"

template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int W, int H) {
  auto* c = base::MakeOwned<T>(Owner);
  c->SetName(Name);
  c->SetBounds(X, Y, W, H);
  c->SetParent(Parent);
  return c;
}
