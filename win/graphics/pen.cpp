/*
 * Turns the pen description into a GDI pen created on first use, and turns the pen mode into a
 * SetROP2 value.
 */
#include "win/graphics/pen.h"

#include "win/graphics/color.h"

void TPen::Assign(const base::TPersistent* Source) {
  if (auto* p = dynamic_cast<const TPen*>(Source)) {
    if (p == this) return;
    FColor = p->FColor;
    FWidth = p->FWidth;
    FStyle = p->FStyle;
    FMode = p->FMode;
    DescriptionChanged();
    return;
  }
  TGraphicsObject::Assign(Source);
}

HPEN TPen::Handle() const {
  if (!FHandle) {
    // The table is indexed by TPenStyle in declaration order, so psClear gives PS_NULL.
    static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    FHandle.Reset(CreatePen(styles[static_cast<int>(FStyle)], FWidth, GdiColor(FColor)));
  }
  return FHandle.Get();
}

int TPen::Rop2() const {
  static const int modes[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,        R2_COPYPEN,  R2_NOTCOPYPEN,
                              R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN,
                              R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
  // The table is indexed by TPenMode in declaration order, so pmXor gives R2_XORPEN.
  return modes[static_cast<int>(FMode)];
}

void TPen::DescriptionChanged() {
  // The order matters: the canvas hook in Changed runs while the old handle still exists. Reset
  // then drops that handle, and the next Handle call builds a new one.
  Changed();
  FHandle.Reset();
}

void TPen::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  DescriptionChanged();
}

void TPen::SetWidth(int Value) {
  // Negative widths are ignored.
  if (Value < 0 || Value == FWidth) return;
  FWidth = Value;
  DescriptionChanged();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  DescriptionChanged();
}

void TPen::SetMode(TPenMode Value) {
  if (Value == FMode) return;
  FMode = Value;
  // The mode is not part of the GDI pen, so the current handle stays valid.
  Changed();
}
