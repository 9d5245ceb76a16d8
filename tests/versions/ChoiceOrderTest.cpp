#include "versions/ChoiceOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "versions/VersionRandom.h"

namespace morva::test {
namespace {

using Ref = ChoiceReference;

TEST(ChoiceReferenceTest, ChoicesThatReferToOthersAreKnownByTheirWords) {
  const struct {
    const char* choice;
    Ref expected;
  } cases[] = {
      // By letter: the question keeps its order.
      {"Both a and b", Ref::Letters},
      {"a and c", Ref::Letters},
      {"A, B and C", Ref::Letters},
      {"(a) & (d)", Ref::Letters},
      {"a/b", Ref::Letters},
      {"Only d", Ref::Letters},
      {"c only", Ref::Letters},
      {"All except b", Ref::Letters},
      {"None of the above but c", Ref::Letters},
      {"Neither a nor b", Ref::Letters},
      {"Answers a and b are correct", Ref::Letters},
      {"Both a and b are mammals", Ref::Letters},
      {"All of these, not e", Ref::Letters},
      {"Same as the previous one", Ref::Letters},
      {"A", Ref::Letters},  // a blood group, perhaps: kept in order all the same
      // By place or as a whole: the choice keeps its place.
      {"All of the above", Ref::Place},
      {"NONE OF THE ABOVE.", Ref::Place},
      {"None of these", Ref::Place},
      {"Any of them", Ref::Place},
      {"All of the following", Ref::Place},
      {"The others are wrong", Ref::Place},
      {"None", Ref::Place},
      {"Both are correct", Ref::Place},
      {"Neither", Ref::Place},
      // Ordinary choices.
      {"A dog and a cat", Ref::None},
      {"Vitamin D", Ref::None},
      {"All mammals lay eggs", Ref::None},
      {"True", Ref::None},
      {"e = mc2", Ref::None},
      {"Paris", Ref::None},
      {"", Ref::None},
      {"\x82t\x82", Ref::None},  // CP437 letters are part of words
  };
  for (const auto& c : cases) EXPECT_EQ(ReferenceOf(c.choice), c.expected) << '"' << c.choice << '"';
}

// The arrangements the shuffle gives a question over many seeds.
std::set<std::vector<std::size_t>> Arrangements(const std::vector<std::string>& choices) {
  std::set<std::vector<std::size_t>> seen;
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    VersionRandom random(seed);
    std::vector<std::size_t> order = ShuffledChoiceOrder(choices, random);
    std::vector<std::size_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::size_t> all(choices.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    EXPECT_EQ(sorted, all) << "every choice printed once";
    seen.insert(order);
  }
  return seen;
}

TEST(ShuffledChoiceOrderTest, PinnedChoicesKeepTheirPlaceAndTheOthersMoveOnlyWithinTheirRuns) {
  // `runs` gives each place its run: places of one letter exchange choices
  // among themselves, "." keeps its choice. The test asks for every
  // arrangement those runs allow, and no other.
  const struct {
    std::vector<std::string> choices;
    std::string runs;
    std::size_t arrangements;
  } cases[] = {
      {{"Paris", "Rome", "Madrid", "Berlin"}, "aaaa", 24},
      {{"Paris", "Rome", "Madrid", "All of the above"}, "aaa.", 6},
      {{"Paris", "Rome", "None of these", "Madrid", "Berlin"}, "aa.bb", 4},
      {{"All of the below", "Paris", "Rome", "Madrid"}, ".aaa", 6},
      {{"Paris", "Rome", "All of the above", "Madrid", "None of the above"}, "aa.b.", 2},
      {{"Paris", "None", "Rome"}, "a.b", 1},
      {{"Paris", "Rome", "Madrid", "Both a and b"}, "....", 1},
      {{"Only c", "Rome", "Madrid", "All of the above"}, "....", 1},
      {{"Paris", "The previous one", "Rome"}, "...", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runs);
    const auto arrangements = Arrangements(c.choices);
    EXPECT_EQ(arrangements.size(), c.arrangements);
    for (const std::vector<std::size_t>& order : arrangements) {
      for (std::size_t place = 0; place < order.size(); ++place) {
        EXPECT_EQ(c.runs[order[place]], c.runs[place]) << "the choice of place " << place << " came from another run";
        if (c.runs[place] == '.') {
          EXPECT_EQ(order[place], place);
        }
      }
    }
  }
}

// The draw must be even, or the versions favour some orders.
TEST(VersionRandomTest, ShufflesAndPicksAreEvenlySpread) {
  VersionRandom random(20260101);
  std::map<std::vector<int>, int> full, picked;
  const int rounds = 24000;
  for (int round = 0; round < rounds; ++round) {
    std::vector<int> items = {0, 1, 2, 3};
    random.Shuffle(std::span<int>(items));
    ++full[items];
    items = {0, 1, 2, 3};
    random.ShuffleFront(std::span<int>(items), 2);
    ++picked[{items[0], items[1]}];
  }
  ASSERT_EQ(full.size(), 24u);
  for (const auto& [order, count] : full) EXPECT_NEAR(count, rounds / 24, rounds / 24 / 5);
  ASSERT_EQ(picked.size(), 12u);
  for (const auto& [pair, count] : picked) EXPECT_NEAR(count, rounds / 12, rounds / 12 / 5);
  // Bounds far from a power of two, where a plain remainder would be uneven.
  const std::size_t huge = (std::size_t{1} << 63) + (std::size_t{1} << 62);
  int high = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::size_t draw = random.Below(huge);
    ASSERT_LT(draw, huge);
    high += draw >= huge / 2;
  }
  EXPECT_NEAR(high, 2000, 200) << "a plain remainder would put five eighths in the lower half";
}

}  // namespace
}  // namespace morva::test
