#pragma once
// The object model every component of the suite shares: persistent objects that can be assigned,
// and components that own other components and free them when they go.
//
// Ownership follows the owner rule: a component created with an owner is destroyed by that owner
// (or earlier, by destroying it explicitly, which removes it from its owner). Create owned
// components with MakeOwned, never with a bare new.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace base {

// The framework's general error, with the message the user sees.
class Exception : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Raised when a value cannot be converted or assigned (the framework's conversion error).
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
  // The dynamic type's name as written in the code ("TForecastItem").
  std::string ClassName() const;
};

class TPersistent : public TObject {
public:
  // Copies Source into this object. The default asks the source to assign itself to us and
  // raises EConvertError when neither side knows the other.
  virtual void Assign(const TPersistent* Source);

protected:
  virtual void AssignTo(TPersistent* Dest) const;
  virtual TPersistent* GetOwner() const { return nullptr; }
};

enum class TComponentStateFlag { csLoading, csReading, csDestroying, csDesigning };

class TComponent : public TPersistent {
public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const { return FComponents.at(static_cast<size_t>(Index)); }
  int ComponentIndex() const;
  TComponent* FindComponent(std::string_view AName) const;

  const std::string& Name() const { return FName; }
  virtual void SetName(const std::string& Value) { FName = Value; }

  bool Destroying() const { return FDestroying; }

  // Called once construction (and any reading of stored properties) is complete.
  virtual void Loaded() {}

protected:
  // AComponent is being inserted into (Insert) or removed from (Remove) this owner's list.
  enum class TOperation { opInsert, opRemove };
  virtual void Notification(TComponent* AComponent, TOperation Operation) {}
  TPersistent* GetOwner() const override { return FOwner; }

private:
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::string FName;
  bool FDestroying = false;
};

// Delphi's TFoo.Create(Owner): a component the owner frees. Without an owner the caller must take
// the result over (use MakeUnowned instead).
template <class T, class... Args>
T* MakeOwned(TComponent* AOwner, Args&&... args) {
  if (!AOwner) throw Exception("MakeOwned needs an owner");
  return std::make_unique<T>(AOwner, std::forward<Args>(args)...).release();
}

template <class T, class... Args>
std::unique_ptr<T> MakeUnowned(Args&&... args) {
  return std::make_unique<T>(nullptr, std::forward<Args>(args)...);
}

// Destroys a component that may be owned; the owner forgets it first (Delphi's Free).
void FreeComponent(TComponent* AComponent);

// Frees a component, owned or not, when the scope ends (a form shown for one call).
class TFreeComponentScope {
public:
  explicit TFreeComponentScope(TComponent* AComponent) : FComponent(AComponent) {}
  ~TFreeComponentScope() { FreeComponent(FComponent); }
  TFreeComponentScope(const TFreeComponentScope&) = delete;
  TFreeComponentScope& operator=(const TFreeComponentScope&) = delete;

private:
  TComponent* FComponent;
};

}  // namespace base
