#pragma once
// A brush description and its GDI brush. A brush can also wrap a handle made elsewhere (a
// pattern brush of premultiplied pixels, say), which stays its maker's to delete.
#include "base/graphics/types.h"
#include "win/graphics/gdi_handles.h"
#include "win/graphics/graphics_object.h"

class TBitmap;

enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
public:
  void Assign(const base::TPersistent* Source) override;
  HBRUSH Handle() const;
  // Uses Value as the brush until the next change of the description; Value is not deleted here.
  void SetHandle(HBRUSH Value);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);
  // A pattern bitmap (not owned) replaces colour and style while set.
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* Value);

private:
  void DescriptionChanged();

  TColor FColor = clWhite;
  TBrushStyle FStyle = TBrushStyle::bsSolid;
  TBitmap* FBitmap = nullptr;
  HBRUSH FForeign = nullptr;
  mutable win::GdiObject<HBRUSH> FHandle;
};
