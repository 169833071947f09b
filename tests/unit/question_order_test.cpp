// The order questions are shown in: the quiz's own, or one drawn per start.
#include "evaluation/question_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace mirvo {
namespace {

std::vector<int> identity(int n) {
  std::vector<int> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i;
  return v;
}

TEST(ShownOrder, FixedIsTheQuizsOrderAndShuffledIsAPermutationOfIt) {
  for (const int count : {0, 1, 2, 3, 30, 96}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(shownOrder(count, QuestionOrder::Fixed, 12345), identity(count));
    for (const std::uint32_t seed : {0u, 1u, 0xFFFFFFFFu, 0x9E3779B9u}) {
      std::vector<int> shuffled = shownOrder(count, QuestionOrder::Shuffled, seed);
      EXPECT_EQ(shuffled, shownOrder(count, QuestionOrder::Shuffled, seed)) << "the same seed, the same order";
      std::sort(shuffled.begin(), shuffled.end());
      EXPECT_EQ(shuffled, identity(count));
    }
  }
  EXPECT_TRUE(shownOrder(-1, QuestionOrder::Shuffled, 7).empty());
}

// Successive clock readings (seeds a few apart) must not give the same or
// nearly the same order, and every question must come first now and then.
TEST(ShownOrder, NeighbouringSeedsGiveDifferentOrdersAndEveryQuestionLeads) {
  constexpr int kQuestions = 10;
  constexpr std::uint32_t kStarts = 2000;
  std::set<std::vector<int>> orders;
  std::vector<int> leads(kQuestions, 0);
  for (std::uint32_t tick = 0; tick < kStarts; ++tick) {
    const std::vector<int> order = shownOrder(kQuestions, QuestionOrder::Shuffled, 1000000 + tick);
    orders.insert(order);
    ++leads[static_cast<std::size_t>(order.front())];
  }
  EXPECT_GT(orders.size(), kStarts * 99 / 100);
  // 200 expected each; a fair draw stays far inside these bounds.
  for (int n : leads) {
    EXPECT_GT(n, 120);
    EXPECT_LT(n, 280);
  }
}

}  // namespace
}  // namespace mirvo
