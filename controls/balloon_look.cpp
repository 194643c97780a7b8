/*
 * Implements the balloon's shared look: its settings, the system icon list, text measurement,
 * layout, stem corner choice, window region, painting, translucent presentation and hide handling.
 * A host first calls LayoutBalloon or CalcBalloonRect, which fills FLayout and FBody. It then
 * calls ChooseCorner, which fixes FCorner and moves the rectangle, followed by ApplyRegion and
 * PlaceWindow. DrawBalloon paints from FLayout and FCorner. When FAlphaValue is below 255,
 * PlaceWindow uses a layered window that PresentLayered fills from three off-screen renderings.
 * HandleBalloonMessage reports each hide once through OnHide and posts CM_RELEASE, so the window
 * is destroyed later.
 */
#include "controls/balloon_look.h"

#include <algorithm>

#include "base/graphics/color_blend.h"
#include "base/graphics/resample.h"
#include "controls/alpha_graphics.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/color.h"
#include "win/graphics/font.h"
#include "win/graphics/icon.h"
#include "win/graphics/picture.h"
#include "win/image_list.h"
#include "win/screen.h"
#include "win/wide.h"
#include "win/window_effects.h"

namespace {

bool HasGraphic(const TPicture* Picture) { return Picture && Picture->Graphic() && !Picture->Graphic()->Empty(); }

// One of the five system icons at Size: the user interface library's own picture when it has
// one, else the system's standard icon (some systems ship the library without those pictures).
base::PixelBuffer SystemIconPixels(int LibraryId, const wchar_t* StandardId, TSize Size) {
  HICON icon = nullptr;
  bool shared = false;
  // The library's icon is loaded unshared, so it is destroyed after use. The fallback is loaded
  // with LR_SHARED, and a shared icon must not be destroyed.
  if (HMODULE user = GetModuleHandleW(L"user32.dll"))
    icon = static_cast<HICON>(LoadImageW(user, MAKEINTRESOURCEW(LibraryId), IMAGE_ICON, Size.cx, Size.cy, 0));
  if (!icon) {
    shared = true;
    icon = static_cast<HICON>(LoadImageW(nullptr, StandardId, IMAGE_ICON, Size.cx, Size.cy, LR_SHARED));
    if (!icon) icon = LoadIconW(nullptr, StandardId);
  }
  if (!icon) return {};
  base::PixelBuffer pixels = win::IconPixels(icon);
  if (!shared) DestroyIcon(icon);
  // Pixels that are empty or already at Size are returned as they are. Any other size is scaled
  // bilinearly; for example, a 32×32 fallback becomes 16×16.
  if (pixels.Empty() || (pixels.Width() == Size.cx && pixels.Height() == Size.cy)) return pixels;
  base::PixelBuffer scaled(Size.cx, Size.cy);
  base::ScaleBilinear(pixels.View(), scaled.View());
  return scaled;
}

}  // namespace

bool IsWindowShowing(HWND Window) { return Window && IsWindowVisible(Window); }

TBalloonLook::TBalloonLook(TCustomControl* Host, base::TBalloonKind Kind)
    : FHost(Host),
      FKind(Kind),
      FHeaderFont(std::make_unique<TFont>()),
      FPicture(std::make_unique<TPicture>()),
      FImage(std::make_unique<TPicture>()) {
  // The cursor height is used by both the layout and the placement, so the stem can clear the
  // cursor.
  FCursorHeight = GetSystemMetrics(SM_CYCURSOR);
  const TFont* font = FHost->Font();
  // A pop-up gets its own header defaults and plays a sound. A hint's header follows the host's
  // font, one size larger.
  if (FKind == base::TBalloonKind::bkPopUp) {
    FHeaderFont->SetName("Tahoma");
    FHeaderFont->SetSize(font->Size() + 2);
    FHeaderFont->SetColor(clHotLight);
    FFrameColor = clDefault;
    FHeaderGlow = cl3DLight;
    FPlaySound = true;
  } else {
    FHeaderFont->SetName(font->Name());
    FHeaderFont->SetSize(font->Size() + 1);
  }
  FHeaderFont->SetStyle(TFontStyles{TFontStyle::fsBold});
}

