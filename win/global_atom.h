#pragma once
// A global atom that marks a running program. The instance that added the atom deletes it, once;
// an instance that found it already present leaves it to its owner, and an empty name adds none.
#include <string>

#include "win/win32.h"

namespace win {

class TGlobalAtom {
public:
  TGlobalAtom() = default;
  explicit TGlobalAtom(const std::string& Name) { Register(Name); }
  ~TGlobalAtom() { Delete(); }
  TGlobalAtom(const TGlobalAtom&) = delete;
  TGlobalAtom& operator=(const TGlobalAtom&) = delete;

  // Looks the atom up and adds it when none exists. Replaces an atom this object held.
  void Register(const std::string& Name);
  // Deletes the atom when this object added it; later calls do nothing.
  void Delete();

  ATOM Atom() const { return FAtom; }
  // True when this object added the atom (and will delete it).
  bool Owned() const { return FOwned; }

  static bool Exists(const std::string& Name);

private:
  ATOM FAtom = 0;
  bool FOwned = false;
};

}  // namespace win
