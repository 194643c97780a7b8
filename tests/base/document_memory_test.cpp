// The kept memory of parsed documents, the fast text search the document cleaning uses, and
// reading a whole file into a caller's buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "base/files.h"
#include "base/text_search.h"
#include "base/xml_document.h"
#include "base/xml_memory.h"
#include "tests/support/test_paths.h"

using namespace base;

TEST(BlockPool, FreedLargeBlocksServeLaterRequestsTheyFit) {
  constexpr size_t kPage = 32 * 1024;
  TBlockPool pool(4 * kPage + 1024);
  void* a = pool.Allocate(kPage);
  void* b = pool.Allocate(3 * kPage);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
  std::memset(a, 1, kPage);
  std::memset(b, 2, 3 * kPage);
  pool.Deallocate(a);
  pool.Deallocate(b);
  EXPECT_EQ(pool.KeptBlocks(), 2u);
  EXPECT_EQ(pool.KeptBytes(), 4 * kPage);
  // The best fit comes back: the page for a page, the large block for a request it holds and
  // that is more than half its size.
  EXPECT_EQ(pool.Allocate(kPage - 100), a);
  EXPECT_EQ(pool.Allocate(2 * kPage), b);
  EXPECT_EQ(pool.KeptBytes(), 0u);
  // A block twice the size asked for or more is not handed out for it.
  pool.Deallocate(b);
  void* small = pool.Allocate(kPage);
  EXPECT_NE(small, b);
  std::memset(small, 3, kPage);
  // A block that would take the pool past its limit, and a small block, are freed at once.
  EXPECT_EQ(pool.Allocate(2 * kPage), b);
  pool.Deallocate(a);
  pool.Deallocate(b);
  EXPECT_EQ(pool.KeptBytes(), 4 * kPage);
  pool.Deallocate(small);
  EXPECT_EQ(pool.KeptBytes(), 4 * kPage);
  void* tiny = pool.Allocate(100);
  pool.Deallocate(tiny);
  EXPECT_EQ(pool.KeptBlocks(), 2u);
  pool.Deallocate(nullptr);
  EXPECT_EQ(pool.Allocate(SIZE_MAX), nullptr);
}

TEST(BufferShelf, KeepsTheLargestBuffersWorthKeeping) {
  TBufferShelf shelf(2);
  EXPECT_TRUE(shelf.Take().empty());
  const auto withCapacity = [](size_t n) {
    std::string s;
    s.reserve(n);
    s = "old text";
    return s;
  };
  shelf.GiveBack(withCapacity(100));                         // too small to be worth it
  shelf.GiveBack(withCapacity(TBufferShelf::kMaxKept + 1));  // too large to keep around
  EXPECT_EQ(shelf.Count(), 0u);
  shelf.GiveBack(withCapacity(64 * 1024));
  shelf.GiveBack(withCapacity(300 * 1024));
  shelf.GiveBack(withCapacity(200 * 1024));  // the shelf is full: it takes the 64 KB one's place
  EXPECT_EQ(shelf.Count(), 2u);
  std::string first = shelf.Take();
  EXPECT_TRUE(first.empty());
  EXPECT_GE(first.capacity(), 300u * 1024);
  EXPECT_GE(shelf.Take().capacity(), 200u * 1024);
  EXPECT_EQ(shelf.Count(), 0u);
}

// Documents parsed in kept memory read as any other, one after another and several at once.
TEST(BlockPool, DocumentsParsedOneAfterAnotherStayIntact) {
  std::string big = "<r>";
  for (int i = 0; i < 20000; ++i) big += "<e a=\"" + std::to_string(i) + "\">t&amp;" + std::to_string(i) + "</e>";
  big += "</r>";
  for (int round = 0; round < 3; ++round) {
    TXMLDocument first, second;
    std::string text = TakeDocumentBuffer();
    text.assign(big);
    first.LoadInPlace(std::move(text));
    second.LoadInPlace(big);
    const std::string saved = first.SaveToXml();
    EXPECT_NE(saved.find("<e a=\"0\">t&amp;0</e>"), std::string::npos);
    EXPECT_NE(saved.find("<e a=\"19999\">t&amp;19999</e></r>"), std::string::npos);
    EXPECT_EQ(saved, second.SaveToXml());
  }
}

TEST(TextSearch, FindsWhatStringViewFinds) {
  // Texts of every length around the sixteen-byte blocks, with matches at every place.
  std::mt19937 random(7);
  const std::string alphabet = "ab&c:\n\xFF";
  for (size_t length = 0; length < 70; ++length) {
    for (int sample = 0; sample < 20; ++sample) {
      std::string text;
      for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
      const std::string_view view(text);
      for (size_t from = 0; from <= length + 1; ++from) {
        for (char c : std::string("a&\n\xFFz"))
          ASSERT_EQ(FindByte(view, c, from), view.find(c, from)) << text << " " << from << " " << c;
        for (std::string_view what : {"", "c:", "cap:", "ab&", "b", "&c:\n", "zz", "aba", "a&&a", "ca:\xFF\n:c"})
          ASSERT_EQ(FindBytes(view, what, from), view.find(what, from)) << text << " " << from << " " << what;
      }
    }
  }
  // A match at the very end, and one that would run past it.
  EXPECT_EQ(FindBytes(std::string(40, 'x') + "faultcode", "faultcode"), 40u);
  EXPECT_EQ(FindBytes(std::string(40, 'x') + "faultcod", "faultcode"), std::string_view::npos);
}

TEST(Files, ReadFileBytesReplacesTheBufferWithTheWholeFile) {
  testsupport::ScratchDir dir;
  std::string large;
  for (int i = 0; large.size() < 200 * 1024; ++i) large += std::to_string(i) + "\r\n";
  for (const std::string& content : {std::string(), std::string("x"), std::string(64 * 1024, 'y'), large}) {
    SCOPED_TRACE(content.size());
    const std::string path = dir.File("f.bin");
    ASSERT_TRUE(WriteFileAtomic(path, content));
    std::string bytes(1000, 'z');
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, content);
  }
  std::string kept = "kept";
  EXPECT_FALSE(ReadFileBytes(dir.File("missing.bin"), kept));
  EXPECT_EQ(kept, "kept");
}
