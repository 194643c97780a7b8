/*
 * Carries out TCanvas drawing. Each operation passes the flags it needs to RequiredState, which
 * gets the context on demand and selects whichever font, pen or brush is not yet marked valid in
 * FState. Hooks on those three objects put a stock object back and clear the flag, so the next
 * call selects the new object. Most drawing calls fire OnChange even when there is no context.
 * SetHandle and the destructor deselect everything before letting a context go.
 */
#include "win/graphics/canvas.h"

#include <vector>

#include "win/graphics/color.h"
#include "win/graphics/graphic.h"
#include "win/wide.h"

// The helpers below hand TPoint, TRect and TSize to GDI as POINT, RECT and SIZE without copying.
// This check stops the build if the sizes ever differ.
static_assert(sizeof(TPoint) == sizeof(POINT) && sizeof(TRect) == sizeof(RECT) && sizeof(TSize) == sizeof(SIZE));

namespace {
const RECT* AsRect(const TRect& r) { return reinterpret_cast<const RECT*>(&r); }
RECT* AsRect(TRect& r) { return reinterpret_cast<RECT*>(&r); }
const POINT* AsPoints(std::span<const TPoint> p) { return reinterpret_cast<const POINT*>(p.data()); }
}  // namespace

TCanvas::TCanvas() { Hook(); }

TCanvas::TCanvas(HDC dc) {
  Hook();
  SetHandle(dc);
}

TCanvas::~TCanvas() { SetHandle(nullptr); }

void TCanvas::Hook() {
  // When called, each hook replaces its object in the context with a stock object if that object
  // is selected, so its handle can be deleted. It then clears the valid flag so RequiredState
  // selects the new handle.
  FFont.FCanvasHook = [this] {
    if (FHandle && (FState & csFontValid)) SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    FState &= ~csFontValid;
  };
  FPen.FCanvasHook = [this] {
    if (FHandle && (FState & csPenValid)) SelectObject(FHandle, GetStockObject(BLACK_PEN));
    FState &= ~csPenValid;
  };
  FBrush.FCanvasHook = [this] {
    if (FHandle && (FState & csBrushValid)) SelectObject(FHandle, GetStockObject(WHITE_BRUSH));
    FState &= ~csBrushValid;
  };
}

// Stock objects go back in before the context is dropped or replaced, so none of this canvas's
// objects stay selected in it. FState becomes 0, which also clears csHandleValid.
void TCanvas::DeselectHandles() {
  if (!FHandle) return;
  if (FState & csFontValid) SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  if (FState & csPenValid) SelectObject(FHandle, GetStockObject(BLACK_PEN));
  if (FState & csBrushValid) SelectObject(FHandle, GetStockObject(WHITE_BRUSH));
  FState = 0;
}

HDC TCanvas::Handle() {
  // The base CreateHandle makes nothing, so a plain canvas without SetHandle gets nullptr here and
  // every drawing call does nothing.
  if (!FHandle) CreateHandle();
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  if (Value == FHandle) return;
  DeselectHandles();
  FHandle = Value;
  // A new context starts with nothing of ours selected, only csHandleValid.
  FState = Value ? unsigned{csHandleValid} : 0u;
}

HDC TCanvas::RequiredState(unsigned State) {
  HDC dc = Handle();
  if (!dc) return nullptr;
  // These are the requested flags not yet valid. For example, State 13 (handle, pen, brush) with
  // FState 5 (handle, pen) gives need 8, so only the brush is selected.
  const unsigned need = State & ~FState;
  if (need & csFontValid) {
    SelectObject(dc, FFont.Handle());
    SetTextColor(dc, GdiColor(FFont.Color()));
    FState |= csFontValid;
  }
  if (need & csPenValid) {
    SelectObject(dc, FPen.Handle());
    SetROP2(dc, FPen.Rop2());
    FState |= csPenValid;
  }
  if (need & csBrushValid) {
    HBRUSH b = FBrush.Handle();
    // Resets the brush origin so a hatch or pattern brush lines up again when it is selected.
    UnrealizeObject(b);
    SelectObject(dc, b);
    if (FBrush.Style() == TBrushStyle::bsSolid) {
      SetBkColor(dc, GdiColor(FBrush.Color()));
      SetBkMode(dc, OPAQUE);
    } else {
      // For hatch, pattern and clear styles, the background is the complement of the brush colour
      // and stays transparent, so the gaps in a hatch are not painted. For example, white 0xFFFFFF
      // gives 0x000000.
      SetBkColor(dc, ~GdiColor(FBrush.Color()) & 0xFFFFFF);
      SetBkMode(dc, TRANSPARENT);
    }
    FState |= csBrushValid;
  }
  return dc;
}

TRect TCanvas::ClipRect() {
  TRect r;
  if (HDC dc = Handle()) GetClipBox(dc, AsRect(r));
  return r;
}

void TCanvas::MoveTo(int X, int Y) {
  if (HDC dc = RequiredState(csHandleValid)) MoveToEx(dc, X, Y, nullptr);
  // The stored position is updated even without a context; LineTo relies on it rather than on the
  // context.
  FPenPos = {X, Y};
}

