#pragma once
// Memory of parsed documents that is kept for the next document instead of being handed back to
// the system. Under Wine the heap returns a freed block of about 100 KB or more to the system at
// once, and every page of the next such block then costs a page fault: the parser's node pages
// and the answer's text, freed and taken afresh on every update, cost more than the parse itself.
// Sanitized builds keep nothing, so that the address sanitizer still sees every freed block.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace base {

// Blocks of at least kMinKept bytes are kept when freed, up to MaxKeptBytes in all, and handed out
// again for a request they hold (a block at most twice the size asked for, the best fit).
// Thread-safe.
class TBlockPool {
public:
  static constexpr size_t kMinKept = 16 * 1024;

  explicit TBlockPool(size_t MaxKeptBytes) : maxKept_(MaxKeptBytes) {}
  TBlockPool(const TBlockPool&) = delete;
  TBlockPool& operator=(const TBlockPool&) = delete;
  ~TBlockPool();

  // Null when the system has no memory left, as malloc.
  void* Allocate(size_t Size);
  // Takes null, and blocks of this pool only.
  void Deallocate(void* Block);
  size_t KeptBytes() const;
  size_t KeptBlocks() const;

private:
  struct Kept {
    void* header;
    size_t size;
  };
  mutable std::mutex mutex_;
  std::vector<Kept> kept_;
  size_t keptBytes_ = 0;
  const size_t maxKept_;
};

// Text buffers of at least kMinKept bytes of capacity (and at most kMaxKept) kept when given back,
// up to MaxBuffers of them, for the next answer to be read into. Thread-safe.
class TBufferShelf {
public:
  static constexpr size_t kMinKept = 32 * 1024;
  static constexpr size_t kMaxKept = 8 * 1024 * 1024;

  explicit TBufferShelf(size_t MaxBuffers) : maxBuffers_(MaxBuffers) {}
  // The kept buffer of the largest capacity, empty; an empty new string when none is kept.
  std::string Take();
  // Keeps Buffer when it is worth it: when the shelf is full, instead of a smaller one.
  void GiveBack(std::string Buffer);
  size_t Count() const;

private:
  mutable std::mutex mutex_;
  std::vector<std::string> buffers_;
  const size_t maxBuffers_;
};

// The process's shelf of document texts (the answers the providers read and the trees parsed in
// them); in sanitized builds Take gives a new string and GiveBack frees the buffer.
std::string TakeDocumentBuffer();
void GiveBackDocumentBuffer(std::string Buffer);

// A document's text that goes back to the shelf when its owner goes.
class TDocumentText {
public:
  TDocumentText() = default;
  TDocumentText(const TDocumentText&) = delete;
  TDocumentText& operator=(const TDocumentText&) = delete;
  ~TDocumentText() { GiveBackDocumentBuffer(std::move(text_)); }

  std::string& Keep(std::string Text) {
    GiveBackDocumentBuffer(std::move(text_));
    text_ = std::move(Text);
    return text_;
  }

private:
  std::string text_;
};

}  // namespace base
