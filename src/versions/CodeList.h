#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace morva {

// A code or a range of codes as written: "7" is {7, 7}, "3-9" is {3, 9};
// "9-3" runs downwards and lists 9, 8 ... 3 in that order.
struct CodeRange {
  long first = 0;
  long last = 0;
};

// The question codes a teacher lists, as the listing numbers them: codes and
// ranges separated by blanks or commas, or "all" alone for the whole bank.
struct CodeList {
  bool all = false;
  std::vector<CodeRange> entries;  // in the order written
};

// Parses the pieces of a code list (several arguments read as one list
// separated by blanks). False, with `error` naming the piece at fault, when
// something is not a code, a range or "all" alone, or when nothing is listed.
bool ParseCodeList(const std::vector<std::string>& pieces, CodeList& list, std::string& error);

// A set of codes as ascending, disjoint, non-adjacent ranges: what a pass
// through the bank collects, each code's question stored at its rank.
class CodeSet {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  CodeSet() = default;
  explicit CodeSet(const std::vector<CodeRange>& entries);

  const std::vector<CodeRange>& ranges() const { return ranges_; }
  bool empty() const { return ranges_.empty(); }
  std::size_t size() const { return size_; }
  long lowest() const { return ranges_.front().first; }
  long highest() const { return ranges_.back().last; }
  // The number of codes of the set below `code` when it is one of them;
  // kNone otherwise.
  std::size_t Rank(long code) const;
  // The codes of the set outside 1..bankSize, as ranges.
  std::vector<CodeRange> Outside(long bankSize) const;

 private:
  std::vector<CodeRange> ranges_;
  std::vector<std::size_t> ranksBefore_;  // codes in the ranges before each range
  std::size_t size_ = 0;
};

// Every code of the list once, in the order first listed (a code listed again
// later is left there); `repeated` receives the codes listed more than once,
// ascending. All of the list's codes must lie in `set`.
std::vector<long> DistinctCodes(const CodeList& list, const CodeSet& set, std::vector<long>& repeated);

// Ranges as a teacher writes them: "0, 41, 45-50".
std::string DescribeCodes(const std::vector<CodeRange>& ranges);
std::string DescribeCodes(const std::vector<long>& ascendingCodes);

}  // namespace morva
