// The test bed's prefix has the fonts the programs draw with: Marlett for the caption buttons'
// glyphs and Tahoma with its own bold face. Without them Wine substitutes another face, and the
// buttons show the digits and letters the glyphs are coded as ("0 1 r"), or bold text is drawn
// regular.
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

TEST(TestBedFonts, TahomaBoldIsItsOwnFace) {
  const TFontFace regular = Resolve(L"Tahoma", FW_NORMAL, DEFAULT_CHARSET);
  const TFontFace bold = Resolve(L"Tahoma", FW_BOLD, DEFAULT_CHARSET);
  EXPECT_EQ(regular.Face, L"Tahoma");
  EXPECT_EQ(bold.Face, L"Tahoma");
  // A bold made up from the regular face keeps the regular face's full name.
  EXPECT_NE(bold.FullName, regular.FullName);
  EXPECT_NE(bold.FullName.find(L"Bold"), std::wstring::npos) << "a bold made up from the regular face";
  EXPECT_GE(bold.Weight, FW_BOLD);
}

}  // namespace
