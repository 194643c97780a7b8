/*
 * Implements the zoomable picture view. Its state is FZoomRect, the part of the picture shown in
 * picture pixels, which the zoom level, panning, band zoom and double clicks each rewrite. Paint
 * clamps that rectangle into the picture and may trim it to the client's aspect ratio. It then
 * copies that part out of a 32-bit copy of the whole picture and scales it bilinearly over the
 * client. A mouse press picks the drag mode (band for the right button, pan otherwise), moves
 * update it and the release ends it. A band zoom derives a zoom level back from the resulting
 * width.
 */
#include "controls/nz_image.h"

#include <algorithm>
#include <cmath>

#include "controls/resample.h"
#include "win/graphics/bitmap.h"
#include "win/hint_window.h"
#include "win/win_control.h"

namespace {
// Rounds in the current rounding mode, which by default is to nearest with halves going to even.
int RoundInt(double Value) { return static_cast<int>(std::lrint(Value)); }
}  // namespace

TnZImage::TnZImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
  // Opaque because Paint covers every client pixel, either with the fill or with the scaled part.
  ControlStyle().Include(TControlStyleFlag::csOpaque);
  FPicture->OnChange = [this](TObject* sender) { PictureChanged(sender); };
  SetBounds(0, 0, 100, 100);
  SetCursor(crHandPoint);
}

// The change handler is unhooked because the picture member outlives this body, so no change can
// call back into a control that is being destroyed.
TnZImage::~TnZImage() { FPicture->OnChange = nullptr; }

TRect TnZImage::PictureRect() const { return {0, 0, FPicture->Width(), FPicture->Height()}; }

void TnZImage::PictureChanged(TObject*) { Invalidate(); }

void TnZImage::SetPicture(const TPicture* Value) {
  FPicture->Assign(Value);
  // Every new picture refits the rectangle at the current level, so a zoom made on the old picture
  // never carries over.
  UpdateZoomRect(PictureRect());
}

void TnZImage::SetProportional(bool Value) {
  if (StoreChanged(FProportional, Value)) Invalidate();
}

bool TnZImage::Transparent() const {
  TGraphic* g = FPicture->Graphic();
  return g && g->Transparent();
}

void TnZImage::SetTransparent(bool Value) {
  if (TGraphic* g = FPicture->Graphic()) g->SetTransparent(Value);
  Invalidate();
}

void TnZImage::UpdateZoomRect(const TRect& Rect) {
  // With zMax 10, level 2 and a 400x300 picture, the margins are 400/20*2 = 40 and 300/20*2 = 30,
  // giving (40,30,360,270); each level trims a further 1/(2*zMax) from each side.
  if (FZoom > FzMin && FzMax > 0) {
    const int w = Rect.Width(), h = Rect.Height();
    const int mx = RoundInt(double(w) / (2.0 * FzMax) * FZoom);
    const int my = RoundInt(double(h) / (2.0 * FzMax) * FZoom);
    FZoomRect = {mx, my, w - mx, h - my};
  } else {
    // The lowest level is the whole picture: the way back from any zoom, pan or band.
    FZoomRect = {0, 0, Rect.Width(), Rect.Height()};
  }
  Invalidate();
}

void TnZImage::SetZoom(int Value) {
  // The upper bound is exclusive: at zMax the margins would reach half the picture and collapse
  // the rectangle.
  if (Value < FzMin || Value >= FzMax || Value == FZoom) return;
  FZoom = Value;
  UpdateZoomRect(PictureRect());
  DoZoomChange();
}

void TnZImage::DoZoomChange() { base::Fire(OnZoomChange, this); }

void TnZImage::PaintNow() { Repaint(); }

void TnZImage::NormaliseZoomRect() {
  const int pw = FPicture->Width(), ph = FPicture->Height();
  if (pw <= 0 || ph <= 0) return;
  TRect& r = FZoomRect;
  if (r.Right == 0) r.Right = pw;
  if (r.Bottom == 0) r.Bottom = ph;
  // Inside the picture, and at least two pixels each way where the picture has them, so the
  // scaling always has a neighbour to blend with and never reads past the picture.
  const int minW = std::min(2, pw), minH = std::min(2, ph);
  // A picture 1 pixel wide gives minW 1, so Left is held at 0 and Right at 1.
  r.Left = std::clamp(r.Left, 0, pw - minW);
  r.Top = std::clamp(r.Top, 0, ph - minH);
  r.Right = std::clamp(r.Right, r.Left + minW, pw);
  r.Bottom = std::clamp(r.Bottom, r.Top + minH, ph);
}

