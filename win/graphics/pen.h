/*
 * The order of each enum here indexes the tables in pen.cpp that turn its values into GDI
 * constants.
 */
#pragma once
// A pen description and its GDI pen, plus the raster mode the canvas draws lines with.
#include "base/graphics/types.h"
#include "win/graphics/gdi_handles.h"
#include "win/graphics/graphics_object.h"

// This order must match the styles table in TPen::Handle.
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// This order must match the modes table in TPen::Rop2; pmCopy, the default, gives R2_COPYPEN.
enum class TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};

class TPen : public TGraphicsObject {
public:
  void Assign(const base::TPersistent* Source) override;
  HPEN Handle() const;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value);
  // The SetROP2 value of Mode.
  int Rop2() const;

private:
  void DescriptionChanged();

  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = TPenStyle::psSolid;
  TPenMode FMode = TPenMode::pmCopy;
  // Mutable so the const Handle can create the pen on first use; it stays empty until then and
  // after each description change.
  mutable win::GdiObject<HPEN> FHandle;
};
