#pragma once
// A control with a real window. The window class is named after the C++ type ("TWxForm"), which
// other programs rely on to find our windows. The window procedure only routes: it binds the
// HWND to its object, hands every message to WndProc and catches every exception for the
// application's handler, so nothing unwinds through user32.
#include <string>
#include <vector>

#include "win/control.h"

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum class TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
enum class TBevelEdge { beLeft, beTop, beRight, beBottom };
using TBevelEdges = base::TSet<TBevelEdge>;
constexpr TBevelEdges kAllBevelEdges{TBevelEdge::beLeft, TBevelEdge::beTop, TBevelEdge::beRight, TBevelEdge::beBottom};

struct TCreateParams {
  std::wstring Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  UINT ClassStyle = 0;
  HBRUSH Background = nullptr;
  HICON Icon = nullptr;
  // The registered class name: the control's type name unless a CreateParams override changes it.
  std::wstring WinClassName;
  // A system window class this control builds on ("BUTTON"); empty for our own windows.
  std::wstring BaseClassName;
};

class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // The window, created on first use (with the parent's window first). A parent's window makes
  // the windows of its visible children only; a hidden child gets its window when it is shown or
  // when its Handle is asked for. Windows made later take their place among their siblings' in
  // the order of the children (Controls).
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  void DestroyHandle();
  void RecreateWnd();
  // A window that is not one of ours as the parent (a COM container's window), used while the
  // control has no Parent. Setting it moves an existing window there; null destroys the window.
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND Value);
  // The object bound to a window of ours, or null.
  static TWinControl* FromHandle(HWND Wnd);

  // Child controls, window-less and windowed, in z-order (last is on top).
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const { return FControls.at(static_cast<size_t>(Index)); }
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  // The topmost visible child whose bounds hold P (client coordinates).
  TControl* ControlAtPos(TPoint P, bool AllowDisabled, bool AllowWinControls = false) const;
  bool ContainsControl(const TControl* Control) const;
  void BroadcastMessage(TMessage& Message);

  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  TBevelEdges BevelEdges() const { return FBevelEdges; }
  void SetBevelEdges(TBevelEdges Value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  TBevelKind BevelKind() const { return FBevelKind; }
  void SetBevelKind(TBevelKind Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  bool ParentBackground() const { return ControlStyle().Contains(TControlStyleFlag::csParentBackground); }
  void SetParentBackground(bool Value);

  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  bool Focused() const;
  virtual bool CanFocus() const;
  virtual void SetFocus();

  TRect ClientRect() const override;
  TPoint ClientOrigin() const override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetVisible(bool Value) override;
  bool Showing() const override;
  void SetText(const std::string& Value) override;
  void SetEnabled(bool Value) override;
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void BringToFront() override;
  void SendToBack() override;

  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;

  // Paints the control and its children into DC with the client origin at (X, Y), the way the
  // screen would show them, whether or not the window is visible.
  void PaintTo(HDC DC, int X, int Y);
  // Paints the window-less children into DC in z-order, starting with First (or all of them).
  void PaintControls(HDC DC, TControl* First);
  // Re-applies the alignment of the children.
  void Realign();
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // The window-less child that holds the mouse capture (through this window's capture).
  TControl* CaptureControl() const { return FCaptureControl; }
  void SetCaptureControl(TControl* Control);
  // The control under the mouse as far as this window knows (itself or a window-less child).
  TControl* MouseControl() const { return FMouseControl; }

protected:
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // Makes the window a superclass of a system control class (in CreateParams).
  void CreateSubClass(TCreateParams& Params, const wchar_t* ClassName);
  // The window was created: children get their windows too.
  virtual void CreateHandleDone() {}
  // Paints the window's own content (the default window procedure unless overridden).
  virtual void PaintWindow(HDC DC);
  void PaintHandler(HDC DC);
  // Fills the background; answers WM_ERASEBKGND.
  virtual void EraseBackground(HDC DC);
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(wchar_t& Key);
  // Key messages: the form previews them when it asks to; true when handled.
  bool DoKeyDown(TMessage& Message);
  bool DoKeyUp(TMessage& Message);
  bool DoKeyPress(TMessage& Message);
  virtual void DoEnter();
  virtual void DoExit();
  // Takes the window's text as the control's text (after the user edited it in the window).
  void TextFromWindow();
  // Size of the non-client frame our WM_NCCALCSIZE adds (border width and bevels).
  TRect NonClientInset() const;
  void BoundsChanged(const TRect& OldBounds) override;
  void FontChanged() override;

private:
  friend LRESULT CALLBACK FrameworkWndProc(HWND, UINT, WPARAM, LPARAM);
  friend class TControl;
  void HandleWmPaint(TMessage& Message);
  void HandleNcCalcSize(TMessage& Message);
  void HandleNcPaint(TMessage& Message);
  bool RouteMouseToChild(TMessage& Message);
  void TrackMouse(TMessage& Message);
  void SetMouseControl(TControl* Control, LPARAM Pos = 0, bool TellHints = true);
  bool HandleSetCursor(TMessage& Message);
  bool ReflectToChild(TMessage& Message);
  void UpdateBoundsFromWindow();
  void TakeZOrderPlace();
  void ApplyFontToWindow();
  void AlignChildren();
  void ApplyAnchors(int DeltaWidth, int DeltaHeight);

  HWND FHandle = nullptr;
  HWND FParentWindow = nullptr;
  WNDPROC FDefWndProc = nullptr;
  std::vector<TControl*> FControls;
  TControl* FCaptureControl = nullptr;
  TControl* FMouseControl = nullptr;
  bool FTrackingLeave = false;
  bool FDoubleBuffered = false;
  int FBorderWidth = 0;
  TBevelEdges FBevelEdges = kAllBevelEdges;
  TBevelCut FBevelInner = TBevelCut::bvRaised;
  TBevelCut FBevelOuter = TBevelCut::bvLowered;
  TBevelKind FBevelKind = TBevelKind::bkNone;
  int FBevelWidth = 1;
  bool FTabStop = false;
  int FAlignLevel = 0;
  bool FAligning = false;
  bool FDestroyingHandle = false;
  bool FClearing = false;
  TSize FAnchorSize;
  bool FAnchorSizeValid = false;
};

// A windowed control that paints itself on a canvas (Paint).
class TCustomControl;
