#pragma once
// A font description and its GDI font.
#include <string>

#include "base/graphics/types.h"
#include "base/set.h"
#include "win/graphics/gdi_handles.h"
#include "win/graphics/graphics_object.h"

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = base::TSet<TFontStyle>;
enum class TFontPitch { fpDefault, fpVariable, fpFixed };
enum class TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType };

class TFont : public TGraphicsObject {
public:
  TFont();
  void Assign(const base::TPersistent* Source) override;

  // The GDI font of the current description, created on first use and kept until a change.
  HFONT Handle() const;
  // Takes over the description of an existing font (the handle itself stays the caller's).
  void SetHandle(HFONT Value);

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  // Size in points; Height in pixels (negative: character height without internal leading).
  int Size() const;
  void SetSize(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  // Angle of the baseline in tenths of a degree, counter-clockwise.
  int Orientation() const { return FOrientation; }
  void SetOrientation(int Value);
  int Charset() const { return FCharset; }
  void SetCharset(int Value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  TFontQuality Quality() const { return FQuality; }
  void SetQuality(TFontQuality Value);
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value > 0 ? Value : 96; }

  // The screen's logical pixels per inch, read once.
  static int ScreenPixelsPerInch();

private:
  void DescriptionChanged();

  std::string FName = "Tahoma";
  int FHeight = 0;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
  int FOrientation = 0;
  int FCharset = 1;  // DEFAULT_CHARSET
  TFontPitch FPitch = TFontPitch::fpDefault;
  TFontQuality FQuality = TFontQuality::fqDefault;
  int FPixelsPerInch = 96;
  mutable win::GdiObject<HFONT> FHandle;
};
