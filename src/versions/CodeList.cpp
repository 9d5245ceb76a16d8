/*
 * Turns a typed code list into ranges, into a sorted set that gives each code a storage place, and
 * back into text. ParseCodeList joins the pieces and CodeScanner keeps the entries as written,
 * direction included, while CodeSet sorts and merges them so that Rank can use a binary search.
 * DistinctCodes needs both: the list for the order, the set for the rank under which a code is
 * marked as seen.
 */
#include "versions/CodeList.h"

#include <algorithm>

namespace morva {
namespace {

// Far beyond any bank, small enough that a range of them cannot overflow.
constexpr long kLargestCode = 999'999'999'999L;

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads a code list entry by entry.
class CodeScanner {
 public:
  // Keeps only a reference, so the text must outlive the scanner, as the local string in
  // ParseCodeList does.
  explicit CodeScanner(const std::string& text) : text_(text) {}

  bool Scan(CodeList& list, std::string& error) {
    bool sawAll = false;
    for (;;) {
      while (pos_ < text_.size() && IsSeparator(text_[pos_])) ++pos_;
      if (pos_ == text_.size()) break;
      const std::size_t start = pos_;
      if (IsDigit(text_[pos_])) {
        CodeRange range;
        if (!Number(range.first)) return Fail(start, error);
        range.last = range.first;
        // "3-9", "3 - 9": blanks may stand around the dash, commas may not.
        std::size_t after = pos_;
        while (after < text_.size() && IsBlank(text_[after])) ++after;
        // Without a dash pos_ stays before the blanks, so "3 9" reads as two codes.
        if (after < text_.size() && text_[after] == '-') {
          pos_ = after + 1;
          while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
          // A dash commits the entry to being a range: "3-" and "3-,9" fail here.
          if (!Number(range.last)) return Fail(start, error);
        }
        // Catches what is glued to a number, as in "7b" or at the second dash of "3-9-12".
        if (pos_ < text_.size() && !IsSeparator(text_[pos_])) return Fail(start, error);
        list.entries.push_back(range);
      } else {
        std::string word;
        while (pos_ < text_.size() && !IsSeparator(text_[pos_])) word += Lower(text_[pos_++]);
        if (word != "all") return Fail(start, error);
        sawAll = true;
      }
    }
    // Tested after the whole scan, so "all 3" and "3 all" fail alike; "all, all" still means all.
    if (sawAll && !list.entries.empty()) {
      error = "\"all\" stands alone: list codes or write all, not both";
      return false;
    }
    if (!sawAll && list.entries.empty()) {
      error = "no question code is listed";
      return false;
    }
    list.all = sawAll;
    return true;
  }

 private:
  bool Number(long& value) {
    if (pos_ == text_.size() || !IsDigit(text_[pos_])) return false;
    value = 0;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) {
      value = value * 10 + (text_[pos_++] - '0');
      if (value > kLargestCode) return false;
    }
    return true;
  }

  // Names what was written from the entry's start to where it went wrong,
  // and on to the next separator.
  bool Fail(std::size_t start, std::string& error) {
    // At least one character is quoted even if pos_ never moved. For "3 - " the trailing blank is
    // trimmed and "3 -" is shown.
    std::size_t end = std::max(pos_, start + 1);
    while (end < text_.size() && !IsSeparator(text_[end])) ++end;
    while (end > start + 1 && IsBlank(text_[end - 1])) --end;
    error = std::string("\"").append(text_, start, end - start).append("\" is not a question code, a range such as 3-9, or all");
    return false;
  }

  const std::string& text_;
  std::size_t pos_ = 0;
};

}  // namespace

bool ParseCodeList(const std::vector<std::string>& pieces, CodeList& list, std::string& error) {
  std::string text;
  for (const std::string& piece : pieces) {
    if (!text.empty()) text += ' ';
    text += piece;
  }
  // Drops what an earlier parse left. After a failure the list may still hold the entries read
  // before the fault.
  list = CodeList{};
  return CodeScanner(text).Scan(list, error);
}

