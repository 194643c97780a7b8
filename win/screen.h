#pragma once
// The screen as the forms and hints see it: its size, the work area, and the system's hint font.
#include <memory>

#include "base/graphics/types.h"

class TFont;

class TScreen {
public:
  TScreen();
  ~TScreen();
  int Width() const;
  int Height() const;
  // The desktop without the task bar.
  TRect WorkAreaRect() const;
  int WorkAreaWidth() const { return WorkAreaRect().Width(); }
  // The monitor that holds the point (or the nearest one), and its work area: a window shown at
  // a point stays on the screen the user looks at, not on the primary one.
  TRect MonitorRectAt(TPoint P) const;
  TRect MonitorWorkAreaAt(TPoint P) const;
  int WorkAreaHeight() const { return WorkAreaRect().Height(); }
  // Whether the user lets tooltips slide in, and fade in rather than slide (the system settings).
  bool ToolTipAnimation() const;
  bool ToolTipFade() const;
  // The font of tooltips (the system's status font).
  TFont* HintFont() const { return FHintFont.get(); }

private:
  std::unique_ptr<TFont> FHintFont;
};

TScreen& Screen();
