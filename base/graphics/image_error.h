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
  // A JPEG's decoding walks every byte of its scans, and a file may repeat a scan until it is as
  // large as a download may be, whatever its pixels: when above 0, a JPEG file of more bytes than
  // this many per pixel (besides kJpegFileAllowance for its tables and notes) is refused unread.
  int maxJpegBytesPerPixel = 0;
};
inline constexpr int64_t kJpegFileAllowance = int64_t{256} * 1024;

// A picture a server sends to be shown small: a condition icon, a radar thumbnail, the promotion an
// update offer puts on the splash. Those are a few dozen to a few hundred pixels a side; within the
// defaults above a download of 8 KB could still ask for 256 MB of pixels and seconds of decoding,
// for an icon's corner of the window.
inline constexpr DecodeLimits kShownPictureLimits{
    .maxSide = 2048, .maxPixels = int64_t{1024} * 1024, .maxJpegBytesPerPixel = 2};

// Throws ImageError without pixels, ImageTooLarge outside the limits.
void CheckImageSize(int64_t width, int64_t height, const DecodeLimits& limits, const char* format);

}  // namespace base