TBalloonLook::~TBalloonLook() {
  // Only a borrowed list still holds this object's free notification; an owned list is freed by
  // FOwnImages.
  if (FImages && !FOwnImages) FImages->RemoveFreeNotify(this);
}

void TBalloonLook::SetFrameColor(TColor Value) {
  FFrameColor = Value;
  FHost->Invalidate();
}

void TBalloonLook::SetHeaderFont(const TFont* Value) {
  if (Value) FHeaderFont->Assign(Value);
}

void TBalloonLook::SetHeaderGlow(TColor Value) {
  // A value of 0 is replaced by a light blend of the header colour with white.
  if (Value == 0) Value = BlendColors(ColorToRGB(FHeaderFont->Color()), clWhite, 10, 0, 24);
  FHeaderGlow = Value;
}

void TBalloonLook::SetIcon(base::TIconKind Value) {
  FIcon = Value;
  FHost->Invalidate();
}

void TBalloonLook::SetShowHeader(bool Value) {
  FShowHeader = Value;
  FHost->Invalidate();
}

void TBalloonLook::SetShowIcon(bool Value) {
  FShowIcon = Value;
  if (Value) {
    // Only the system icon kinds need the list, and it is built only when no list is set. Turning
    // the icon off frees an owned list but keeps a borrowed one.
    if (FIcon >= base::ikApplication && FIcon <= base::ikWarning && !FImages) CreateIconList();
  } else if (FOwnImages) {
    FreeOwnedImages();
  }
}

void TBalloonLook::FreeOwnedImages() {
  if (FOwnImages) {
    // FImages is cleared before the list is freed, so it never points at a destroyed list.
    FImages = nullptr;
    FOwnImages.reset();
  }
}

void TBalloonLook::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FOwnImages)
    FreeOwnedImages();
  else if (FImages)
    FImages->RemoveFreeNotify(this);
  FImages = Value;
  if (FImages) {
    // If the borrowed list is destroyed, the notification clears FImages.
    FImages->AddFreeNotify(this, [this] { FImages = nullptr; });
    // A pop-up borrows the program's own list: it leaves that list's background alone.
    if (FKind == base::TBalloonKind::bkHint) FImages->BkColor = FHost->Color();
    FIconSize = {FImages->Width(), FImages->Height()};
  } else {
    FIconSize = {0, 0};
  }
}

void TBalloonLook::SetPicture(const TPicture* Value) {
  if (HasGraphic(Value)) {
    FPicture->Assign(Value);
    FIconSize = {FPicture->Width(), FPicture->Height()};
  } else {
    // No picture: the one before is not drawn again.
    FPicture->SetGraphic(std::unique_ptr<TGraphic>());
    // Without a picture, the icon size falls back to 16×16.
    FIconSize = {16, 16};
  }
  // The custom icon is the picture: whether it shows follows the picture, whichever of the two
  // was set first.
  if (FIcon == base::ikCustom) {
    FShowIcon = HasGraphic(FPicture.get());
    FHost->Invalidate();
  }
}

void TBalloonLook::SetImage(const TPicture* Value) {
  if (HasGraphic(Value))
    FImage->Assign(Value);
  else
    FImage->SetGraphic(std::unique_ptr<TGraphic>());
}

void TBalloonLook::CreateIconList() {
  FreeOwnedImages();
  // A width or height of zero or less becomes 16.
  const TSize size{FIconSize.cx > 0 ? FIconSize.cx : 16, FIconSize.cy > 0 ? FIconSize.cy : 16};
  auto list = std::make_unique<TCustomImageList>(nullptr);
  list->SetSize(size.cx, size.cy);
  struct {
    int library;
    const wchar_t* standard;
  } const icons[] = {
      {100, IDI_APPLICATION}, {103, IDI_HAND}, {104, IDI_ASTERISK}, {102, IDI_QUESTION}, {101, IDI_EXCLAMATION}};
  for (const auto& i : icons) {
    base::PixelBuffer pixels = SystemIconPixels(i.library, i.standard, size);
    TBitmap bitmap;
    if (pixels.Empty()) {
      bitmap.SetSize(size.cx, size.cy);  // keeps the indexes of the kinds that follow
    } else {
      bitmap.FromPixels(pixels);
    }
    // Every bitmap is marked as carrying alpha, including blank ones.
    bitmap.SetAlphaFormat(TAlphaFormat::afDefined);
    list->Add(&bitmap);
  }
  FOwnImages = std::move(list);
  FImages = FOwnImages.get();
}

