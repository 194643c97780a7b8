#include "base/graphics/pixel_pool.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>

namespace base {
namespace {

struct Cached {
  uint8_t* block = nullptr;
  size_t capacity = 0;
};

struct Pool {
  std::mutex lock;
  std::array<Cached, kPixelPoolMaxBlocks> blocks{};
  size_t bytes = 0;
};

Pool& ThePool() {
  // Never destroyed: pictures in static objects may be freed after it otherwise.
  static Pool* pool = new Pool;
  return *pool;
}

// Requests are rounded up to whole 64 KiB so that pictures of nearly the same size share blocks.
size_t Rounded(size_t bytes) {
  constexpr size_t grain = size_t{64} * 1024;
  return (bytes + grain - 1) / grain * grain;
}

}  // namespace

uint8_t* AllocatePixels(size_t Bytes, size_t& Capacity) {
  if (Bytes < kPixelPoolMinBytes) {
    Capacity = Bytes;
    if (Bytes == 0) return nullptr;
    void* p = std::malloc(Bytes);
    if (!p) throw std::bad_alloc();
    return static_cast<uint8_t*>(p);
  }
  Bytes = Rounded(Bytes);
  {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    // The smallest cached block that holds the request, and not one of more than twice its size
    // (a small picture does not pin a large block).
    Cached* best = nullptr;
    for (Cached& c : pool.blocks)
      if (c.block && c.capacity >= Bytes && c.capacity <= 2 * Bytes && (!best || c.capacity < best->capacity))
        best = &c;
    if (best) {
      uint8_t* block = best->block;
      Capacity = best->capacity;
      pool.bytes -= best->capacity;
      *best = {};
      return block;
    }
  }
  void* p = std::malloc(Bytes);
  if (!p) {
    TrimPixelPool();
    p = std::malloc(Bytes);
    if (!p) throw std::bad_alloc();
  }
  Capacity = Bytes;
  return static_cast<uint8_t*>(p);
}

void FreePixels(uint8_t* Block, size_t Capacity) {
  if (!Block) return;
  if (Capacity >= kPixelPoolMinBytes && Capacity <= kPixelPoolMaxBytes) {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    // Room is made by dropping smaller blocks: the large ones are the costly ones to make again.
    for (;;) {
      Cached* freeSlot = nullptr;
      Cached* smallest = nullptr;
      for (Cached& c : pool.blocks) {
        if (!c.block)
          freeSlot = &c;
        else if (!smallest || c.capacity < smallest->capacity)
          smallest = &c;
      }
      if (freeSlot && pool.bytes + Capacity <= kPixelPoolMaxBytes) {
        *freeSlot = {Block, Capacity};
        pool.bytes += Capacity;
        return;
      }
      if (!smallest || smallest->capacity >= Capacity) break;
      std::free(smallest->block);
      pool.bytes -= smallest->capacity;
      *smallest = {};
    }
  }
  std::free(Block);
}

void TrimPixelPool() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> guard(pool.lock);
  for (Cached& c : pool.blocks) {
    std::free(c.block);
    c = {};
  }
  pool.bytes = 0;
}

size_t PixelPoolBytes() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> guard(pool.lock);
  return pool.bytes;
}

}  // namespace base
