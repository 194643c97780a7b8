#include "base/xml_memory.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <pugixml.hpp>

#if defined(__SANITIZE_ADDRESS__)
#define BRISA_KEEP_DOCUMENT_MEMORY 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRISA_KEEP_DOCUMENT_MEMORY 0
#endif
#endif
#ifndef BRISA_KEEP_DOCUMENT_MEMORY
#define BRISA_KEEP_DOCUMENT_MEMORY 1
#endif

namespace base {
namespace {

// Every block carries its usable size in front of it; 16 bytes keep the block as aligned as
// malloc's own.
struct alignas(16) THeader {
  size_t size;
};

}  // namespace

// --- TBlockPool ---

TBlockPool::~TBlockPool() {
  for (const Kept& k : kept_) std::free(k.header);
}

void* TBlockPool::Allocate(size_t Size) {
  if (Size >= kMinKept) {
    std::lock_guard lock(mutex_);
    auto best = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
      if (it->size >= Size && it->size / 2 <= Size && (best == kept_.end() || it->size < best->size)) best = it;
    if (best != kept_.end()) {
      void* header = best->header;
      keptBytes_ -= best->size;
      *best = kept_.back();
      kept_.pop_back();
      return static_cast<THeader*>(header) + 1;
    }
  }
  if (Size > SIZE_MAX - sizeof(THeader)) return nullptr;
  auto* header = static_cast<THeader*>(std::malloc(sizeof(THeader) + Size));
  if (!header) return nullptr;
  header->size = Size;
  return header + 1;
}

void TBlockPool::Deallocate(void* Block) {
  if (!Block) return;
  THeader* header = static_cast<THeader*>(Block) - 1;
  const size_t size = header->size;
  if (size >= kMinKept) {
    std::lock_guard lock(mutex_);
    if (keptBytes_ + size <= maxKept_) {
      try {
        kept_.push_back({header, size});
        keptBytes_ += size;
        return;
      } catch (const std::bad_alloc&) {
        // Not kept, then: freed below.
      }
    }
  }
  std::free(header);
}

size_t TBlockPool::KeptBytes() const {
  std::lock_guard lock(mutex_);
  return keptBytes_;
}

size_t TBlockPool::KeptBlocks() const {
  std::lock_guard lock(mutex_);
  return kept_.size();
}

// --- TBufferShelf ---

std::string TBufferShelf::Take() {
  std::lock_guard lock(mutex_);
  if (buffers_.empty()) return {};
  auto largest = std::max_element(buffers_.begin(), buffers_.end(), [](const std::string& a, const std::string& b) {
    return a.capacity() < b.capacity();
  });
  std::string buffer = std::move(*largest);
  *largest = std::move(buffers_.back());
  buffers_.pop_back();
  buffer.clear();
  return buffer;
}

void TBufferShelf::GiveBack(std::string Buffer) {
  if (Buffer.capacity() < kMinKept || Buffer.capacity() > kMaxKept || maxBuffers_ == 0) return;
  std::lock_guard lock(mutex_);
  if (buffers_.size() < maxBuffers_) {
    try {
      buffers_.push_back(std::move(Buffer));
    } catch (const std::bad_alloc&) {
      // Not kept: the buffer is freed as it goes.
    }
    return;
  }
  auto smallest = std::min_element(buffers_.begin(), buffers_.end(), [](const std::string& a, const std::string& b) {
    return a.capacity() < b.capacity();
  });
  if (smallest->capacity() < Buffer.capacity()) *smallest = std::move(Buffer);
}

size_t TBufferShelf::Count() const {
  std::lock_guard lock(mutex_);
  return buffers_.size();
}

// --- the process's own ---

namespace {

#if BRISA_KEEP_DOCUMENT_MEMORY
// Both live for the whole process and are never destroyed: a document freed by another static
// object's destructor at exit still finds them. The node pages of the largest real document (the
// national alert index) take about 1 MB; a few documents are alive at once.
constexpr size_t kMaxKeptParserBytes = 8 * 1024 * 1024;
constexpr size_t kMaxKeptBuffers = 8;

TBlockPool& ParserPool() {
  static TBlockPool* const pool = std::make_unique<TBlockPool>(kMaxKeptParserBytes).release();
  return *pool;
}

TBufferShelf& DocumentShelf() {
  static TBufferShelf* const shelf = std::make_unique<TBufferShelf>(kMaxKeptBuffers).release();
  return *shelf;
}

void* ParserAllocate(size_t size) { return ParserPool().Allocate(size); }
void ParserDeallocate(void* block) { ParserPool().Deallocate(block); }

// Installed while the program starts, before any document exists: the parser must free every
// block with the function that matches the one that allocated it.
[[maybe_unused]] const bool kParserPoolInstalled = [] {
  pugi::set_memory_management_functions(ParserAllocate, ParserDeallocate);
  return true;
}();
#endif

}  // namespace

std::string TakeDocumentBuffer() {
#if BRISA_KEEP_DOCUMENT_MEMORY
  return DocumentShelf().Take();
#else
  return {};
#endif
}

void GiveBackDocumentBuffer(std::string Buffer) {
#if BRISA_KEEP_DOCUMENT_MEMORY
  DocumentShelf().GiveBack(std::move(Buffer));
#else
  (void)Buffer;
#endif
}

}  // namespace base