void TBalloonLook::DoHide() {
  // The handler is copied before the call so it survives if it changes OnHide.
  base::TNotifyEvent handler = OnHide;
  if (handler) handler(FHost);
}

unsigned TBalloonLook::TextFlags() const {
  unsigned flags = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
  // Only the pop-up adds DT_EDITCONTROL. Both kinds then get the host's right-to-left flags.
  if (FKind == base::TBalloonKind::bkPopUp) flags |= DT_EDITCONTROL;
  return FHost->DrawTextBiDiModeFlags(flags);
}

TSize TBalloonLook::MeasureText(const std::string& Text, int Width, bool Header) const {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, (Header ? FHeaderFont.get() : FHost->Font())->Handle());
  std::wstring w = win::Wide(Text);
  // The width is at least 1, so a zero or negative width still measures. DT_CALCRECT returns the
  // wrapped height in r.
  RECT r{0, 0, std::max(Width, 1), 0};
  DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, DT_CALCRECT | TextFlags());
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {r.right - r.left, r.bottom - r.top};
}

TRect TBalloonLook::CalcBalloonRect(int MaxWidthArg, const std::string& Text) {
  const int w = base::BalloonWidthLimit(MaxWidthArg, FMaxWidth, Screen().Width(), FShowIcon, FIconSize.cx);
  return LayoutBalloon(w, Text);
}

TRect TBalloonLook::LayoutBalloon(int Width, const std::string& Text) {
  // The text is kept for DrawBalloon.
  FBody = Text;
  if (FShowIcon) {
    // A hint with a list uses the list's size, at least 16 each way; for example, a 12×12 list
    // gives 16×16.
    if (FKind == base::TBalloonKind::bkHint && FIconSize.cx != 0 && FImages)
      FIconSize = {std::max(FImages->Width(), 16), std::max(FImages->Height(), 16)};
    else if (FIconSize.cx == 0)
      FIconSize = {16, 16};
  }
  base::TBalloonLayoutInput in;
  in.Kind = FKind;
  in.Width = Width;
  in.Header = FHeader;
  in.Body = Text;
  in.ShowHeader = FShowHeader;
  in.ShowIcon = FShowIcon;
  in.IconSize = FIconSize;
  in.CloseButtonWidth = CloseButtonWidth();
  in.Stem = FStemSize;
  in.Corner = FCorner;
  in.CursorHeight = FCursorHeight;
  in.Measure = [this](const std::string& t, int w, bool header) { return MeasureText(t, w, header); };
  FLayout = base::LayoutBalloon(in);
  return FLayout.Rect;
}

void TBalloonLook::ChooseCorner(TRect& R) {
  const base::TStemMetrics stem = base::StemMetrics(FStemSize);
  // The tip is found with the current corner when it is one of the four stem corners, otherwise
  // with scTopRight.
  const TPoint tip = base::StemAnchor(
      FCorner >= base::scTopRight && FCorner <= base::scBottomLeft ? FCorner : base::scTopRight, R, stem);
  FTipMonitor = Screen().MonitorRectAt(tip);
  // Placement may pick a different corner. The content top depends on the corner, so it is
  // recomputed.
  base::TBalloonPlacement p = base::PlaceBalloon(FCorner, R, Screen().MonitorWorkAreaAt(tip), stem, FCursorHeight);
  FCorner = p.Corner;
  R = p.Rect;
  FLayout.ContentTop = base::ContentTop(FCorner, stem);
}