void TnZImage::Paint() {
  FClientRect = ClientRect();
  TCanvas* canvas = Canvas();
  TGraphic* graphic = FPicture->Graphic();
  // Without a picture there is only the fill with the current brush.
  if (!graphic || graphic->Empty()) {
    canvas->FillRect(FClientRect);
    return;
  }
  const int cw = FClientRect.Right, ch = FClientRect.Bottom;
  if (cw <= 0 || ch <= 0) return;  // nothing to show, and no aspect ratio to fit
  NormaliseZoomRect();
  if (FProportional) {
    // Compares height per width of the client and of the rectangle. With a client of 200x100 (g
    // 0.5) and a rectangle of 100x100 (f 1), g is below f, so the height becomes 50 and Top moves
    // down 25. The trimmed rectangle is kept, so later pans and bands work on what is shown.
    const double g = double(ch) / cw;
    const int zw = FZoomRect.Width(), zh = FZoomRect.Height();
    const double f = zw == 0 ? 1.0 : double(zh) / zw;
    if (g > f) {
      // h is the width that matches the client's ratio at the rectangle's height.
      const int h = RoundInt(zh / g);
      FZoomRect.Left += (zw - h) / 2;
      FZoomRect.Right = FZoomRect.Left + h;
    } else {
      const int e = RoundInt(zw * g);
      FZoomRect.Top += (zh - e) / 2;
      FZoomRect.Bottom = FZoomRect.Top + e;
    }
    // Rounding can shrink a side below two pixels, and normalising again restores the minimum.
    NormaliseZoomRect();
  }
  // Drawing onto a bitmap filled with the control's Color flattens any transparency against that
  // colour before the part is cut out.
  TBitmap whole(FPicture->Width(), FPicture->Height());
  whole.SetPixelFormat(TPixelFormat::pf32bit);
  whole.Canvas()->Brush()->SetColor(Color());
  whole.Canvas()->FillRect(PictureRect());
  whole.Canvas()->Draw(0, 0, graphic);
  TBitmap part(FZoomRect.Width(), FZoomRect.Height());
  part.SetPixelFormat(TPixelFormat::pf32bit);
  BitBlt(part.Canvas()->Handle(), 0, 0, part.Width(), part.Height(), whole.Canvas()->Handle(), FZoomRect.Left,
         FZoomRect.Top, SRCCOPY);
  // Completes pending GDI drawing before the bitmap is resized.
  GdiFlush();
  ResizeBilinear(&part, cw, ch);
  canvas->SetCopyMode(cmSrcCopy);
  canvas->Draw(0, 0, &part);
}

void TnZImage::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // FLast starts at the press point, so the first move erases an empty band and pans by the first
  // step only.
  FStart = FLast = {X, Y};
  if (Button == TMouseButton::mbRight) {
    FDragMode = TDragMode::dmBand;
    // Capture keeps the moves and the release coming here when the pointer leaves the control.
    SetMouseCapture(true);
    Canvas()->Pen()->SetMode(TPenMode::pmNot);
  } else {
    FDragMode = TDragMode::dmPan;
    SetCursor(crSizeAll);
  }
  TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TnZImage::DrawBand(TPoint To) {
  TRect r{std::min(FStart.X, To.X), std::min(FStart.Y, To.Y), std::max(FStart.X, To.X), std::max(FStart.Y, To.Y)};
  Canvas()->DrawFocusRect(r);
}

void TnZImage::MouseMove(TShiftState Shift, int X, int Y) {
  if (FDragMode == TDragMode::dmBand) {
    DrawBand(FLast);  // erases the band drawn last
    DrawBand({X, Y});
  } else if (FDragMode == TDragMode::dmPan) {
    Pan(X, Y);
  }
  FLast = {X, Y};
  TGraphicControl::MouseMove(Shift, X, Y);
}

void TnZImage::Pan(int X, int Y) {
  const int pw = FPicture->Width(), ph = FPicture->Height();
  TRect client = FClientRect.IsEmpty() ? ClientRect() : FClientRect;
  if (pw <= 0 || ph <= 0 || client.Width() <= 0 || client.Height() <= 0) return;
  NormaliseZoomRect();
  TRect& r = FZoomRect;
  const int zw = r.Width(), zh = r.Height();
  // Converts mouse movement to picture pixels: dragging 20 client pixels right on a 400-wide
  // client that shows 100 picture pixels gives dx 5.
  const int dx = RoundInt(double(X - FLast.X) * zw / client.Width());
  const int dy = RoundInt(double(Y - FLast.Y) * zh / client.Height());
  // The picture follows the mouse: the visible part moves the other way, up to the edges.
  if (dx > 0) {
    // Dragging right moves the shown part left, stopping at 0; dragging left moves it right,
    // stopping where Right meets the picture width.
    r.Left = dx > r.Left ? 0 : r.Left - dx;
  } else if (dx < 0) {
    r.Left = r.Right - dx > pw ? pw - zw : r.Left - dx;
  }
  // Width and height are kept, so panning never changes the zoom.
  r.Right = r.Left + zw;
  if (dy > 0) {
    r.Top = dy > r.Top ? 0 : r.Top - dy;
  } else if (dy < 0) {
    r.Top = r.Bottom - dy > ph ? ph - zh : r.Top - dy;
  }
  r.Bottom = r.Top + zh;
  // ForceRepaint paints during the drag instead of waiting for a queued paint.
  if (FForceRepaint)
    PaintNow();
  else
    Invalidate();
}

