/*
 * Keeps one graphic of any registered kind. It picks the class from a file extension, through a
 * registry of factories shared by all pictures, or from the first bytes of the data. Each graphic
 * it adopts has its OnChange pointed at the picture, which then fires its own OnChange. Loads
 * build the new graphic first and adopt it only after loading succeeds, so a failed load keeps the
 * current graphic.
 */
#include "win/graphics/picture.h"

#include <map>
#include <mutex>

#include "base/strings.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/gif_image.h"
#include "win/graphics/icon.h"
#include "win/graphics/jpeg_image.h"
#include "win/graphics/png_image.h"

namespace {

struct Format {
  std::string description;
  TPicture::TGraphicFactory factory;
};

std::map<std::string, Format>& Formats() {
  // Built on first use from the built-in formats; later registrations add entries or replace them.
  static std::map<std::string, Format> formats = [] {
    std::map<std::string, Format> f;
    f["bmp"] = {"Bitmaps", [] { return std::make_unique<TBitmap>(); }};
    f["ico"] = {"Icons", [] { return std::make_unique<TIcon>(); }};
    f["png"] = {"Portable Network Graphics", [] { return std::make_unique<TPngImage>(); }};
    f["jpg"] = {"JPEG Image File", [] { return std::make_unique<TJPEGImage>(); }};
    // Copies the jpg entry, so both extensions make the same class.
    f["jpeg"] = f["jpg"];
    f["gif"] = {"GIF Image", [] { return std::make_unique<TGIFImage>(); }};
    return f;
  }();
  return formats;
}

std::string ExtensionOf(const std::string& FileName) {
  const size_t dot = FileName.find_last_of('.');
  const size_t sep = FileName.find_last_of("\\/:");
  // A dot that comes before the last path separator belongs to a folder name. For "dir.v2\photo"
  // the result is empty; for "a/b.PNG" it is "png".
  if (dot == std::string::npos || (sep != std::string::npos && sep > dot)) return {};
  return base::LowerCase(FileName.substr(dot + 1));
}

std::unique_ptr<TGraphic> GraphicForBytes(std::string_view b) {
  // Reading past the end gives 0, so short data simply fails each test.
  auto at = [&](size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0u; };
  // The PNG check requires all 8 signature bytes to be present, though only bytes 0 to 3 are
  // compared.
  if (b.size() >= 8 && at(0) == 0x89 && b.substr(1, 3) == "PNG") return std::make_unique<TPngImage>();
  if (at(0) == 0xFF && at(1) == 0xD8) return std::make_unique<TJPEGImage>();
  if (b.substr(0, 2) == "BM") return std::make_unique<TBitmap>();
  if (at(0) == 0 && at(1) == 0 && at(2) == 1 && at(3) == 0) return std::make_unique<TIcon>();
  if (b.substr(0, 4) == "GIF8") {
    // GIF goes through the registry, so a class registered for "gif" also replaces the built-in
    // one here.
    if (auto factory = TPicture::FileFormat("gif")) return factory();
  }
  return nullptr;
}

}  // namespace

void TPicture::RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                  TGraphicFactory Factory) {
  Formats()[base::LowerCase(Extension)] = {Description, std::move(Factory)};
}

TPicture::TGraphicFactory TPicture::FileFormat(const std::string& Extension) {
  auto it = Formats().find(base::LowerCase(Extension));
  // Returns a copy of the stored factory, or nullptr for an unknown extension.
  return it == Formats().end() ? nullptr : it->second.factory;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed() { base::Fire(OnChange, this); }

void TPicture::Adopt(std::unique_ptr<TGraphic> Value) {
  FGraphic = std::move(Value);
  // This overwrites any handler the graphic already had, so the picture becomes its only listener.
  if (FGraphic) FGraphic->OnChange = [this](base::TObject*) { Changed(); };
  Changed();
}

void TPicture::SetGraphic(const TGraphic* Value) { Adopt(Value ? Value->Clone() : nullptr); }

void TPicture::SetGraphic(std::unique_ptr<TGraphic> Value) { Adopt(std::move(Value)); }

void TPicture::Assign(const base::TPersistent* Source) {
  if (Source == this) return;
  if (!Source) {
    // The cast selects the copying overload, which empties the picture.
    SetGraphic(static_cast<const TGraphic*>(nullptr));
    return;
  }
  if (auto* p = dynamic_cast<const TPicture*>(Source)) {
    // Copies the other picture's graphic; an empty source empties this picture.
    SetGraphic(p->Graphic());
    return;
  }
  if (auto* g = dynamic_cast<const TGraphic*>(Source)) {
    SetGraphic(g);
    return;
  }
  base::TPersistent::Assign(Source);
}

void TPicture::AssignTo(base::TPersistent* Dest) const {
  // Only a picture that holds a graphic assigns into one; otherwise the base class handles it.
  if (auto* g = dynamic_cast<TGraphic*>(Dest); g && FGraphic) {
    g->Assign(FGraphic.get());
    return;
  }
  base::TPersistent::AssignTo(Dest);
}

TBitmap* TPicture::Bitmap() {
  // Replacing the graphic fires OnChange; an existing bitmap is returned as it is.
  if (!dynamic_cast<TBitmap*>(FGraphic.get())) Adopt(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::Icon() {
  if (!dynamic_cast<TIcon*>(FGraphic.get())) Adopt(std::make_unique<TIcon>());
  return static_cast<TIcon*>(FGraphic.get());
}

int TPicture::Width() const { return FGraphic ? FGraphic->Width() : 0; }
int TPicture::Height() const { return FGraphic ? FGraphic->Height() : 0; }

void TPicture::LoadFromFile(const std::string& FileName) { LoadFromFile(FileName, base::DecodeLimits{}); }

void TPicture::LoadFromFile(const std::string& FileName, const base::DecodeLimits& Limits) {
  const std::string ext = ExtensionOf(FileName);
  auto factory = FileFormat(ext);
  if (!factory) throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
  auto g = factory();
  // The limits are set before the load, so the load reads within them.
  g->SetLimits(Limits);
  g->LoadFromFile(FileName);
  Adopt(std::move(g));
}

void TPicture::SaveToFile(const std::string& FileName) const {
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::LoadFromStream(std::string_view Bytes) {
  auto g = GraphicForBytes(Bytes);
  if (!g) throw EInvalidGraphic("Unsupported picture format");
  g->LoadFromStream(Bytes);
  Adopt(std::move(g));
}

void TPicture::LoadFromResourceName(HINSTANCE Instance, const std::string& ResName, const wchar_t* ResType) {
  LoadFromStream(win::ResourceBytes(Instance, ResName, ResType));
}
