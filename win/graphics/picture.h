#pragma once
// A holder of one picture of any kind: it creates the right graphic class for a file (by its
// extension) or for bytes (by their signature), copies pictures on assignment and forwards the
// graphic's changes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/component.h"
#include "base/events.h"
#include "win/graphics/graphic.h"

class TBitmap;
class TIcon;

class TPicture : public base::TPersistent {
public:
  using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

  TPicture();
  ~TPicture() override;
  void Assign(const base::TPersistent* Source) override;

  // The current picture (nullptr when there is none).
  TGraphic* Graphic() const { return FGraphic.get(); }
  // Holds a copy of Value (nothing for nullptr).
  void SetGraphic(const TGraphic* Value);
  // Takes Value over.
  void SetGraphic(std::unique_ptr<TGraphic> Value);
  // The picture as a bitmap; a picture of another kind (or none) is replaced by an empty bitmap.
  TBitmap* Bitmap();
  TIcon* Icon();

  int Width() const;
  int Height() const;

  // Chooses the class by the file's extension; EInvalidGraphic for an unknown one.
  void LoadFromFile(const std::string& FileName);
  // The same, read within Limits (a picture beyond them is refused with EInvalidGraphic).
  void LoadFromFile(const std::string& FileName, const base::DecodeLimits& Limits);
  void SaveToFile(const std::string& FileName) const;
  // Chooses the class by the data's signature (PNG, JPEG, GIF, bitmap, icon).
  void LoadFromStream(std::string_view Bytes);
  void LoadFromResourceName(HINSTANCE Instance, const std::string& ResName, const wchar_t* ResType = RT_RCDATA);

  base::TNotifyEvent OnChange;

  // File extensions ("png", without the dot, any case) and their graphic classes.
  static void RegisterFileFormat(const std::string& Extension, const std::string& Description, TGraphicFactory Factory);
  static TGraphicFactory FileFormat(const std::string& Extension);

protected:
  void AssignTo(base::TPersistent* Dest) const override;

private:
  void Changed();
  void Adopt(std::unique_ptr<TGraphic> Value);

  std::unique_ptr<TGraphic> FGraphic;
};
