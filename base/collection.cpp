/*
 * Owns a collection's items in a vector of unique pointers. Insert builds each item through the
 * factory, gives it the next ID and calls AfterConstruction once it stands in the vector. Delete
 * and Clear destroy items.
 */
#include "base/collection.h"

namespace base {

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  // Linear scan by pointer identity; an item missing from its collection's list gives -1.
  for (int i = 0; i < FCollection->Count(); ++i)
    if (FCollection->Items(i) == this) return i;
  return -1;
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw Exception("List index out of bounds (" + std::to_string(Index) + ")");
  return FItems[static_cast<size_t>(Index)].get();
}

TCollectionItem* TCollection::Add() { return Insert(Count()); }

TCollectionItem* TCollection::Insert(int Index) {
  if (Index < 0 || Index > Count()) throw Exception("List index out of bounds (" + std::to_string(Index) + ")");
  std::unique_ptr<TCollectionItem> item = FFactory(this);
  // IDs never repeat: after items 0, 1 and 2, deleting one still gives the next item ID 3.
  item->FID = FNextID++;
  TCollectionItem* raw = item.get();
  FItems.insert(FItems.begin() + Index, std::move(item));
  raw->AfterConstruction();
  return raw;
}

void TCollection::Delete(int Index) {
  Items(Index);  // range check
  FItems.erase(FItems.begin() + Index);
}

void TCollection::Clear() { FItems.clear(); }

}  // namespace base