namespace {

// Returns the rounded body joined with the stem triangle; the caller owns the region. If the stem
// region fails, the body is returned alone.
HRGN BalloonRegion(int Corner, int W, int H, base::TStemSize Size) {
  const base::TStemMetrics stem = base::StemMetrics(Size);
  const TRect body = base::BalloonBodyShape(Corner, W, H, stem);
  HRGN region = CreateRoundRectRgn(body.Left, body.Top, body.Right, body.Bottom, 11, 11);
  const auto tri = base::StemTriangle(Corner, W, H, stem);
  POINT pts[3];
  for (int i = 0; i < 3; ++i) pts[i] = {tri[static_cast<size_t>(i)].X, tri[static_cast<size_t>(i)].Y};
  HRGN stemRegion = CreatePolygonRgn(pts, 3, WINDING);
  if (region && stemRegion) CombineRgn(region, region, stemRegion, RGN_OR);
  if (stemRegion) DeleteObject(stemRegion);
  return region;
}

}  // namespace

void TBalloonLook::ApplyRegion() {
  HRGN region = BalloonRegion(FCorner, FHost->Width(), FHost->Height(), FStemSize);
  // A failed region leaves the window unshaped.
  if (!region) return;
  // The system takes the region over; it is ours to delete only when it was refused.
  if (!SetWindowRgn(FHost->Handle(), region, FALSE)) DeleteObject(region);
}

void TBalloonLook::PlayIconSound() {
  if (FPlaySound) base::PlayEventSound(FIcon);
}

// Returns false when there is no image, when the computed rectangle is empty, or when drawing
// throws, so the caller falls back to a fill.
bool TBalloonLook::DrawImage(TCanvas* Canvas, const TRect& Client, bool Stretch) {
  if (!HasGraphic(FImage.get())) return false;
  try {
    TGraphic* g = FImage->Graphic();
    const TRect r = base::BalloonImageRect(Stretch, Client, FHost->Width(), g->Width(), g->Height(),
                                           base::StemMetrics(FStemSize).Height);
    if (r.IsEmpty()) return false;
    if (Stretch)
      Canvas->StretchDraw(r, g);
    else
      Canvas->Draw(r.Left, r.Top, g);
    return true;
  } catch (...) {
    return false;
  }
}

void TBalloonLook::DrawBackground(TCanvas* Canvas, const TRect& Client, bool Opaque) {
  // A stretched image covers the whole client area, so nothing else is drawn.
  const bool stretched = FImageStretch && DrawImage(Canvas, Client, true);
  if (stretched) return;
  // A pop-up is always filled. A hint is filled unless its colour is clNone. The fill is fully
  // opaque during the opaque pass.
  if (FKind == base::TBalloonKind::bkPopUp || FHost->Color() != clNone)
    FillAlphaRect(Canvas, Client, FHost->Color(), Opaque ? 255 : FAlphaValue);
  if (!FImageStretch) DrawImage(Canvas, Client, false);
}

void TBalloonLook::DrawBalloon(TCanvas* Canvas) {
  if (!Canvas || !Canvas->Handle()) return;
  const TRect client = FHost->ClientRect();
  const int top = FLayout.ContentTop;
  // Before any corner is chosen, the stem is drawn at the top right.
  const int corner = FCorner == base::scNone ? base::scTopRight : FCorner;

  // Painting off screen (a test's bitmap, the layered window's picture) has no window region to
  // cut the corners: the same shape clips here.
  HDC dc = Canvas->Handle();
  const int saved = SaveDC(dc);
  if (HRGN clip = BalloonRegion(corner, FHost->Width(), FHost->Height(), FStemSize)) {
    POINT org{0, 0};
    // Clip regions are in device coordinates, so the region is moved by the viewport origin.
    // RestoreDC below removes the clip again.
    GetViewportOrgEx(dc, &org);
    OffsetRgn(clip, org.x, org.y);
    ExtSelectClipRgn(dc, clip, RGN_AND);
    DeleteObject(clip);
  }
  DrawBalloon(Canvas, client, top, corner);
  RestoreDC(dc, saved);
}

