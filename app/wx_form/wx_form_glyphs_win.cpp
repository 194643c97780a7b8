// The main window's image lists of small pictures: GlyphImages (the tray menu's title at 0, the
// connection glyphs 16 online and 19 offline, the pressure trends 40 rising, 41 falling and 42
// steady; the other places stay blank) and MsgImages (information, warning, error, question,
// notice, forecast), with the connection indicator's picture in the status bar.
#include <memory>
#include <string>

#include "app/common/built_in_png_win.h"
#include "app/common/place_control.h"
#include "app/wx_form/wx_form_win.h"
#include "base/component.h"
#include "controls/g_label.h"
#include "controls/n_control.h"
#include "win/graphics/png_image.h"
#include "win/image.h"
#include "win/image_list.h"

namespace {

constexpr int kGlyphCount = 44;
constexpr int kMsgImageCount = 6;

// The program's built-in PNG Name, or a blank picture of Size when it has none.
std::unique_ptr<TPngImage> PngOrBlank(const std::string& Name, int Size) {
  // A program built without the picture keeps the place blank, so the indexes hold.
  std::unique_ptr<TPngImage> png = app::BuiltInPng(Name);
  if (png && !png->Empty()) return png;
  png = std::make_unique<TPngImage>();
  png->CreateBlank(base::PngColorType::RgbAlpha, 8, Size, Size);
  return png;
}

}  // namespace

void TWxForm::CreateGlyphImages() {
  GlyphImages = base::MakeOwned<TPngImageList>(this);
  GlyphImages->SetName("GlyphImages");
  for (int i = 0; i < kGlyphCount; ++i) {
    const std::string name = i == 0 ? std::string("MENUIMG00.PNG") : "GLYPH" + std::to_string(i) + ".PNG";
    GlyphImages->AddPng(PngOrBlank(name, 24).get());
  }
  MsgImages = base::MakeOwned<TPngImageList>(this);
  MsgImages->SetName("MsgImages");
  for (int i = 0; i < kMsgImageCount; ++i) MsgImages->AddPng(PngOrBlank("MSG" + std::to_string(i) + ".PNG", 32).get());

  // The connection glyph stands just before the connection caption.
  if (nStatus && iConnected) {
    iConnectedGlyph = Place<TImage>(this, nStatus, "iConnectedGlyph", iConnected->Left() - 24, 1, 24, 24);
    iConnectedGlyph->SetTransparent(true);
    iConnectedGlyph->SetCenter(true);
  }
}

void TWxForm::ShowConnectionGlyph(bool Online) {
  if (!iConnectedGlyph || !GlyphImages) return;
  const int index = Online ? 16 : 19;
  if (index < GlyphImages->Count()) iConnectedGlyph->Picture()->SetGraphic(GlyphImages->Image(index));
}
