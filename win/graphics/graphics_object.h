#pragma once
// The common base of fonts, pens and brushes: a persistent description that creates its GDI
// handle on first use and announces every change. A canvas that has the handle selected is told
// first, so it can let go of the handle before the old one is deleted.
#include <functional>

#include "base/component.h"
#include "base/events.h"

class TCanvas;

class TGraphicsObject : public base::TPersistent {
public:
  base::TNotifyEvent OnChange;

protected:
  void Changed();

private:
  friend class TCanvas;
  std::function<void()> FCanvasHook;  // set by the owning canvas
};
