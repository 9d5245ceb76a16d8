/*
 * Checks how a written list of question codes becomes the codes to use, and how sets of codes are
 * merged, ranked and compared with a bank's size. ParseCodeList fills a CodeList or reports an
 * error; DistinctCodes then expands the list, taking the codes from the given CodeSet when it says
 * "all".
 */
#include "versions/CodeList.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

TEST(CodeListTest, CodesAndRangesAreTakenInTheOrderListedEachOnce) {
  const struct {
    std::vector<std::string> pieces;
    std::vector<long> codes;
    std::vector<long> repeated;
  } cases[] = {
      {{"3-5, 1 9-7"}, {3, 4, 5, 1, 9, 8, 7}, {}},
      {{"12,4,7"}, {12, 4, 7}, {}},
      {{"2", "6-8", " 1\t"}, {2, 6, 7, 8, 1}, {}},
      {{"3 - 5,,9"}, {3, 4, 5, 9}, {}},
      {{"5 2 5 1-3"}, {5, 2, 1, 3}, {2, 5}},
      {{"4-4 4"}, {4}, {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pieces.front());
    CodeList list;
    std::string error;
    ASSERT_TRUE(ParseCodeList(c.pieces, list, error)) << error;
    std::vector<long> repeated;
    // In "5 2 5 1-3" the second 5 and the 2 inside 1-3 are dropped from the codes and reported in
    // rising order, as 2, 5. A range written downwards, as 9-7, keeps that direction.
    EXPECT_EQ(DistinctCodes(list, CodeSet(list.entries), repeated), c.codes);
    EXPECT_EQ(repeated, c.repeated);
  }
}

TEST(CodeListTest, AllStandsForTheWholeBank) {
  CodeList list;
  std::string error;
  ASSERT_TRUE(ParseCodeList({"ALL"}, list, error));
  EXPECT_TRUE(list.all);
  std::vector<long> repeated;
  EXPECT_EQ(DistinctCodes(list, CodeSet({{1, 4}}), repeated), (std::vector<long>{1, 2, 3, 4}));
}

TEST(CodeListTest, AnythingElseIsRefusedNamingWhatWasWritten) {
  const struct {
    const char* text;
    const char* named;
  } cases[] = {
      {"3-", "\"3-\""},          {"4 - ", "\"4 -\""},   {"-3", "\"-3\""},
      {"2 x 5", "\"x\""},        {"1.5", "\"1.5\""},     {"3-5-7", "\"3-5-7\""},
      {"7a", "\"7a\""},          {"9999999999999", "\"9999999999999\""},
      {"", "no question code"},  {" , ", "no question code"},
      {"all 5", "\"all\" stands alone"},
  };
  for (const auto& c : cases) {
    CodeList list;
    std::string error;
    EXPECT_FALSE(ParseCodeList({c.text}, list, error)) << c.text;
    EXPECT_NE(error.find(c.named), std::string::npos) << c.text << ": " << error;
  }
}

TEST(CodeSetTest, RanksFollowTheCodesAndOutsideNamesWhatABankLacks) {
  // Reversed, overlapping and adjacent ranges merge: 9-7 and 8-10 give 7-10, 3 and 4 give 3-4. A
  // rank counts the codes below: 0, 3, 4, 7 to 10 and 41 come before 45, hence rank 8.
  const CodeSet set({{9, 7}, {0, 0}, {3, 3}, {45, 50}, {41, 41}, {8, 10}, {4, 4}});
  EXPECT_EQ(DescribeCodes(set.ranges()), "0, 3-4, 7-10, 41, 45-50");
  EXPECT_EQ(set.size(), 14u);
  EXPECT_EQ(set.Rank(0), 0u);
  EXPECT_EQ(set.Rank(4), 2u);
  EXPECT_EQ(set.Rank(7), 3u);
  EXPECT_EQ(set.Rank(45), 8u);
  EXPECT_EQ(set.Rank(50), 13u);
  for (long code : {-1L, 1L, 5L, 11L, 44L, 51L}) EXPECT_EQ(set.Rank(code), CodeSet::kNone) << code;
  // A bank's codes run from 1 to the given size, so 0 is outside each time, and 46 cuts 45-50 down
  // to 47-50.
  EXPECT_EQ(DescribeCodes(set.Outside(40)), "0, 41, 45-50");
  EXPECT_EQ(DescribeCodes(set.Outside(46)), "0, 47-50");
  EXPECT_EQ(DescribeCodes(set.Outside(50)), "0");
}

}  // namespace
}  // namespace morva::test