void TBalloonLook::DrawBalloon(TCanvas* Canvas, const TRect& client, int top, int corner) {
  const unsigned flags = TextFlags();
  DrawBackground(Canvas, client, FOpaquePass);
  // The one-pixel outline follows the same region that shapes the window.
  HBRUSH frame = CreateAlphaBrush(FFrameColor == clDefault ? clBlack : FFrameColor, 255);
  HRGN region = BalloonRegion(corner, FHost->Width(), FHost->Height(), FStemSize);
  if (region && frame) FrameRgn(Canvas->Handle(), region, frame, 1, 1);
  if (region) DeleteObject(region);
  if (frame) DeleteObject(frame);

  const int iconX = FKind == base::TBalloonKind::bkPopUp ? 12 : 10;
  // If the system list is missing, the icon is switched off, so the header below starts at the
  // left edge (x = 4).
  if (FShowIcon && FIcon >= base::ikApplication && FIcon <= base::ikWarning) {
    if (FImages)
      FImages->Draw(Canvas, iconX, top + 8, FIcon - base::ikApplication);
    else
      FShowIcon = false;
  } else if (FShowIcon && FIcon == base::ikCustom && HasGraphic(FPicture.get())) {
    Canvas->Draw(10, top + 8, FPicture->Graphic());
  }

  Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  if (FShowHeader) {
    TRect r = client;
    r.Left = FShowIcon ? FIconSize.cx + 20 : 4;
    // Example: a header height of 30 and a text height of 16 give (30 - 16 + 4) / 2 = 9, so the
    // header starts 9 pixels below the content top (never less than 8).
    r.Top += top + std::max(8, (FLayout.HeaderHeight - FLayout.HeaderTextSize.cy + 4) / 2);
    Canvas->Font()->Assign(FHeaderFont.get());
    if (FHeaderGlow != clNone) DrawGlowTextEx(Canvas, r, FHeader, FHeaderGlow, 88);
    Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    Canvas->DrawText(FHeader, r, flags);
  }
  if (!FBody.empty()) {
    // The body starts below the header. A pop-up leaves 8 pixels on the right, a hint 12.
    TRect r{12, FLayout.HeaderHeight + top, client.Right - (FKind == base::TBalloonKind::bkPopUp ? 8 : 12),
            client.Bottom + top};
    Canvas->Font()->Assign(FHost->Font());
    Canvas->DrawText(FBody, r, flags);
  }
}

