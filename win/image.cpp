/*
 * Keeps a picture and draws it into the client area at a rectangle worked out from the stretch,
 * proportional and centre settings. Every setter and every change of the picture runs
 * PictureChanged. It resizes the control for AutoSize, brings a plain bitmap's transparency in
 * line, decides whether the control is opaque and repaints. FDrawing marks a paint in progress, so
 * a change raised while drawing neither touches the bitmap's transparency nor invalidates again.
 */
#include "win/image.h"

#include "win/graphics/bitmap.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
  ControlStyle().Include(TControlStyleFlag::csReplicatable);
  FPicture->OnChange = [this](TObject* sender) { PictureChanged(sender); };
  SetBounds(0, 0, 105, 105);
}

// The body runs before FPicture is destroyed, so clearing the handler first stops the dying
// picture from calling back into this control.
TImage::~TImage() { FPicture->OnChange = nullptr; }

TRect TImage::DestRect() const { return DestRectFor(FPicture->Width(), FPicture->Height()); }

TRect TImage::DestRectFor(int PictureWidth, int PictureHeight) const {
  int w = PictureWidth, h = PictureHeight;
  int cw = ClientWidth(), ch = ClientHeight();
  // Scaling happens when Stretch is on, or when Proportional is on and the picture is larger than
  // the client in either direction; under Proportional alone a smaller picture keeps its natural
  // size.
  if (FStretch || (FProportional && (w > cw || h > ch))) {
    if (FProportional && w > 0 && h > 0) {
      double aspect = static_cast<double>(w) / h;
      // Example: a 200x100 picture in a 100x100 client has aspect 2, so width becomes 100 and
      // height 50, which fits; each branch fits one side first and falls back to the other when
      // that fit overflows.
      if (w > h) {
        w = cw;
        h = static_cast<int>(cw / aspect);
        if (h > ch) {
          h = ch;
          w = static_cast<int>(ch * aspect);
        }
      } else {
        h = ch;
        w = static_cast<int>(ch * aspect);
        if (w > cw) {
          w = cw;
          h = static_cast<int>(cw / aspect);
        }
      }
    } else {
      // Stretch without Proportional, or a picture with a zero side, fills the whole client.
      w = cw;
      h = ch;
    }
  }
  TRect r{0, 0, w, h};
  // The offset is half the leftover space; an unscaled picture larger than the client gets a
  // negative offset and is cut equally on both sides.
  if (FCenter) r.Offset((cw - w) / 2, (ch - h) / 2);
  return r;
}

void TImage::Paint() {
  TGraphic* graphic = FPicture->Graphic();
  if (!graphic || graphic->Empty()) return;
  // Restoring the saved value rather than writing false keeps a nested paint from clearing the
  // outer one's flag, and the catch restores it when drawing throws.
  bool saved = FDrawing;
  FDrawing = true;
  try {
    Canvas()->StretchDraw(DestRect(), graphic);
  } catch (...) {
    FDrawing = saved;
    throw;
  }
  FDrawing = saved;
}

void TImage::PictureChanged(TObject* Sender) {
  if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
    SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
  TGraphic* graphic = FPicture->Graphic();
  // Only plain bitmaps follow the image's Transparent; a PNG keeps the transparency of its alpha.
  if (auto* bitmap = dynamic_cast<TBitmap*>(graphic); bitmap && bitmap->Transparent() != FTransparent && !FDrawing)
    bitmap->SetTransparent(FTransparent);
  TRect d = DestRect();
  // A bitmap with its own alpha lets the background through its clear parts: it covers nothing.
  auto* bitmap = dynamic_cast<TBitmap*>(graphic);
  const bool ownAlpha = bitmap && bitmap->BitCount() == 32 && bitmap->AlphaFormat() != TAlphaFormat::afIgnored;
  // Opaque only when a non-transparent graphic without its own alpha reaches every edge of the
  // control; any gap or see-through part leaves csOpaque off.
  bool covers = graphic && !graphic->Transparent() && !ownAlpha && d.Left <= 0 && d.Top <= 0 && d.Right >= Width() &&
                d.Bottom >= Height();
  if (covers)
    ControlStyle().Include(TControlStyleFlag::csOpaque);
  else
    ControlStyle().Exclude(TControlStyleFlag::csOpaque);
  if (!FDrawing) Invalidate();
}

void TImage::SetStretch(bool Value) {
  if (FStretch == Value) return;
  FStretch = Value;
  PictureChanged(this);
}

void TImage::SetCenter(bool Value) {
  if (FCenter == Value) return;
  FCenter = Value;
  PictureChanged(this);
}

void TImage::SetProportional(bool Value) {
  if (FProportional == Value) return;
  FProportional = Value;
  PictureChanged(this);
}

void TImage::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  PictureChanged(this);
}

void TImage::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  // Turning AutoSize off keeps the current size; only turning it on fits the control to the
  // picture again.
  if (Value) PictureChanged(this);
}
