#pragma once
// Colours as GDI needs them: system colours resolved to the current RGB value.
#include "base/graphics/types.h"

// The RGB value of a colour; a system colour (negative value) becomes the system's current colour.
// Other values (clNone, clDefault included) come back unchanged.
TColor ColorToRGB(TColor Color);

// The COLORREF GDI is given for a colour. clNone and clDefault carry flag bits that GDI reads as
// a palette index out of range, which paints black; the value says so directly.
unsigned long GdiColor(TColor Color);
