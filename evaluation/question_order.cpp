#include "evaluation/question_order.h"

#include <utility>

namespace mirvo {
namespace {

// SplitMix32-style mixing: every seed, the clock's included, gives a
// well-spread stream.
std::uint32_t nextRandom(std::uint32_t& state) {
  state += 0x9E3779B9u;
  std::uint32_t z = state;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

}  // namespace

std::vector<int> shownOrder(int questionCount, QuestionOrder order, std::uint32_t seed) {
  std::vector<int> shown(static_cast<std::size_t>(questionCount > 0 ? questionCount : 0));
  for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = static_cast<int>(i);
  if (order != QuestionOrder::Shuffled) return shown;
  // Fisher-Yates; the bias of a modulo over 32 bits is far below what 96
  // questions could show.
  std::uint32_t state = seed;
  for (std::size_t i = shown.size(); i > 1; --i) {
    const std::size_t j = nextRandom(state) % i;
    std::swap(shown[i - 1], shown[j]);
  }
  return shown;
}

std::vector<int> shownChoiceOrder(const ChoiceParts& choices, int position, std::uint32_t seed) {
  const bool shuffled = choices.order == ChoiceOrder::Shuffled;
  // Each question's stream starts elsewhere: nextRandom spreads any step.
  std::uint32_t state = seed ^ (static_cast<std::uint32_t>(position + 1) * 0x2545F491u);
  return shownOrder(static_cast<int>(choices.texts.size()), shuffled ? QuestionOrder::Shuffled : QuestionOrder::Fixed,
                    nextRandom(state));
}

}  // namespace mirvo
