/*
 * Reads screen sizes, work areas and tooltip settings from the system on each call; only the hint
 * font is read once, when Screen() first builds its single instance.
 */
#include "win/screen.h"

#include "win/graphics/font.h"
#include "win/wide.h"
#include "win/win32.h"

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

TScreen::TScreen() : FHintFont(std::make_unique<TFont>()) {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(ncm);
  // When the metrics cannot be read the font keeps its defaults; the colour is set either way.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
    FHintFont->SetName(win::Utf8(ncm.lfStatusFont.lfFaceName));
    FHintFont->SetHeight(ncm.lfStatusFont.lfHeight);
  }
  FHintFont->SetColor(clInfoText);
}

TScreen::~TScreen() = default;

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

TRect TScreen::WorkAreaRect() const {
  // Starts as the whole screen, so a failed work area query returns the screen's size.
  RECT r{0, 0, Width(), Height()};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return {r.left, r.top, r.right, r.bottom};
}

namespace {

MONITORINFO MonitorInfoAt(TPoint P) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  const HMONITOR monitor = MonitorFromPoint(POINT{P.X, P.Y}, MONITOR_DEFAULTTONEAREST);
  if (!monitor || !GetMonitorInfoW(monitor, &info)) {
    // With no monitor information, the primary screen and its work area stand in.
    info.rcMonitor = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    info.rcWork = info.rcMonitor;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
  }
  return info;
}

}  // namespace

TRect TScreen::MonitorRectAt(TPoint P) const {
  const RECT r = MonitorInfoAt(P).rcMonitor;
  return {r.left, r.top, r.right, r.bottom};
}

TRect TScreen::MonitorWorkAreaAt(TPoint P) const {
  const RECT r = MonitorInfoAt(P).rcWork;
  return {r.left, r.top, r.right, r.bottom};
}

bool TScreen::ToolTipAnimation() const {
  BOOL on = FALSE;
  // False when the setting cannot be read.
  return SystemParametersInfoW(SPI_GETTOOLTIPANIMATION, 0, &on, 0) && on;
}

bool TScreen::ToolTipFade() const {
  BOOL on = FALSE;
  return SystemParametersInfoW(SPI_GETTOOLTIPFADE, 0, &on, 0) && on;
}
