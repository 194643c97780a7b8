/*
 * Implements class names, the default assignment chain and the owner rule. A component joins its
 * owner's list in its constructor. Its destructor sets FDestroying, deletes its children from the
 * back of its list, and then leaves its own owner. Each child's destructor calls RemoveComponent
 * on the parent as it goes. Owners hear of every insert, but of removals only while they are not
 * being destroyed themselves.
 */
#include "base/component.h"

#include <algorithm>
#include <cstdlib>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

#include "base/strings.h"

namespace base {

std::string TObject::ClassName() const {
  const char* raw = typeid(*this).name();
  std::string name = raw;
#if defined(__GNUG__)
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, so it is freed with std::free; on failure the
  // mangled name stands.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  if (status == 0 && demangled) name = demangled.get();
#endif
  size_t colon = name.rfind("::");
  // Namespace prefixes are cut: a demangled "base::TComponent" gives "TComponent".
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

void TPersistent::Assign(const TPersistent* Source) {
  if (Source) {
    Source->AssignTo(this);
    return;
  }
  throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) const {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + (Dest ? Dest->ClassName() : "nil"));
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  FDestroying = true;
  // Owned components go last-in first-out; each removes itself from our list.
  while (!FComponents.empty()) {
    // The loop ends only because each child's destructor erases it from FComponents through
    // RemoveComponent, shrinking the list by one per pass.
    TComponent* child = FComponents.back();
    delete child;  // owner rule: we created the ownership, we end it
  }
  if (FOwner) FOwner->RemoveComponent(this);
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, AName)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  Notification(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (it != FComponents.end()) FComponents.erase(it);
  AComponent->FOwner = nullptr;
  if (!FDestroying) Notification(AComponent, TOperation::opRemove);
}

void FreeComponent(TComponent* AComponent) { delete AComponent; }

}  // namespace base
