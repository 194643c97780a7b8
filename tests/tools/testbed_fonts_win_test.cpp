// The test bed's prefix has the fonts the programs draw with: Marlett for the caption buttons'
// glyphs and Tahoma, regular and bold. Without them Wine substitutes
// another face, and the buttons show the digits and letters the glyphs are coded as ("0 1 r"); with
// Wine's own "Tahoma Bold", whose outlines are the regular ones, bold text is drawn regular.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TFontFace {
  std::wstring Face;      // the face the system chose
  std::wstring FullName;  // the face's full name in the font file ("Tahoma Bold")
  LONG Weight = 0;
};

// The font the system gives a request for Face at Weight.
TFontFace Resolve(const wchar_t* Face, LONG Weight, BYTE Charset) {
  LOGFONTW lf{};
  lf.lfHeight = -16;
  lf.lfWeight = Weight;
  lf.lfCharSet = Charset;
  lstrcpynW(lf.lfFaceName, Face, LF_FACESIZE);
  TFontFace out;
  HFONT font = CreateFontIndirectW(&lf);
  HDC dc = CreateCompatibleDC(nullptr);
  if (!font || !dc) {
    if (font) DeleteObject(font);
    if (dc) DeleteDC(dc);
    return out;
  }
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  out.Face = face;
  const UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
  if (size >= sizeof(OUTLINETEXTMETRICW)) {
    std::vector<char> buffer(size);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    if (GetOutlineTextMetricsW(dc, size, otm)) {
      out.FullName = reinterpret_cast<const wchar_t*>(buffer.data() + reinterpret_cast<size_t>(otm->otmpFullName));
      out.Weight = otm->otmTextMetrics.tmWeight;
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  return out;
}

TEST(TestBedFonts, MarlettDrawsTheCaptionGlyphs) {
  const TFontFace marlett = Resolve(L"Marlett", FW_NORMAL, SYMBOL_CHARSET);
  EXPECT_EQ(marlett.Face, L"Marlett") << "Wine put another face in its place";
}

// Bold Tahoma is Tahoma, bold: no other face stands in for it.
TEST(TestBedFonts, TahomaBoldIsTahoma) {
  const TFontFace bold = Resolve(L"Tahoma", FW_BOLD, DEFAULT_CHARSET);
  EXPECT_EQ(bold.Face, L"Tahoma");
  EXPECT_GE(bold.Weight, FW_BOLD);
}

// The ink a word leaves when drawn in Face at Pixels and Weight, black on white with the system's
// default quality, as the programs draw: the sum of every pixel's darkness.
long long Ink(const wchar_t* Face, int Pixels, LONG Weight, const wchar_t* Text) {
  constexpr int kWidth = 240, kHeight = 48;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HFONT font = CreateFontW(-Pixels, 0, 0, 0, Weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, Face);
  long long ink = -1;
  if (dc && bitmap && font) {
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 4, 4, Text, lstrlenW(Text));
    GdiFlush();
    ink = 0;
    const auto* pixel = static_cast<const unsigned char*>(bits);
    for (int i = 0; i < kWidth * kHeight; ++i, pixel += 4) ink += 3 * 255 - pixel[0] - pixel[1] - pixel[2];
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
  }
  if (font) DeleteObject(font);
  if (bitmap) DeleteObject(bitmap);
  if (dc) DeleteDC(dc);
  return ink;
}

// What is drawn, not what the font says of itself: a bold word leaves more ink than the same word
// regular, at the sizes the programs use. A bold face whose glyphs are the regular ones (set wider
// apart) leaves exactly as much.
TEST(TestBedFonts, BoldWordsDrawBold) {
  struct Case {
    const wchar_t* Face;
    int Pixels;
  } cases[] = {{L"Tahoma", 11}, {L"Tahoma", 12}, {L"Tahoma", 13}, {L"Tahoma", 15},
               {L"Tahoma", 16}, {L"Tahoma", 21}, {L"Arial", 13}};
  for (const Case& c : cases) {
    const long long regular = Ink(c.Face, c.Pixels, FW_NORMAL, L"Humidity Wind");
    const long long bold = Ink(c.Face, c.Pixels, FW_BOLD, L"Humidity Wind");
    ASSERT_GT(regular, 0);
    EXPECT_GT(bold * 100, regular * 108) << "bold draws as regular in "
                                         << std::string(c.Face, c.Face + lstrlenW(c.Face)) << " at " << c.Pixels
                                         << " px (ink " << bold << " against " << regular << ")";
  }
}

}  // namespace
