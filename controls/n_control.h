#pragma once
// TnControl: the windowed base of the suite's panels, labels and buttons. Its client area is a
// two-colour gradient (or a solid colour), its window can be clipped to a rounded rectangle, its
// non-client border is painted as a second gradient with bevels or a rounded outline, and it
// reports clicks on its border and its own moves.
//
// The window region: SetWindowRgn hands a region to the system, which deletes it (Wine at once).
// The control therefore keeps a region of its own, gives the window a fresh copy at every
// hand-over, never takes over or deletes a region a caller passed in, and GetClipRegion returns
// the control's own handle (valid until the region is rebuilt or freed).
#include "base/graphics/types.h"
#include "win/custom_control.h"
#include "win/hint_window.h"
#include "win/graphics/gdi_handles.h"

class TnControl : public TCustomControl {
public:
  // BorderEvents false builds the gadget's and the panel's variant: no OnBorderClick and no
  // handling of non-client hit tests, presses and releases (a border press is the system's).
  explicit TnControl(TComponent* AOwner, bool BorderEvents = true);
  ~TnControl() override;

  TColor ClientColor() const { return FClientColor; }
  void SetClientColor(TColor Value);
  TColor ClientColor2() const { return FClientColor2; }
  void SetClientColor2(TColor Value);
  // Color (the framework's) is the border gradient start.
  TColor Color2() const { return FColor2; }
  void SetColor2(TColor Value);
  bool Gradient() const { return FGradient; }
  void SetGradient(bool Value);
  bool Vertical() const { return FVertical; }
  void SetVertical(bool Value);
  bool RoundCorners() const { return FRoundCorners; }
  void SetRoundCorners(bool Value);
  int Radius() const { return FRadius; }
  void SetRadius(int Value);

  bool BorderEvents() const { return FBorderEvents; }

  // Hint settings: 0 keeps the application's colour; the time-out applies above 500 ms, the
  // maximum width above 24 pixels; no window class means the application's.
  TColor HintColor = 0;
  int HintMaxWidth = 0;
  int HintTimeOut = 0;
  THintWindowClass HintWindowClass;

  // The window region (see above). Reading creates it when the control has a parent.
  HRGN ClipRegion() { return GetClipRegion(); }
  void SetClipRegionProperty(HRGN Value) { SetClipRegion(Value); }
  virtual HRGN GetClipRegion();
  // Region: the current one does nothing, null frees the region, otherwise the region is copied
  // (the first) or OR-combined into the control's own. The caller keeps Region.
  virtual void SetClipRegion(HRGN Region);
  virtual void FreeClipRegion();

  // Paints the border band into a device context of the whole window (window coordinates).
  void PaintBorder(HDC DC);

  TNotifyEvent OnBorderClick;
  TNotifyEvent OnMove;
  TNotifyEvent OnMoving;

protected:
  virtual void DoMove();
  virtual void DoMoving();
  virtual void DoBorderClick();
  void Paint() override {}
  void WndProc(TMessage& Message) override;
  // Swaps ClientColor and ClientColor2 without announcing a colour change (a pressed look).
  void SwapClientColors();
  // Fills the client background of DC (client coordinates).
  virtual void PaintClientBackground(HDC DC);

private:
  void HandleEraseBkgnd(TMessage& Message);
  void HandleNcPaint(TMessage& Message);
  void HandleNcHitTest(TMessage& Message);
  void RebuildClipRegion();
  // Gives the window a fresh copy of the control's region.
  bool HandOverRegion(bool Redraw);

  TColor FClientColor;
  TColor FClientColor2;
  TColor FColor2;
  bool FGradient = true;
  bool FVertical = true;
  bool FRoundCorners = false;
  int FRadius = 16;
  bool FBorderEvents = true;
  win::GdiObject<HRGN> FRegion;
  bool FHandingOver = false;
};
