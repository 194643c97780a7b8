#pragma once
// A picture as the window-free weather service sees it: something that loads a file and can be
// copied. The window layer's picture class plugs in through TWxPictureOf; the program installs a
// factory so that services can make their own pictures (condition icon, logo, radar thumbnail).
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/graphics/image_error.h"

namespace service {

class TWxPicture {
public:
  virtual ~TWxPicture() = default;
  // Throws when the file cannot be read, is not a picture, or is larger than a picture a service
  // shows may be (base::kShownPictureLimits: the files come from servers).
  virtual void LoadFromFile(const std::string& FileName) = 0;
  // Copies Source (a picture of the same kind); nullptr empties the picture.
  virtual void Assign(const TWxPicture* Source) = 0;
};

// Any picture class P with LoadFromFile(const std::string&, const base::DecodeLimits&) and
// Assign(const P*) behind the interface. P is the window layer's TPicture in the programs.
template <class P>
class TWxPictureOf final : public TWxPicture {
public:
  P& Picture() { return FPicture; }
  const P& Picture() const { return FPicture; }
  void LoadFromFile(const std::string& FileName) override {
    FPicture.LoadFromFile(FileName, base::kShownPictureLimits);
  }
  void Assign(const TWxPicture* Source) override {
    auto* source = dynamic_cast<const TWxPictureOf*>(Source);
    FPicture.Assign(source ? &source->FPicture : nullptr);
  }

private:
  P FPicture;
};

using TWxPictureFactory = std::function<std::unique_ptr<TWxPicture>()>;
// Without a factory a service makes no pictures of its own (NewWxPicture returns nullptr).
// Returns the factory set before.
TWxPictureFactory SetWxPictureFactory(TWxPictureFactory Factory);
std::unique_ptr<TWxPicture> NewWxPicture();

// Sets the picture factory for a scope and puts the one before back at its end (tests).
class TWxPictureFactoryScope {
public:
  explicit TWxPictureFactoryScope(TWxPictureFactory Factory) : previous_(SetWxPictureFactory(std::move(Factory))) {}
  ~TWxPictureFactoryScope() { SetWxPictureFactory(std::move(previous_)); }
  TWxPictureFactoryScope(const TWxPictureFactoryScope&) = delete;
  TWxPictureFactoryScope& operator=(const TWxPictureFactoryScope&) = delete;

private:
  TWxPictureFactory previous_;
};

}  // namespace service