void TnZImage::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FDragMode == TDragMode::dmBand) {
    EndBand(X, Y);
  } else if (FDragMode == TDragMode::dmPan) {
    FDragMode = TDragMode::dmNone;
    Canvas()->Pen()->SetMode(TPenMode::pmCopy);
    SetCursor(crHandPoint);
    Invalidate();
  }
  TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TnZImage::EndBand(int X, int Y) {
  // Drawing the last band again erases it.
  DrawBand(FLast);
  FDragMode = TDragMode::dmNone;
  SetMouseCapture(false);
  Canvas()->Pen()->SetMode(TPenMode::pmCopy);
  Canvas()->FreeHandle();
  Invalidate();
  const TRect client = FClientRect.IsEmpty() ? ClientRect() : FClientRect;
  // The release point is held inside the client, so a band dragged outside ends at the edge.
  X = std::clamp(X, 0, std::max(client.Right, 0));
  Y = std::clamp(Y, 0, std::max(client.Bottom, 0));
  const int x1 = std::min(FStart.X, X), x2 = std::max(FStart.X, X);
  const int y1 = std::min(FStart.Y, Y), y2 = std::max(FStart.Y, Y);
  const int pw = FPicture->Width();
  // A band under 5 client pixels wide counts as a click and leaves the zoom unchanged.
  if (x2 - x1 < 5 || pw <= 0 || client.Right <= 0 || client.Bottom <= 0) return;
  NormaliseZoomRect();
  const int zw = FZoomRect.Width(), zh = FZoomRect.Height();
  // Client pixels per picture pixel in the current view; a rectangle of zero size gives a huge
  // scale, so the band maps to almost nothing.
  const double sx = zw == 0 ? 100000.0 : double(client.Right) / zw;
  const double sy = zh == 0 ? 100000.0 : double(client.Bottom) / zh;
  TRect r;
  // A 400x300 client showing (100,50,300,200) has sx and sy of 2, so a band from (40,20) to
  // (240,170) maps to (120,60,220,135).
  r.Left = RoundInt(x1 / sx + FZoomRect.Left);
  r.Right = RoundInt((x2 - x1) / sx) + r.Left;
  r.Top = RoundInt(y1 / sy + FZoomRect.Top);
  r.Bottom = RoundInt((y2 - y1) / sy) + r.Top;
  FZoomRect = r;
  NormaliseZoomRect();
  // The level the zoom writer would give a part of this width, so a band into a small part reads
  // as a high level, as the wheel and the zoom bar count; always a level the writer accepts.
  const int level = RoundInt(FzMax * (1.0 - double(FZoomRect.Width()) / pw));
  // A band part 120 pixels wide in a picture 400 wide with zMax 10 gives 10*(1-0.3) = 7. FZoom is
  // set directly, so the band's rectangle is kept rather than recomputed for the level.
  FZoom = std::max(std::min(level, FzMax - 1), FzMin);
  DoZoomChange();
}

void TnZImage::DblClick() {
  if (FDblClickEnable) {
    // At the lowest level already (after a band or a pan) the whole picture comes back all the same.
    if (FZoom == FzMin) UpdateZoomRect(PictureRect());
    SetZoom(FzMin);
    Invalidate();
  }
  TGraphicControl::DblClick();
}

bool TnZImage::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  // The base class gets the wheel first; only when it does not handle it is the direction event
  // raised, and a zero delta raises neither event.
  if (TGraphicControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  bool handled = false;
  const TMouseWheelUpDownEvent& event = WheelDelta < 0 ? OnMouseWheelDown : OnMouseWheelUp;
  if (WheelDelta != 0 && event) event(this, Shift, MousePos, handled);
  return handled;
}

void TnZImage::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEWHEEL:
      if (FUseMouseWheel) {
        // The wheel stays with the picture: its events fire, the form never sees it.
        const TPoint pos{MsgX(Message.LParam), MsgY(Message.LParam)};
        // The low word of WParam holds the key state and the high word the signed delta; the
        // position is passed on as the message gives it, in screen coordinates.
        DoMouseWheel(KeysToShiftState(LOWORD(Message.WParam)), static_cast<short>(HIWORD(Message.WParam)), pos);
        Message.Result = 1;
      } else if (Parent()) {
        // Without the wheel option the message goes to the parent and its result is returned;
        // without a parent it is dropped.
        Message.Result = Parent()->Perform(Message.Msg, Message.WParam, Message.LParam);
      }
      return;
    case CM_HINTSHOW:
      if (auto* info = reinterpret_cast<THintInfo*>(Message.LParam)) {
        // The hint stays up for 5000 ms, and ReshowTimeout takes FHintNoShow, which is 20000 by
        // default.
        info->HideTimeout = 5000;
        info->ReshowTimeout = FHintNoShow;
      }
      Message.Result = 0;
      return;
    default: TGraphicControl::WndProc(Message);
  }
}
