#pragma once
// Memory for picture pixels. A picture of the imagery is megabytes, made and dropped at every
// step of an animation; the Windows heap hands a block that large back to the system when it is
// freed, so the next picture of the same size is fresh pages again (each page cleared and mapped
// by the system: tens of milliseconds for 12 MB under Wine). Large blocks freed here wait a while
// in a small cache for the next picture instead, bounded in count and bytes.
#include <cstddef>
#include <cstdint>

namespace base {

// Blocks of at least this many bytes go through the cache; smaller ones are ordinary heap blocks,
// which the heap keeps for its next blocks itself (the Windows heap gives back blocks of about a
// megabyte and more; a radar picture of 600 x 550 is 1.3 MB).
inline constexpr size_t kPixelPoolMinBytes = size_t{960} * 1024;
// What the cache may hold at most while nothing uses it.
inline constexpr size_t kPixelPoolMaxBytes = size_t{16} * 1024 * 1024;
inline constexpr int kPixelPoolMaxBlocks = 4;

// A block of at least Bytes (uninitialised); Capacity receives its real size, which FreePixels
// needs back. Throws std::bad_alloc.
uint8_t* AllocatePixels(size_t Bytes, size_t& Capacity);
void FreePixels(uint8_t* Block, size_t Capacity);
// Gives every cached block back to the system (when the program trims its working set).
void TrimPixelPool();
// Bytes held by the cache (for tests and benchmarks).
size_t PixelPoolBytes();

}  // namespace base