CodeSet::CodeSet(const std::vector<CodeRange>& entries) {
  std::vector<CodeRange> sorted;
  sorted.reserve(entries.size());
  for (const CodeRange& entry : entries) sorted.push_back({std::min(entry.first, entry.last), std::max(entry.first, entry.last)});
  std::sort(sorted.begin(), sorted.end(), [](const CodeRange& a, const CodeRange& b) { return a.first < b.first; });
  for (const CodeRange& range : sorted) {
    // The + 1 joins neighbours as well as overlaps: 3-5 and 6-9 become 3-9. The larger end is kept
    // because 2-4 may follow 1-9.
    if (!ranges_.empty() && range.first <= ranges_.back().last + 1) {
      ranges_.back().last = std::max(ranges_.back().last, range.last);
    } else {
      ranges_.push_back(range);
    }
  }
  // For 3-5 and 8-9 the ranks before are 0 and 3 and the size is 5, so code 9 has rank 3 + 1 = 4.
  for (const CodeRange& range : ranges_) {
    ranksBefore_.push_back(size_);
    size_ += static_cast<std::size_t>(range.last - range.first + 1);
  }
}

std::size_t CodeSet::Rank(long code) const {
  // Finds the first range that starts above the code; only the range before it can hold the code.
  auto after = std::upper_bound(ranges_.begin(), ranges_.end(), code,
                                [](long c, const CodeRange& range) { return c < range.first; });
  if (after == ranges_.begin()) return kNone;
  const auto index = static_cast<std::size_t>(after - ranges_.begin()) - 1;
  if (code > ranges_[index].last) return kNone;
  return ranksBefore_[index] + static_cast<std::size_t>(code - ranges_[index].first);
}

std::vector<CodeRange> CodeSet::Outside(long bankSize) const {
  std::vector<CodeRange> outside;
  for (const CodeRange& range : ranges_) {
    // One range can stick out at both ends: 0-12 against a bank of 10 gives 0-0 and 11-12.
    if (range.first < 1) outside.push_back({range.first, std::min(range.last, 0L)});
    if (range.last > bankSize) outside.push_back({std::max(range.first, bankSize + 1), range.last});
  }
  return outside;
}

std::vector<long> DistinctCodes(const CodeList& list, const CodeSet& set, std::vector<long>& repeated) {
  std::vector<long> codes;
  repeated.clear();
  if (list.all) {
    for (const CodeRange& range : set.ranges()) {
      for (long code = range.first; code <= range.last; ++code) codes.push_back(code);
    }
    return codes;
  }
  // 0 unseen, 1 listed once, 2 listed again: one byte a code of the set.
  std::vector<unsigned char> seen(set.size(), 0);
  auto take = [&](long code) {
    // The code must be in the set, as kNone would index far past the end.
    unsigned char& mark = seen[set.Rank(code)];
    if (mark == 0) codes.push_back(code);
    if (mark == 1) repeated.push_back(code);
    // The mark stops at 2, so a code listed three times enters `repeated` once.
    if (mark < 2) ++mark;
  };
  for (const CodeRange& entry : list.entries) {
    const long step = entry.last >= entry.first ? 1 : -1;
    for (long code = entry.first;; code += step) {
      take(code);
      // Tested after the take, so both ends are included, upwards or downwards, and {7, 7} gives
      // one code.
      if (code == entry.last) break;
    }
  }
  std::sort(repeated.begin(), repeated.end());
  return codes;
}

std::string DescribeCodes(const std::vector<CodeRange>& ranges) {
  std::string text;
  for (const CodeRange& range : ranges) {
    if (!text.empty()) text += ", ";
    text += std::to_string(range.first);
    if (range.last != range.first) text.append("-").append(std::to_string(range.last));
  }
  return text;
}

// Rebuilds ranges from single codes, which must ascend for neighbours to meet: 3, 4, 5, 9 becomes
// "3-5, 9".
std::string DescribeCodes(const std::vector<long>& ascendingCodes) {
  std::vector<CodeRange> ranges;
  for (long code : ascendingCodes) {
    if (!ranges.empty() && code == ranges.back().last + 1) {
      ranges.back().last = code;
    } else {
      ranges.push_back({code, code});
    }
  }
  return DescribeCodes(ranges);
}

}  // namespace morva
