/*
 * Keeps one process-wide TThemeServices whose ThemesEnabled follows the system unless an override
 * is set. Each drawing helper opens the theme data for its class for that one call through
 * ThemeHandle, which closes it at scope end. Where no theme opens or themed drawing fails, the
 * helpers fall back to classic frame-control or edge drawing.
 */
#include "win/themes.h"

namespace {

// An open theme for one class list, closed again when the scope ends.
class ThemeHandle {
public:
  ThemeHandle(HWND wnd, const wchar_t* classes) : theme_(OpenThemeData(wnd, classes)) {}
  ~ThemeHandle() {
    if (theme_) CloseThemeData(theme_);
  }
  ThemeHandle(const ThemeHandle&) = delete;
  ThemeHandle& operator=(const ThemeHandle&) = delete;
  HTHEME Get() const { return theme_; }

private:
  HTHEME theme_;
};

RECT AsRect(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

}  // namespace

TThemeServices& ThemeServices() {
  static TThemeServices services;
  return services;
}

bool TThemeServices::ThemesEnabled() const {
  // A set override wins in both directions, even over an active system theme.
  if (FOverride) return *FOverride;
  return IsThemeActive() && IsAppThemed();
}

void TThemeServices::DrawCheckBox(HDC DC, const TRect& R, int State) const {
  RECT r = AsRect(R);
  ThemeHandle theme(nullptr, L"BUTTON");
  // The classic drawing below runs when no theme opens or DrawThemeBackground does not return
  // S_OK.
  if (theme.Get() && DrawThemeBackground(theme.Get(), DC, BP_CHECKBOX, State, &r, nullptr) == S_OK) return;
  UINT flags = DFCS_BUTTONCHECK;
  if (State >= CBS_CHECKEDNORMAL && State <= CBS_CHECKEDDISABLED) flags |= DFCS_CHECKED;
  // Mixed states replace the flags with the three-state checked look, so CBS_MIXEDDISABLED ends as
  // DFCS_BUTTON3STATE, DFCS_CHECKED and DFCS_INACTIVE.
  if (State >= CBS_MIXEDNORMAL) flags = DFCS_BUTTON3STATE | DFCS_CHECKED;
  if (State == CBS_UNCHECKEDDISABLED || State == CBS_CHECKEDDISABLED || State == CBS_MIXEDDISABLED)
    flags |= DFCS_INACTIVE;
  DrawFrameControl(DC, &r, DFC_BUTTON, flags);
}

void TThemeServices::DrawEditBorder(HDC DC, const TRect& R, bool Enabled) const {
  RECT r = AsRect(R);
  ThemeHandle theme(nullptr, L"EDIT");
  if (theme.Get() &&
      DrawThemeBackground(theme.Get(), DC, EP_EDITTEXT, Enabled ? ETS_NORMAL : ETS_DISABLED, &r, nullptr) == S_OK)
    return;
  DrawEdge(DC, &r, EDGE_SUNKEN, BF_RECT);
}

void TThemeServices::DrawParentBackground(HWND Wnd, HDC DC, const TRect* R) const {
  if (R) {
    RECT r = AsRect(*R);
    DrawThemeParentBackground(Wnd, DC, &r);
  } else {
    DrawThemeParentBackground(Wnd, DC, nullptr);
  }
}

void TThemeServices::PaintBorder(HWND Wnd, bool EraseLRCorner) const {
  if (!Wnd || !(GetWindowLongW(Wnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) return;
  HDC dc = GetWindowDC(Wnd);
  RECT r;
  GetWindowRect(Wnd, &r);
  // Window DC coordinates start at the window's top-left corner, so the screen rectangle is moved
  // to the origin.
  OffsetRect(&r, -r.left, -r.top);
  RECT inner = r;
  InflateRect(&inner, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
  // Clipping out the interior limits painting to an edge band one system edge wide, leaving the
  // client area untouched.
  ExcludeClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
  ThemeHandle theme(Wnd, L"EDIT");
  if (theme.Get())
    DrawThemeBackground(theme.Get(), dc, EP_EDITTEXT, ETS_NORMAL, &r, nullptr);
  else
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  ReleaseDC(Wnd, dc);
}

TSize TThemeServices::CheckBoxSize(HDC DC) const {
  if (ThemesEnabled()) {
    ThemeHandle theme(nullptr, L"BUTTON");
    SIZE s{};
    if (theme.Get() &&
        GetThemePartSize(theme.Get(), DC, BP_CHECKBOX, CBS_UNCHECKEDNORMAL, nullptr, TS_DRAW, &s) == S_OK)
      return {s.cx, s.cy};
  }
  // Without themes, or when the part size cannot be read, the menu check-mark metrics serve as the
  // size.
  return {GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK)};
}
