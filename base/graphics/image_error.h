#pragma once
// The error every picture decoder raises for data it cannot or will not read, and the size limits
// that keep a hostile header from asking for gigabytes.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace base {

class ImageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A picture refused for its size alone (its data may be sound): the caller's limits said no.
class ImageTooLarge : public ImageError {
public:
  using ImageError::ImageError;
};

struct DecodeLimits {
  int maxSide = 32768;
  int64_t maxPixels = int64_t{64} * 1024 * 1024;  // 256 MB of 32-bit pixels
};

// Throws ImageError without pixels, ImageTooLarge outside the limits.
void CheckImageSize(int64_t width, int64_t height, const DecodeLimits& limits, const char* format);

}  // namespace base
