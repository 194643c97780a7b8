/*
 * Checks a picture's sides before its pixels are made: a side of zero or less raises ImageError,
 * and any side or area beyond the limits raises ImageTooLarge.
 */
#include "base/graphics/image_error.h"

namespace base {

void CheckImageSize(int64_t width, int64_t height, const DecodeLimits& limits, const char* format) {
  if (width <= 0 || height <= 0) throw ImageError(std::string(format) + " image has no pixels");
  if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels)
    throw ImageTooLarge(std::string(format) + " image is too large (" + std::to_string(width) + " x " +
                        std::to_string(height) + ")");
}

}  // namespace base
