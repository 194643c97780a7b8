#pragma once
// The visual-styles switch and the few themed parts the controls draw. Themes are on when the
// system draws with visual styles (Wine does by default); tests and the classic look turn them
// off with SetThemesEnabled(false) so both drawing paths can run.
#include <optional>

#include "base/graphics/types.h"
#include "win/win32.h"

class TThemeServices {
public:
  bool ThemesEnabled() const;
  // Forces themes on or off (nullopt: follow the system again).
  void SetThemesEnabled(std::optional<bool> Value) { FOverride = Value; }

  // A check box (CBS_* state: CBS_UNCHECKEDNORMAL, CBS_CHECKEDDISABLED, CBS_MIXEDNORMAL...).
  void DrawCheckBox(HDC DC, const TRect& R, int State) const;
  // The border of an edit box over R (disabled look when Enabled is false).
  void DrawEditBorder(HDC DC, const TRect& R, bool Enabled) const;
  // The parent's background under a child window.
  void DrawParentBackground(HWND Wnd, HDC DC, const TRect* R) const;
  // The themed edge of a window with a client edge, painted in its non-client area.
  void PaintBorder(HWND Wnd, bool EraseLRCorner) const;
  // Size of one check box as the theme draws it (the system metric without themes).
  TSize CheckBoxSize(HDC DC) const;

private:
  std::optional<bool> FOverride;
};

TThemeServices& ThemeServices();
