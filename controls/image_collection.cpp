/*
 * Loads pictures into collection items, each owning one TPicture along with the name and byte size
 * it was loaded from. TImageCollection builds its items through the collection factory and reports
 * the owner it was given, with Items and Add casting back to TImageItem.
 */
#include "controls/image_collection.h"

#include <algorithm>

#include "base/files.h"
#include "base/strings.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/icon.h"
#include "win/graphics/jpeg_image.h"
#include "win/graphics/picture.h"

TImageItem::TImageItem(base::TCollection* Collection)
    : base::TCollectionItem(Collection), FPicture(std::make_unique<TPicture>()) {}

// The graphic is released before the picture itself is destroyed.
TImageItem::~TImageItem() { FPicture->SetGraphic(static_cast<const TGraphic*>(nullptr)); }

void TImageItem::Assign(const base::TPersistent* Source) {
  if (auto* item = dynamic_cast<const TImageItem*>(Source)) {
    // Assigning an item to itself does nothing.
    if (item != this) FPicture->Assign(item->FPicture.get());
    return;
  }
  base::TCollectionItem::Assign(Source);
}

bool TImageItem::Transparent() const { return FPicture->Graphic() && FPicture->Graphic()->Transparent(); }

void TImageItem::SetTransparent(bool Value) {
  TGraphic* g = FPicture->Graphic();
  if (g && g->Transparent() != Value) g->SetTransparent(Value);
}

// An item with no name shows as "Image".
std::string TImageItem::GetDisplayName() const { return FName.empty() ? "Image" : FName; }

void TImageItem::LoadFromFile(const std::string& FileName) {
  if (!base::FileExists(FileName)) return;
  try {
    FPicture->LoadFromFile(FileName);
    FName = FileName;
    // A negative size from FileSize is stored as 0.
    FSize = std::max<int64_t>(base::FileSize(FileName), 0);
  } catch (const std::exception&) {
    // A picture that cannot be read leaves the item as it was so far.
  }
}

void TImageItem::LoadFromResource(HINSTANCE Instance, const std::string& ResName, const wchar_t* ResType) {
  try {
    const std::string bytes = win::ResourceBytes(Instance, ResName, ResType);
    const size_t dot = ResName.find_last_of('.');
    // The extension is compared in lower case, so LOGO.JPG gets a JPEG graphic, and a name without
    // a dot keeps the current graphic.
    const std::string ext = dot == std::string::npos ? "" : base::LowerCase(ResName.substr(dot));
    if (ext == ".jpg")
      FPicture->SetGraphic(std::make_unique<TJPEGImage>());
    else if (ext == ".bmp")
      FPicture->SetGraphic(std::make_unique<TBitmap>());
    else if (ext == ".ico")
      FPicture->SetGraphic(std::make_unique<TIcon>());
    TGraphic* g = FPicture->Graphic();
    if (!g) return;  // no graphic to load into
    // If loading fails after a new graphic was set, that graphic stays while the name and size
    // keep their earlier values.
    g->LoadFromStream(bytes);
    FName = ResName;
    FSize = static_cast<int64_t>(bytes.size());
  } catch (const std::exception&) {
    // Missing resources and bad data are not the caller's problem here.
  }
}

TImageCollection::TImageCollection(base::TPersistent* AOwner)
    : base::TCollection(base::TCollection::FactoryOf<TImageItem>()), FOwner(AOwner) {}
