#pragma once
// Collections of persistent items that the collection owns, in order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/component.h"

namespace base {

class TCollection;

class TCollectionItem : public TPersistent {
public:
  explicit TCollectionItem(TCollection* Collection) : FCollection(Collection) {}

  TCollection* Collection() const { return FCollection; }
  int Index() const;
  int ID() const { return FID; }

  // Runs once the item stands in its collection, so overridden operations reach the final class
  // (what Delphi's constructors get from virtual calls).
  virtual void AfterConstruction() {}

  std::string DisplayName() const { return GetDisplayName(); }
  virtual std::string GetDisplayName() const { return ClassName(); }
  virtual void SetDisplayName(const std::string& Value) {}

protected:
  TPersistent* GetOwner() const override;

private:
  friend class TCollection;
  TCollection* FCollection;
  int FID = 0;
};

class TCollection : public TPersistent {
public:
  using ItemFactory = std::function<std::unique_ptr<TCollectionItem>(TCollection*)>;

  explicit TCollection(ItemFactory Factory) : FFactory(std::move(Factory)) {}
  template <class Item>
  static ItemFactory FactoryOf() {
    return [](TCollection* c) { return std::make_unique<Item>(c); };
  }

  int Count() const { return static_cast<int>(FItems.size()); }
  TCollectionItem* Items(int Index) const;
  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);
  void Delete(int Index);
  void Clear();

  // The component that owns the collection (nothing by default).
  TPersistent* GetOwner() const override { return nullptr; }

private:
  ItemFactory FFactory;
  std::vector<std::unique_ptr<TCollectionItem>> FItems;
  int FNextID = 0;
};

}  // namespace base
