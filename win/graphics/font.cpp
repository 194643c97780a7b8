/*
 * Keeps a font description and builds its GDI font on first use. Handle fills a LOGFONTW from the
 * fields and caches the font until a setter changes something it depends on; DescriptionChanged
 * then announces the change and deletes the cache. Size converts between points and pixel height
 * through FPixelsPerInch, which starts at the screen's value. Colour is not part of the GDI font,
 * so changing it announces a change but keeps the handle.
 */
#include "win/graphics/font.h"

#include <cwchar>

#include "win/wide.h"

// The default is 8 points. At 96 pixels per inch, MulDiv(8, 96, 72) rounds 10.67 to 11, so FHeight
// is -11.
TFont::TFont() : FPixelsPerInch(ScreenPixelsPerInch()) { FHeight = -MulDiv(8, FPixelsPerInch, 72); }

int TFont::ScreenPixelsPerInch() {
  // Read once per process. Falls back to 96 when no screen context is available or the reported
  // value is not positive.
  static const int ppi = [] {
    HDC dc = GetDC(nullptr);
    int v = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    return v > 0 ? v : 96;
  }();
  return ppi;
}

void TFont::Assign(const base::TPersistent* Source) {
  if (auto* f = dynamic_cast<const TFont*>(Source)) {
    if (f == this) return;
    FName = f->FName;
    FHeight = f->FHeight;
    FColor = f->FColor;
    FStyle = f->FStyle;
    FOrientation = f->FOrientation;
    FCharset = f->FCharset;
    FPitch = f->FPitch;
    FQuality = f->FQuality;
    FPixelsPerInch = f->FPixelsPerInch;
    DescriptionChanged();
    return;
  }
  TGraphicsObject::Assign(Source);
}

HFONT TFont::Handle() const {
  if (!FHandle) {
    LOGFONTW lf{};
    lf.lfHeight = FHeight;
    lf.lfEscapement = FOrientation;
    lf.lfOrientation = FOrientation;
    lf.lfWeight = FStyle.Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(TFontStyle::fsItalic);
    lf.lfUnderline = FStyle.Contains(TFontStyle::fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(TFontStyle::fsStrikeOut);
    lf.lfCharSet = static_cast<BYTE>(FCharset);
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    // Indexed in TFontQuality order; for example, fqClearType (5) gives CLEARTYPE_QUALITY.
    static const BYTE qualities[] = {DEFAULT_QUALITY,        DRAFT_QUALITY,       PROOF_QUALITY,
                                     NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY, CLEARTYPE_QUALITY};
    lf.lfQuality = qualities[static_cast<int>(FQuality)];
    lf.lfPitchAndFamily = FPitch == TFontPitch::fpFixed      ? FIXED_PITCH
                          : FPitch == TFontPitch::fpVariable ? VARIABLE_PITCH
                                                             : DEFAULT_PITCH;
    std::wstring face = win::Wide(FName);
    // Longer names are cut to LF_FACESIZE - 1 characters. The zeroed LOGFONTW keeps the last
    // character a terminator.
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    FHandle.Reset(CreateFontIndirectW(&lf));
  }
  return FHandle.Get();
}

void TFont::SetHandle(HFONT Value) {
  LOGFONTW lf{};
  // A null handle, or one GetObjectW cannot read, leaves the description as it was and announces
  // nothing. Pitch and quality are not taken from the font and keep their current values.
  if (!Value || GetObjectW(Value, sizeof lf, &lf) == 0) return;
  FName = win::Utf8(lf.lfFaceName);
  FHeight = lf.lfHeight;
  FOrientation = lf.lfEscapement;
  TFontStyles s;
  if (lf.lfWeight >= FW_BOLD) s.Include(TFontStyle::fsBold);
  if (lf.lfItalic) s.Include(TFontStyle::fsItalic);
  if (lf.lfUnderline) s.Include(TFontStyle::fsUnderline);
  if (lf.lfStrikeOut) s.Include(TFontStyle::fsStrikeOut);
  FStyle = s;
  FCharset = lf.lfCharSet;
  DescriptionChanged();
}

void TFont::DescriptionChanged() {
  Changed();  // the canvas lets go of the old font first
  FHandle.Reset();
}

void TFont::SetName(const std::string& Value) {
  // An empty name is ignored, so the font always keeps a face name.
  if (Value.empty() || Value == FName) return;
  FName = Value;
  DescriptionChanged();
}

// Converts the pixel height back to points, rounded by MulDiv. For example, -11 at 96 pixels per
// inch gives -MulDiv(-11, 72, 96) = 8. A positive height gives a negative size.
int TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

// For example, 12 points at 96 pixels per inch gives a height of -16.
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

void TFont::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  DescriptionChanged();
}

void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();  // the colour is not part of the GDI font
}

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  DescriptionChanged();
}

void TFont::SetOrientation(int Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  DescriptionChanged();
}

void TFont::SetCharset(int Value) {
  if (Value == FCharset) return;
  FCharset = Value;
  DescriptionChanged();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Value == FPitch) return;
  FPitch = Value;
  DescriptionChanged();
}

void TFont::SetQuality(TFontQuality Value) {
  if (Value == FQuality) return;
  FQuality = Value;
  DescriptionChanged();
}
