#pragma once
// The control base of the component framework: a component with bounds inside a parent window,
// visibility, enabled state, caption, colour, font and hint, that takes window messages through
// WndProc (as Perform) and turns mouse messages into mouse virtuals, clicks and events.
//
// Window-less controls (TGraphicControl) get their messages from their parent window, which
// translates the mouse position into their coordinates and paints them in z-order.
#include <functional>
#include <memory>
#include <string>

#include "base/component.h"
#include "base/events.h"
#include "base/graphics/types.h"
#include "base/set.h"
#include "win/messages.h"

class TFont;
class TWinControl;
class TCustomForm;

using base::TComponent;
using base::TNotifyEvent;
using base::TObject;
using base::TPersistent;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = base::TSet<TAnchorKind>;
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TShiftFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = base::TSet<TShiftFlag>;
enum class TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

enum class TControlStyleFlag {
  csAcceptsControls,
  csCaptureMouse,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csReplicatable,
  csNoStdEvents,
  csReflector,
  csActionClient,
  csMenuEvents,
  csNeedsBorderPaint,
  csParentBackground,
};
using TControlStyle = base::TSet<TControlStyleFlag>;

enum class TControlStateFlag { csLButtonDown, csClicked, csPalette, csFocusing, csCreating, csCustomPaint };
using TControlState = base::TSet<TControlStateFlag>;

// Cursor identifiers; 0 is the class default (the arrow).
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
HCURSOR CursorHandle(TCursor cursor);

struct TSizeConstraints {
  int MinWidth = 0;
  int MaxWidth = 0;  // 0: no limit
  int MinHeight = 0;
  int MaxHeight = 0;
};

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, wchar_t& Key)>;
using TTextEvent = std::function<void(TObject* Sender, TMessage& Message)>;
using TItemEvent = std::function<void(TObject* Sender, int Index)>;
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;

TShiftState KeysToShiftState(WPARAM keys);
TShiftState KeyboardShiftState();

class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // Parent window; a control is shown and painted only inside one.
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  // Moves and sizes the control (within its Constraints and its CanResize answer).
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

  // The client area in the control's own coordinates.
  virtual TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
  void SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }
  virtual void SetClientSize(int AWidth, int AHeight);
  // Screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;
  // Position of a point of this control in its parent's client coordinates.
  TPoint ClientToParent(TPoint P) const { return {P.X + FLeft, P.Y + FTop}; }

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value) { FAnchors = Value; }
  TSizeConstraints& Constraints() { return FConstraints; }

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and inside a chain of visible parents up to a shown window.
  virtual bool Showing() const;

  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);

  const std::string& Caption() const { return FText; }
  void SetCaption(const std::string& Value) { SetText(Value); }
  const std::string& Text() const { return FText; }
  virtual void SetText(const std::string& Value);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);

  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* Value);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);

  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);

  TControlStyle& ControlStyle() { return FControlStyle; }
  TControlStyle ControlStyle() const { return FControlStyle; }
  TControlState& ControlState() { return FControlState; }

  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value) { FBiDiMode = Value; }
  bool UseRightToLeftReading() const { return FBiDiMode != TBiDiMode::bdLeftToRight; }
  bool UseRightToLeftAlignment() const { return FBiDiMode == TBiDiMode::bdRightToLeft; }
  // DrawText flags for right-to-left reading added to Flags.
  unsigned DrawTextBiDiModeFlags(unsigned Flags) const;

  int Tag = 0;

  // Sends a message straight to WndProc and returns its result.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  virtual void WndProc(TMessage& Message);
  // What happens to a message nobody handled (the window's default procedure for windows).
  virtual void DefaultHandler(TMessage& Message);

  virtual void Invalidate();
  // Invalidates and paints at once.
  virtual void Repaint();
  virtual void Update();
  void Refresh() { Repaint(); }
  virtual void BringToFront();
  virtual void SendToBack();

  bool MouseCapture() const;
  void SetMouseCapture(bool Value);

  virtual void Click();
  virtual void DblClick();

  // A window-less control the keyboard presses (a picture button, a drawn check box): Tab in its
  // form stops at it while the form keeps the focus, SetKeyFocus shows that (a dotted frame), and
  // Space or Enter calls PressKey. A windowed control is a Tab stop of its own instead.
  virtual bool KeyStop() const { return false; }
  virtual void SetKeyFocus(bool) {}
  virtual void PressKey() { Click(); }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseWheelEvent OnMouseWheel;
  TNotifyEvent OnResize;
  TCanResizeEvent OnCanResize;

protected:
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual bool CanResize(int& NewWidth, int& NewHeight);
  virtual void Resize();
  // Announces a change of this control to its parent (CM_CHANGED).
  void Changed();
  // The font's own change notice (CM_FONTCHANGED).
  virtual void FontChanged();
  // The bounds changed: windows move their window, graphic controls repaint the old and new area.
  virtual void BoundsChanged(const TRect& OldBounds);
  void SendCancelMode();

private:
  void HandleMouseButton(TMessage& Message, TMouseButton Button, bool Down, bool Double);
  void ApplyParentColor();
  void ApplyParentFont();

  friend class TWinControl;
  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = TAlign::alNone;
  TAnchors FAnchors{TAnchorKind::akLeft, TAnchorKind::akTop};
  TSizeConstraints FConstraints;
  bool FVisible = true;
  bool FEnabled = true;
  std::string FText;
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  TControlStyle FControlStyle{TControlStyleFlag::csCaptureMouse, TControlStyleFlag::csClickEvents,
                              TControlStyleFlag::csSetCaption, TControlStyleFlag::csDoubleClicks};
  TControlState FControlState;
  TBiDiMode FBiDiMode = TBiDiMode::bdLeftToRight;
  int FResizing = 0;
};

// Stores Value in Field; true when that changed it (for setters that repaint only on a change).
template <class T>
bool StoreChanged(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

// The form a control sits on (its topmost parent when that is a form), or null.
TCustomForm* GetParentForm(const TControl* Control);

// Whether Caption underlines Key ("&Cancel" underlines C and c; "&&" is a plain ampersand).
bool IsAccel(wchar_t Key, const std::string& Caption);

// True while Control is alive (not yet destroyed); for code that raised an event which may have
// freed its sender. Every control registers itself while it lives.
bool ControlAlive(const TControl* Control);
