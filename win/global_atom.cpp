/*
 * Registers a named global atom, reusing an existing one without taking ownership, and deletes
 * only an atom this object itself added.
 */
#include "win/global_atom.h"

#include "win/wide.h"

namespace win {

void TGlobalAtom::Register(const std::string& Name) {
  Delete();
  FAtom = 0;
  if (Name.empty()) return;
  std::wstring name = Wide(Name);
  // An atom found here belongs to someone else, so FOwned stays false.
  FAtom = GlobalFindAtomW(name.c_str());
  if (FAtom == 0) {
    FAtom = GlobalAddAtomW(name.c_str());
    FOwned = FAtom != 0;
  }
}

void TGlobalAtom::Delete() {
  if (FOwned && FAtom) GlobalDeleteAtom(FAtom);
  FOwned = false;
  FAtom = 0;
}

bool TGlobalAtom::Exists(const std::string& Name) { return !Name.empty() && GlobalFindAtomW(Wide(Name).c_str()) != 0; }

}  // namespace win
