#pragma once
// An owned list of pictures, each loaded from a file or a module resource, with the name it came
// from and its size in bytes.
#include <cstdint>
#include <memory>
#include <string>

#include "base/collection.h"
#include "win/win32.h"

class TPicture;

class TImageItem : public base::TCollectionItem {
public:
  explicit TImageItem(base::TCollection* Collection);
  ~TImageItem() override;
  void Assign(const base::TPersistent* Source) override;

  TPicture* Picture() const { return FPicture.get(); }
  const std::string& Name() const { return FName; }
  int64_t Size() const { return FSize; }
  // The picture's transparency; False and ignored while the picture holds no graphic.
  bool Transparent() const;
  void SetTransparent(bool Value);

  std::string GetDisplayName() const override;
  void SetDisplayName(const std::string& Value) override { FName = Value; }

  // Nothing when the file does not exist; errors are swallowed, keeping what was set so far.
  virtual void LoadFromFile(const std::string& FileName);
  // ".jpg", ".bmp" and ".ico" names get a new graphic of that kind; any other keeps the current
  // one. Errors (missing resource, no graphic, bad data) are swallowed.
  virtual void LoadFromResource(HINSTANCE Instance, const std::string& ResName, const wchar_t* ResType);

private:
  std::unique_ptr<TPicture> FPicture;
  std::string FName;
  int64_t FSize = 0;
};

class TImageCollection : public base::TCollection {
public:
  explicit TImageCollection(base::TPersistent* AOwner);
  TImageItem* Items(int Index) const { return static_cast<TImageItem*>(base::TCollection::Items(Index)); }
  TImageItem* Add() { return static_cast<TImageItem*>(base::TCollection::Add()); }
  base::TPersistent* GetOwner() const override { return FOwner; }

private:
  base::TPersistent* FOwner;
};
