/*
 * Checks two scans over blocks of text: SkipLineEnds counts line ends, and SkipLedLines tallies
 * lines that start with one of three neighbouring digits. Both return how many they counted, how
 * many bytes they used and whether they are done, and a carry takes what the next block must know.
 * Patterns are slid over every position so that they meet each boundary of the wide steps, and a
 * last test compares those steps with the byte steps on random text. The kind of steps is one
 * setting shared by all scans, so each test sets it first and lifts it afterwards.
 */
#include "console/files/LineScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace morva::test {
namespace {

using linescan::LedCarry;
using linescan::LineCarry;
using linescan::Scanned;
using linescan::Steps;

// As a limit this is out of reach, so a scan given it stops only at the end of the block or
// because of what it reads.
constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();

// Longer than two chunks of the widest steps, so that every kind of boundary
// is crossed.
constexpr std::size_t kSpan = 700;

// Every test runs once for each kind of steps the processor has.
class LineScanTest : public ::testing::TestWithParam<Steps> {
 protected:
  void SetUp() override {
    linescan::LimitSteps(GetParam());
    // LimitSteps sets only an upper bound. Without this check a processor lacking the kind would
    // run a narrower one under the wrong test name.
    if (linescan::StepsInUse() != GetParam()) GTEST_SKIP() << "the processor lacks these steps";
  }
  // The setting outlives the test, so it goes back to the widest kind. This runs after a skipped
  // test too.
  void TearDown() override { linescan::LimitSteps(Steps::Avx2); }
};

INSTANTIATE_TEST_SUITE_P(EachKind, LineScanTest, ::testing::Values(Steps::Bytes, Steps::Sse2, Steps::Avx2),
                         [](const auto& info) {
                           return info.param == Steps::Bytes ? "Bytes" : info.param == Steps::Sse2 ? "Sse2" : "Avx2";
                         });

// Bytes [from, to) in a buffer of their own, so that the sanitizers see a
// scan reading past either end.
std::vector<char> Block(const std::string& bytes, std::size_t from = 0, std::size_t to = std::string::npos) {
  // An end beyond the text, such as the default, is cut to its size; from must not lie past the
  // end that results.
  return std::vector<char>(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                           bytes.begin() + static_cast<std::ptrdiff_t>(std::min(to, bytes.size())));
}

std::string Shown(const std::string& bytes) {
  std::string shown;
  for (char c : bytes) shown += c == '\r' ? "CR " : c == '\n' ? "LF " : std::string(1, c);
  return shown;
}

// A scan over bytes cut into two blocks at `cut`, each taken from where the
// last stopped, as TextFile hands its blocks over.
struct LineRun {
  std::size_t at = 0;  // where the scan stopped
  std::uint64_t ends = 0;
  bool done = false;
  bool endMark = false;
  // Handed from the first block to the second; a fresh one there would forget a CR that ended the
  // first.
  LineCarry carry;
};

LineRun SkipAcross(const std::string& bytes, std::size_t cut, std::uint64_t most) {
  LineRun run;
  for (const std::size_t end : {cut, bytes.size()}) {
    const std::vector<char> block = Block(bytes, run.at, end);
    // The limit is for both blocks together, so the second gets only what the first left over.
    const Scanned scan = linescan::SkipLineEnds(block.data(), block.size(), most - run.ends, run.carry);
    run.ends += scan.count;
    run.at += scan.used;
    run.done = scan.done;
    run.endMark = scan.endMark;
    // A finished scan must not go on to the second block, or bytes after its stopping place would
    // be counted.
    if (scan.done) break;
  }
  return run;
}

TEST_P(LineScanTest, LineEndsStraddlingAStepAChunkOrABlockCountOnce) {
  struct Pattern {
    const char* bytes;
    std::uint64_t ends;
  };
  // Only a CR directly before an LF makes a pair: "\r\r\n" is a lone CR and a pair, so 2, and
  // "\n\r" is 2 single line ends.
  const Pattern patterns[] = {{"\r\n", 1}, {"\r", 1}, {"\n", 1}, {"\r\r\n", 2}, {"\n\r", 2}, {"\n\n", 2}};
  for (const Pattern& pattern : patterns) {
    const std::string ends = pattern.bytes;
    for (std::size_t at = 0; at + ends.size() <= kSpan; ++at) {
      std::string bytes(kSpan, 'x');
      bytes.replace(at, ends.size(), ends);
      const std::string where = Shown(ends) + " at " + std::to_string(at);
      // Every cut in and around the pattern: within a block, between its
      // bytes, and right before and after it.
      for (std::size_t cut = at; cut <= at + ends.size(); ++cut) {
        const LineRun all = SkipAcross(bytes, cut, kAll);
        EXPECT_EQ(all.ends, pattern.ends) << where << " cut " << cut;
        EXPECT_EQ(all.at, kSpan) << where << " cut " << cut;
        EXPECT_FALSE(all.done) << where << " cut " << cut;
        // Some "x" follows the pattern unless it sits at the very end, and only then is no line
        // open.
        EXPECT_EQ(all.carry.inLine, at + ends.size() < kSpan) << where << " cut " << cut;

        const LineRun past = SkipAcross(bytes, cut, pattern.ends);
        EXPECT_EQ(past.at, at + ends.size()) << where << " cut " << cut << ": just past the last line end";
        // Where the pattern ends the text, the scan may be unable to say that it is done: after a
        // CR as byte 700 an LF could still come.
        EXPECT_TRUE(past.done || past.at == kSpan) << where << " cut " << cut;
      }
    }
  }
}

TEST_P(LineScanTest, ACrEndingABlockWaitsForTheNextBlockToSeeItsLf) {
  std::string bytes = std::string(kSpan - 1, 'x') + "\r";
  LineCarry carry;
  // The temporary block lives until the end of this statement, long enough for the scan to read
  // through its pointer.
  const Scanned head = linescan::SkipLineEnds(Block(bytes).data(), bytes.size(), 1, carry);
  EXPECT_EQ(head.count, 1u);
  EXPECT_EQ(head.used, bytes.size());
  EXPECT_FALSE(head.done) << "an LF may start the next block";
  EXPECT_TRUE(carry.afterCr);
  for (const std::string next : {"\nx", "x\n"}) {
    // A copy, so that both continuations start from the same state right after the CR.
    LineCarry after = carry;
    // The limit is 0 because the CR was already counted: only its LF may still be taken. For "\nx"
    // that uses 1 byte, for "x\n" none.
    const Scanned tail = linescan::SkipLineEnds(Block(next).data(), next.size(), 0, after);
    EXPECT_TRUE(tail.done);
    EXPECT_EQ(tail.used, next[0] == '\n' ? 1u : 0u) << "the LF belongs to the CR, and nothing else does";
  }
}

TEST_P(LineScanTest, ACtrlZAtAnyPositionEndsTheScanThere) {
  std::string lines;
  while (lines.size() < kSpan) lines += "ab\r\n";
  std::string led;
  while (led.size() < kSpan) led += "4 b\r\n";
  for (std::size_t at = 0; at < kSpan; ++at) {
    std::string bytes = lines;
    bytes[at] = '\x1a';
    LineCarry carry;
    const Scanned scan = linescan::SkipLineEnds(Block(bytes).data(), bytes.size(), kAll, carry);
    EXPECT_EQ(scan.used, at);
    EXPECT_TRUE(scan.endMark && scan.done) << at;
    // Each line has 4 bytes with its CR at index 2. A mark at 2 replaces that CR and gives 3 / 4 =
    // 0; a mark at 3 replaces only the LF and gives 4 / 4 = 1.
    EXPECT_EQ(scan.count, (at + 1) / 4) << at << ": the CRs before it";

    bytes = led;
    bytes[at] = '\x1a';
    std::uint64_t tally[3] = {0, 0, 0};
    LedCarry ledCarry;
    const Scanned lineScan = linescan::SkipLedLines(Block(bytes).data(), bytes.size(), kAll, '3', tally, ledCarry);
    EXPECT_EQ(lineScan.used, at);
    EXPECT_TRUE(lineScan.endMark && lineScan.done) << at;
    // A line counts once its digit and the byte after it (the mark too) are in.
    EXPECT_EQ(lineScan.count, (at + 4) / 5) << at;
    // '3' is passed as the lowest digit, so '4' is tallied at index 1.
    EXPECT_EQ(tally[1], lineScan.count) << at;
  }
}

struct LedCase {
  const char* name;
  std::string bytes;
  std::uint64_t most;
  // Bytes used, counted from the start of the case's own text; the test adds the offset.
  std::size_t used;
  // Lines led by '3', '4' and '5', in this order.
  std::uint64_t tally[3];
  bool done;
};

TEST_P(LineScanTest, LinesLedByACountAreTalliedAndAnyOtherLineStopsTheScan) {
  // A line counts only if its digit is followed by a blank, a tab, a line end or a Ctrl-Z. So "35
  // b" stops the scan at byte 5, in front of the whole line, and a "4" that ends the block is also
  // left, because the byte after it is not known yet.
  const LedCase cases[] = {
      {"one of each count", "3 a\r\n4 b\r\n5 c\r\n", kAll, 15, {1, 1, 1}, false},
      {"stops at the line after the last one wanted", "3 a\r\n4 b\r\n5 c\r\n", 1, 5, {1, 0, 0}, true},
      {"none wanted", "3 a\r\n", 0, 0, {0, 0, 0}, true},
      {"empty lines and every line end", "3 a\n\r\n\r4 b\r5 c", kAll, 14, {1, 1, 1}, false},
      {"a tab or a line end after the digit", "3\tb\r\n4\r\n", kAll, 8, {1, 1, 0}, false},
      {"another count", "3 a\r\n7 b\r\n", kAll, 5, {1, 0, 0}, true},
      {"two digits", "3 a\r\n35 b\r\n", kAll, 5, {1, 0, 0}, true},
      {"a blank before the count", "3 a\r\n 4 b\r\n", kAll, 5, {1, 0, 0}, true},
      {"a letter first", "x3 a\r\n", kAll, 0, {0, 0, 0}, true},
      {"the byte after the digit beyond the block", "3 a\r\n4", kAll, 5, {1, 0, 0}, true},
      {"a ctrl-z", "3 a\r\n\x1a" "4 b\r\n", kAll, 5, {1, 0, 0}, true},
      {"a ctrl-z right after the digit", "5\x1a", kAll, 1, {0, 0, 1}, true},
  };
  for (const LedCase& c : cases) {
    // At every offset from the start of the block, so that the case meets
    // every step and chunk boundary of the wide steps.
    for (std::size_t offset = 0; offset <= kSpan; ++offset) {
      // Line feeds make empty lines, which the scan passes without counting, so the offset moves
      // the case but leaves its tallies alone.
      const std::string bytes = std::string(offset, '\n') + c.bytes;
      std::uint64_t tally[3] = {0, 0, 0};
      LedCarry carry;
      const Scanned scan = linescan::SkipLedLines(Block(bytes).data(), bytes.size(), c.most, '3', tally, carry);
      EXPECT_EQ(scan.used, offset + c.used) << c.name << " at " << offset;
      EXPECT_EQ(scan.count, c.tally[0] + c.tally[1] + c.tally[2]) << c.name << " at " << offset;
      EXPECT_EQ(std::vector<std::uint64_t>(tally, tally + 3), std::vector<std::uint64_t>(c.tally, c.tally + 3))
          << c.name << " at " << offset;
      EXPECT_EQ(scan.done, c.done) << c.name << " at " << offset;
      // Stopped without a mark, the scan stands in front of a line, so the caller can read that
      // line from its first byte.
      if (c.done && !scan.endMark) {
        EXPECT_TRUE(carry.atLineStart) << c.name << " at " << offset;
      }
    }
  }
}

// --- the wide steps against the byte rule, on random bytes ---

// Lines of every kind: mostly led by a count, now and then by anything else,
// ended every way, and sometimes a Ctrl-Z somewhere.
std::string RandomLines(std::mt19937& random, std::size_t size) {
  const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  static const char* const kLeads[] = {"3 ", "4 ", "5 ", "3\t", "4", "7 ", "35 ", " 4 ", "x", ""};
  static const char* const kEnds[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", "\r\r\n", "\n\r"};
  std::string bytes;
  while (bytes.size() < size) {
    // Eight times in ten the lead is one of the first three, a digit and a blank; otherwise it is
    // drawn from the whole list, those three included.
    bytes += below(10) < 8 ? kLeads[below(3)] : kLeads[below(std::size(kLeads))];
    bytes += std::string(below(90), 'q');
    bytes += kEnds[below(std::size(kEnds))];
  }
  // Cuts the last line wherever the size falls, even between a CR and its LF.
  bytes.resize(size);
  if (size > 0 && below(3) == 0) bytes[below(size)] = '\x1a';
  return bytes;
}

// Lines led by a count scanned to the end, the caller taking every line the
// scan leaves to it.
struct LedRun {
  // Every place where the scan handed over to the caller, and last the place where the run ended.
  // Equal totals could hide a stop in the wrong place; this list cannot.
  std::vector<std::size_t> stops;
  std::uint64_t tally[3] = {0, 0, 0};
  std::uint64_t lines = 0;
  bool operator==(const LedRun& other) const {
    return stops == other.stops && lines == other.lines && tally[0] == other.tally[0] &&
           tally[1] == other.tally[1] && tally[2] == other.tally[2];
  }
};

LedRun ScanLed(const std::string& bytes, std::size_t cut, std::uint64_t most) {
  LedRun run;
  LedCarry carry;
  std::size_t at = 0;
  while (at < bytes.size() && run.lines < most) {
    // Blocks end at the cut until it is reached, then at the end of the text.
    const std::size_t end = at < cut ? cut : bytes.size();
    const std::vector<char> block = Block(bytes, at, end);
    const Scanned scan = linescan::SkipLedLines(block.data(), block.size(), most - run.lines, '3', run.tally, carry);
    run.lines += scan.count;
    at += scan.used;
    // The block is used up with nothing to hand over, so the carry must be kept for the next one.
    if (!scan.done) continue;
    run.stops.push_back(at);
    if (scan.endMark || run.lines == most) break;
    // Takes one line as the caller would. Of a CR LF only the CR is passed; the LF left behind is
    // then an empty line to the scan and adds nothing to the count.
    const std::size_t lineEnd = bytes.find_first_of("\r\n", at);
    at = lineEnd == std::string::npos ? bytes.size() : lineEnd + 1;
    ++run.lines;
    // The caller's line is over, so the scan starts afresh at a line start; the old carry
    // describes bytes already passed.
    carry = LedCarry{};
  }
  run.stops.push_back(at);
  return run;
}

TEST_P(LineScanTest, WideStepsTakeWhatTheByteRuleTakes) {
  // A fixed seed, so that a failing round number can be run again on the same text.
  std::mt19937 random(17);
  for (int round = 0; round < 400; ++round) {
    const std::string bytes = RandomLines(random, std::uniform_int_distribution<std::size_t>(0, 3000)(random));
    const std::size_t cut = std::uniform_int_distribution<std::size_t>(0, bytes.size())(random);
    // At most one line for every 40 bytes, so that the limit can stop a scan early or lie beyond
    // the lines there are.
    const std::uint64_t most = std::uniform_int_distribution<std::uint64_t>(0, bytes.size() / 40)(random);

    // The byte steps give the expected result first; the kind under test then gets the same text,
    // cut and limit.
    linescan::LimitSteps(Steps::Bytes);
    const LineRun lineRule = SkipAcross(bytes, cut, most);
    const LedRun ledRule = ScanLed(bytes, cut, most);
    linescan::LimitSteps(GetParam());
    const LineRun lines = SkipAcross(bytes, cut, most);
    EXPECT_EQ(lines.at, lineRule.at) << round;
    EXPECT_EQ(lines.ends, lineRule.ends) << round;
    EXPECT_EQ(lines.done, lineRule.done) << round;
    EXPECT_EQ(lines.endMark, lineRule.endMark) << round;
    EXPECT_EQ(lines.carry.afterCr, lineRule.carry.afterCr) << round;
    EXPECT_EQ(lines.carry.inLine, lineRule.carry.inLine) << round;
    EXPECT_TRUE(ScanLed(bytes, cut, most) == ledRule) << round;
  }
}

}  // namespace
}  // namespace morva::test