void TBalloonLook::PresentLayered() {
  HWND wnd = FHost->Handle();
  RECT wr;
  GetWindowRect(wnd, &wr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  if (w <= 0 || h <= 0) return;
  // Each bitmap starts as 32-bit black at the window's size.
  auto blank = [&](TBitmap& b) {
    b.SetPixelFormat(TPixelFormat::pf32bit);
    b.SetSize(w, h);
    b.Canvas()->Brush()->SetStyle(TBrushStyle::bsSolid);
    b.Canvas()->Brush()->SetColor(clBlack);
    b.Canvas()->FillRect({0, 0, w, h});
  };
  // Everything with an opaque body, then the body alone, then the window's shape: the difference
  // tells which pixels are drawing (opaque) and which are body (translucent).
  TBitmap full, plain, shape;
  blank(full);
  blank(plain);
  blank(shape);
  FOpaquePass = true;
  try {
    // The host paints into the bitmap's DC passed as WParam. HandleBalloonMessage leaves such a
    // paint to the host.
    FHost->Perform(WM_PAINT, reinterpret_cast<WPARAM>(full.Canvas()->Handle()), 0);
  } catch (...) {
    // The opaque pass is switched off again on failure, so later paints keep the translucent body.
    FOpaquePass = false;
    throw;
  }
  FOpaquePass = false;
  {
    TCanvas canvas(plain.Canvas()->Handle());
    DrawBackground(&canvas, FHost->ClientRect(), true);
  }
  if (HRGN region = BalloonRegion(FCorner, w, h, FStemSize)) {
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRgn(shape.Canvas()->Handle(), region, white);
    DeleteObject(white);
    DeleteObject(region);
  }
  // Pending GDI drawing is flushed before the pixels are read.
  GdiFlush();
  base::ComposeBalloonAlpha(full.View(), plain.View(), shape.View(), FAlphaValue);
  win::UpdateLayered(wnd, &full);
}

void TBalloonLook::PlaceWindow(const TRect& R, bool Show) {
  HWND wnd = FHost->Handle();
  // A layered window is used only below full opacity.
  const bool layered = FAlphaValue < 255;
  win::SetLayered(wnd, layered);
  FShownLayered = layered;
  // The window is sized without redrawing; a layered window gets its picture next, before it is
  // shown.
  SetWindowPos(wnd, HWND_TOPMOST, R.Left, R.Top, R.Width(), R.Height(), SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOREDRAW);
  if (layered) PresentLayered();
  if (Show) ShowPlacedWindow();
}

void TBalloonLook::RefreshLayered() {
  if (FHost->HandleAllocated() && IsWindowVisible(FHost->Handle()) && win::IsLayered(FHost->Handle())) PresentLayered();
}

void TBalloonLook::ShowPlacedWindow() {
  // Rearmed so the next hide is reported again.
  FHideReported = false;
  SetWindowPos(FHost->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  FHost->TControl::SetVisible(true);
}

void TBalloonLook::SetIconSizeFromImages() {
  if (FImages) FIconSize = {FImages->Width(), FImages->Height()};
}

void TBalloonLook::HideWindow() {
  // Does nothing when there is no window or it is already hidden.
  if (!FHost->HandleAllocated() || !IsWindowVisible(FHost->Handle())) return;
  SetWindowPos(FHost->Handle(), nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TBalloonLook::HandleBalloonMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGED: {
      bool showing = false, hiding = false;
      // WM_SHOWWINDOW gives the direction in WParam; WM_WINDOWPOSCHANGED gives it in the WINDOWPOS
      // flags.
      if (Message.Msg == WM_SHOWWINDOW) {
        showing = Message.WParam != 0;
        hiding = !showing;
      } else {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
        showing = (pos->flags & SWP_SHOWWINDOW) != 0;
        hiding = (pos->flags & SWP_HIDEWINDOW) != 0;
      }
      if (showing) {
        FHideReported = false;
        // Only WM_SHOWWINDOW reapplies the region. FHideReported makes sure the two messages
        // report one hide only once.
        if (Message.Msg == WM_SHOWWINDOW) ApplyRegion();
      }
      if (hiding && !FHideReported) {
        // Only a hidden balloon lets its window go, and only later: releasing it inside a
        // show-window message would destroy a window that is just appearing.
        FHideReported = true;
        FHost->TControl::SetVisible(false);
        PostMessageW(FHost->Handle(), CM_RELEASE, 0, 0);
        DoHide();
      }
      // Returns false so the host still processes both messages.
      return false;
    }
    case CM_RELEASE:
      // A balloon shown again before the posted message arrives keeps its window, as does one that
      // is still activating.
      if (!FActivating && FHost->HandleAllocated() && !IsWindowVisible(FHost->Handle())) FHost->DestroyHandle();
      return true;
    case WM_ERASEBKGND:
      if (FActivating) return false;
      // The background counts as erased, except during activation.
      Message.Result = 1;
      return true;
    // The non-client area is never painted, so no border appears.
    case WM_NCPAINT: return true;
    case WM_PAINT:
      // WParam 0 is a real paint. For a layered window, the update region is validated and the
      // picture is pushed again. A nonzero WParam is PresentLayered's own paint into a bitmap,
      // which goes to the host.
      if (Message.WParam == 0 && FHost->HandleAllocated() && win::IsLayered(FHost->Handle())) {
        PAINTSTRUCT ps;
        BeginPaint(FHost->Handle(), &ps);
        EndPaint(FHost->Handle(), &ps);
        PresentLayered();
        return true;
      }
      return false;
    default: return false;
  }
}