void TCanvas::LineTo(int X, int Y) {
  if (HDC dc = RequiredState(csHandleValid | csPenValid | csBrushValid)) {
    // The line starts from FPenPos, because the context's own current position can differ, for
    // instance after SetHandle gave a new context.
    MoveToEx(dc, FPenPos.X, FPenPos.Y, nullptr);
    ::LineTo(dc, X, Y);
  }
  FPenPos = {X, Y};
  Changed();
}

void TCanvas::FillRect(const TRect& R) {
  if (HDC dc = RequiredState(csHandleValid | csBrushValid)) ::FillRect(dc, AsRect(R), FBrush.Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& R) {
  if (HDC dc = RequiredState(csHandleValid | csBrushValid)) ::FrameRect(dc, AsRect(R), FBrush.Handle());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& R) {
  if (HDC dc = RequiredState(csHandleValid | csBrushValid)) ::DrawFocusRect(dc, AsRect(R));
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  if (HDC dc = RequiredState(csHandleValid | csPenValid | csBrushValid)) ::Rectangle(dc, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  if (HDC dc = RequiredState(csHandleValid | csPenValid | csBrushValid)) ::RoundRect(dc, X1, Y1, X2, Y2, X3, Y3);
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  if (HDC dc = RequiredState(csHandleValid | csPenValid | csBrushValid)) ::Ellipse(dc, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  if (HDC dc = RequiredState(csHandleValid | csPenValid | csBrushValid)) ::Arc(dc, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  if (HDC dc = RequiredState(csHandleValid | csPenValid | csBrushValid)) ::Pie(dc, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Polygon(std::span<const TPoint> Points) {
  if (Points.empty()) return;
  if (HDC dc = RequiredState(csHandleValid | csPenValid | csBrushValid))
    ::Polygon(dc, AsPoints(Points), static_cast<int>(Points.size()));
  Changed();
}

void TCanvas::Polyline(std::span<const TPoint> Points) {
  if (Points.empty()) return;
  if (HDC dc = RequiredState(csHandleValid | csPenValid | csBrushValid))
    ::Polyline(dc, AsPoints(Points), static_cast<int>(Points.size()));
  Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  const std::wstring w = win::Wide(Text);
  if (HDC dc = RequiredState(csHandleValid | csFontValid | csBrushValid))
    ExtTextOutW(dc, X, Y, 0, nullptr, w.c_str(), static_cast<UINT>(w.size()), nullptr);
  // Advances the pen to the end of the text. TextWidth measures the text again with the selected
  // font.
  MoveTo(X + TextWidth(Text), Y);
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
  const std::wstring w = win::Wide(Text);
  if (HDC dc = RequiredState(csHandleValid | csFontValid | csBrushValid)) {
    UINT options = ETO_CLIPPED;
    // Without a clear brush, the rectangle is filled with the background colour RequiredState set;
    // for a solid brush that is the brush colour.
    if (FBrush.Style() != TBrushStyle::bsClear) options |= ETO_OPAQUE;
    ExtTextOutW(dc, X, Y, options, AsRect(R), w.c_str(), static_cast<UINT>(w.size()), nullptr);
  }
  Changed();
}

int TCanvas::DrawText(const std::string& Text, TRect& R, unsigned Format) {
  std::wstring w = win::Wide(Text);
  int h = 0;
  if (HDC dc = RequiredState(csHandleValid | csFontValid | csBrushValid))
    h = DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), AsRect(R), Format);
  // DT_CALCRECT only measures into R, so no change is announced.
  if (!(Format & DT_CALCRECT)) Changed();
  return h;
}

TSize TCanvas::TextExtent(const std::string& Text) {
  TSize s;
  const std::wstring w = win::Wide(Text);
  if (HDC dc = RequiredState(csHandleValid | csFontValid))
    GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), reinterpret_cast<SIZE*>(&s));
  return s;
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  // The context is made to exist before the graphic draws through this canvas, at its own size,
  // unscaled.
  if (!RequiredState(csHandleValid)) return;
  Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
  Changed();
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic, uint8_t Opacity) {
  if (!Graphic || Graphic->Empty()) return;
  if (!RequiredState(csHandleValid)) return;
  Graphic->DrawTransparent(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()), Opacity);
  Changed();
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  if (!RequiredState(csHandleValid)) return;
  Graphic->Draw(this, R);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas) return;
  // Both contexts must exist. StretchBlt scales when Dest and Source differ in size and applies
  // FCopyMode. If either context is missing, nothing is copied, yet OnChange still fires.
  HDC dc = RequiredState(csHandleValid | csFontValid | csBrushValid);
  HDC src = Canvas->RequiredState(csHandleValid | csBrushValid);
  if (dc && src)
    StretchBlt(dc, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, Source.Left, Source.Top, Source.Width(),
               Source.Height(), FCopyMode);
  Changed();
}

TColor TCanvas::Pixels(int X, int Y) {
  HDC dc = RequiredState(csHandleValid);
  if (!dc) return clNone;
  const COLORREF c = GetPixel(dc, X, Y);
  // GetPixel fails outside the clipping region; that case and a missing context both give clNone.
  return c == CLR_INVALID ? clNone : static_cast<TColor>(c);
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
  // GdiColor turns clNone and clDefault into 0, so they set a black pixel.
  if (HDC dc = RequiredState(csHandleValid | csPenValid)) SetPixel(dc, X, Y, GdiColor(Value));
  Changed();
}
