// The quiz codec as the player builds it (without exceptions anywhere but
// in the codec) when memory runs out: it says so and gives nothing, and the
// player goes on. Allocations here fail on demand: the test replaces the
// global operator new.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "quiz/lzw_codec.h"

namespace {

// The nth allocation of at least minBytes fails (0: none fails).
struct FailingAllocations {
  std::size_t minBytes = 0;
  int nth = 0;
  int seen = 0;
};
FailingAllocations failing;

void* allocate(std::size_t n) {
  if (failing.nth > 0 && n >= failing.minBytes && ++failing.seen == failing.nth) return nullptr;
  return std::malloc(n == 0 ? 1 : n);
}

// Out of line: inlined into operator delete, free() draws a false warning of mismatched allocation.
[[gnu::noinline]] void release(void* p) { std::free(p); }

}  // namespace

void* operator new(std::size_t n) {
  if (void* p = allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }

namespace mirvo {
namespace {

int reports = 0;
void countReport() { ++reports; }

// Bytes that hardly pack: the result buffer is then the largest allocation.
std::vector<std::uint8_t> noise(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  std::uint32_t x = 2463534242u;
  for (auto& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<std::uint8_t>(x);
  }
  return bytes;
}

enum class Direction { Pack, Unpack };

struct Case {
  const char* what;
  Direction direction;
  int nth;      // which large allocation fails: the working state comes first, then the result
  int reports;  // the working state of pack fails quietly; the rest is reported
};

TEST(CodecOutOfMemory, FailsCleanlyWherever) {
  const std::vector<std::uint8_t> input = noise(60000);
  std::vector<std::uint8_t> packed;
  ASSERT_EQ(lzw::pack(input, packed), lzw::kOk);
  lzw::setAllocationFailureHook(&countReport);

  const Case cases[] = {
      {"pack: working state", Direction::Pack, 1, 0},
      {"pack: result, thrown through the codec", Direction::Pack, 2, 1},
      {"unpack: working state", Direction::Unpack, 1, 1},
      {"unpack: result, thrown through the codec", Direction::Unpack, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reports = 0;
    std::vector<std::uint8_t> output{1, 2, 3};
    failing = {1024, c.nth, 0};
    const std::int32_t got =
        c.direction == Direction::Pack ? lzw::pack(input, output) : lzw::unpack(packed, output);
    const int seen = failing.seen;
    failing = {};
    EXPECT_EQ(got, lzw::kOutOfMemory);
    EXPECT_TRUE(output.empty());
    EXPECT_EQ(reports, c.reports);
    EXPECT_GE(seen, c.nth);  // the allocation meant did fail
  }

  // Memory back, both directions work again.
  std::vector<std::uint8_t> again;
  ASSERT_EQ(lzw::pack(input, again), lzw::kOk);
  EXPECT_EQ(again, packed);
  ASSERT_EQ(lzw::unpack(packed, again), lzw::kOk);
  EXPECT_EQ(again, input);
  lzw::setAllocationFailureHook(nullptr);
}

}  // namespace
}  // namespace mirvo
