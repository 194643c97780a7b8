/*
 * Builds the GDI brush for a TBrush description on first use and deletes it whenever the
 * description changes. Handle tries three sources in turn: a wrapped foreign handle, then a
 * non-empty pattern bitmap, then the style and colour. Only the cached FHandle is deleted here; a
 * foreign handle and the stock null brush are left alone.
 */
#include "win/graphics/brush.h"

#include "win/graphics/bitmap.h"
#include "win/graphics/color.h"

void TBrush::Assign(const base::TPersistent* Source) {
  if (auto* b = dynamic_cast<const TBrush*>(Source)) {
    if (b == this) return;
    FColor = b->FColor;
    FStyle = b->FStyle;
    // The pattern bitmap is copied as a pointer, so both brushes share a bitmap that neither owns.
    FBitmap = b->FBitmap;
    FForeign = b->FForeign;
    DescriptionChanged();
    return;
  }
  TGraphicsObject::Assign(Source);
}

HBRUSH TBrush::Handle() const {
  if (FForeign) return FForeign;
  if (!FHandle) {
    const COLORREF c = GdiColor(FColor);
    if (FBitmap && !FBitmap->Empty()) {
      FHandle.Reset(CreatePatternBrush(FBitmap->Handle()));
    } else {
      switch (FStyle) {
        case TBrushStyle::bsSolid: FHandle.Reset(CreateSolidBrush(c)); break;
        // A clear brush is the stock null brush and is not cached, so FHandle stays empty and
        // nothing is deleted later.
        case TBrushStyle::bsClear: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        default: {
          // Indexed by the TBrushStyle value. The first two slots stand for bsSolid and bsClear,
          // which are handled above. For example, bsCross (6) gives HS_CROSS.
          static const int hatches[] = {0,        0,           HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL,
                                        HS_CROSS, HS_DIAGCROSS};
          FHandle.Reset(CreateHatchBrush(hatches[static_cast<int>(FStyle)], c));
        }
      }
    }
  }
  return FHandle.Get();
}

void TBrush::SetHandle(HBRUSH Value) {
  // The change is announced before the cached brush is deleted, as in DescriptionChanged, so a
  // canvas can select it out first.
  Changed();
  FHandle.Reset();
  FForeign = Value;
}

void TBrush::DescriptionChanged() {
  Changed();
  FHandle.Reset();
  FForeign = nullptr;
}

void TBrush::SetColor(TColor Value) {
  // The early return is skipped while a foreign handle is in use, so setting the same colour still
  // drops that handle and goes back to the description.
  if (Value == FColor && !FForeign) return;
  FColor = Value;
  if (FStyle == TBrushStyle::bsClear) FStyle = TBrushStyle::bsSolid;  // a colour means a visible brush
  DescriptionChanged();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == FStyle && !FForeign) return;
  FStyle = Value;
  DescriptionChanged();
}

void TBrush::SetBitmap(TBitmap* Value) {
  FBitmap = Value;
  DescriptionChanged();
}
