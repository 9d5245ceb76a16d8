/*
 * Runs the versions command against in-memory question banks and checks the exit code, the text on
 * err and the printed sheets with their answer key. RunOn yields all three results. Tests then
 * compare the raw text with a golden file, or have ReadPrintout split the lines into versions and
 * key entries that can be matched against the bank. The last part generates random banks and
 * arguments along with an independently computed list of expected codes, and CheckCase holds the
 * printout against general rules instead of fixed text. Seeds are fixed wherever a test depends on
 * one particular order, so failures repeat.
 */
#include "versions/Versions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "versions/ChoiceOrder.h"
#include "versions/VersionsSupport.h"

namespace morva::test {
namespace {

// --- the printout of one fixed seed, checked in ---

std::string GoldenPath(const char* name) { return std::string(MORVA_TESTS_DIR) + "/versions/golden/" + name; }

// MORVA_UPDATE_GOLDEN=1 writes the printout instead, to be read and checked
// in by hand when the printout is meant to change.
void ExpectGolden(const char* name, const std::string& printed) {
  const std::string path = GoldenPath(name);
  // An unset variable gives null, so the pointer is tested before it is read. Only the first
  // character counts: "1" writes, "0" or an empty value compares as usual.
  if (const char* update = std::getenv("MORVA_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    // Binary mode on both the write and the read keeps newlines from being translated, which makes
    // the comparison one of exact bytes.
    std::ofstream(path, std::ios::binary) << printed;
    // Marks the test as skipped, so that an update run cannot pass for a successful comparison.
    // The skip, like the ASSERT below, returns from this helper only; a caller that did more
    // afterwards would carry on, so this call belongs last in a test.
    GTEST_SKIP() << "wrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << path;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(printed, golden) << "the printout for a fixed seed changed; if it is meant to, see " << path;
}

// The fifth question has an empty text, so the golden printout also covers an item with nothing to
// wrap or print beside its number. Editing any question here changes truefalse.txt.
MemoryBank SmallTrueFalseBank() {
  return MemoryBank({TrueFalse('T', "Water boils at 100 degrees Celsius at sea level."),
                     TrueFalse('F', "The Moon is larger than the Earth."),
                     TrueFalse('T', "A triangle has three sides."),
                     TrueFalse('F', "Sound travels faster than light."),
                     TrueFalse('T', "")});
}

// The choices cover the cases that limit shuffling: a choice naming other letters ("Both a and
// b"), a closing "All of the above", and "None of these" in the middle of a list. The lists run
// from three to five choices. Editing any of them changes multiplechoice.txt.
MemoryBank SmallMultipleChoiceBank() {
  return MemoryBank({
      Choices('b', "Which planet is nearest the Sun?", {"Venus", "Mercury", "Mars", "Earth"}),
      Choices('d', "Which of these are mammals?", {"Whale", "Bat", "Shark", "Both a and b"}),
      Choices('e', "Which are prime numbers?", {"2", "3", "5", "7", "All of the above"}),
      Choices('a', "The capital of Italy is", {"Rome", "Paris", "None of these", "Madrid", "Berlin"}),
      Choices('c', "Water freezes at", {"10 degrees", "50 degrees", "0 degrees"}),
  });
}

// No pick is set, so all five questions appear in each of the three versions and only their order
// can differ.
TEST(VersionsGoldenTest, TrueFalseVersionsWithHeadings) {
  MemoryBank bank = SmallTrueFalseBank();
  VersionsOptions options;
  options.codes = {"1-5"};
  options.versions = 3;
  options.seed = 7;
  options.headings = {"Science quiz", "Name: ____________"};
  VersionsRun run = RunOn(options, bank);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ExpectGolden("truefalse.txt", run.paper.Text());
}

TEST(VersionsGoldenTest, MultipleChoiceVersionsPickingFourOfAll) {
  MemoryBank bank = SmallMultipleChoiceBank();
  VersionsOptions options;
  options.bank = BankKind::MultipleChoice;
  options.codes = {"all"};
  // Four out of five leaves one question out of each version, so the golden file pins down the
  // selection as well as the order.
  options.pick = 4;
  options.seed = 7;
  VersionsRun run = RunOn(options, bank);
  ASSERT_EQ(run.code, 0) << run.err;
  ExpectGolden("multiplechoice.txt", run.paper.Text());
}

// --- what is refused, and then nothing is printed ---

TEST(VersionsTest, BadArgumentsAndCodesAreRefusedBeforeAnythingIsPrinted) {
  std::vector<Question> forty;
  for (int i = 1; i <= 40; ++i) forty.push_back(TrueFalse('T', "Question " + std::to_string(i)));
  // Each row changes one valid set of options and gives the exit code and message expected. Rows
  // about arguments, codes or an empty bank expect 2; the missing bank alone expects 1.
  const struct {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(VersionsOptions&);
    std::vector<Question> bank;
    bool bankExists;
    int code;
    std::string said;  // the whole of what the run writes to err
  } cases[] = {
      {"no versions", [](VersionsOptions& o) { o.versions = 0; }, forty, true, 2,
       "--versions takes 1 to 26 (lettered A to Z), not 0\n"},
      {"27 versions", [](VersionsOptions& o) { o.versions = 27; }, forty, true, 2,
       "--versions takes 1 to 26 (lettered A to Z), not 27\n"},
      {"pick 0", [](VersionsOptions& o) { o.pick = 0; }, forty, true, 2,
       "--pick takes 1 or more questions per version, not 0\n"},
      {"pick beyond the codes", [](VersionsOptions& o) { o.pick = 4; }, forty, true, 2,
       "--pick 4 is more than the 3 questions listed\n"},
      {"shuffle", [](VersionsOptions& o) { o.shuffle = "random"; }, forty, true, 2,
       "--shuffle takes both, questions, choices or none, not \"random\"\n"},
      {"ten headings", [](VersionsOptions& o) { o.headings.assign(10, "x"); }, forty, true, 2,
       "at most 9 heading lines, not 10\n"},
      {"a long heading", [](VersionsOptions& o) { o.headings = {"ok", std::string(80, 'x')}; }, forty, true, 2,
       "heading line 2 has 80 characters; a heading line holds at most 79\n"},
      {"no such character", [](VersionsOptions& o) { o.headings = {"Test \u20ac 1"}; }, forty, true, 2,
       "heading line 1: the printer's character set (CP437) has no \"\u20ac\"\n"},
      {"a glyph that prints as a control code", [](VersionsOptions& o) { o.headings = {"\u2640"}; }, forty, true, 2,
       "heading line 1: \"\u2640\" would reach the printer as a control code\n"},
      {"a tab", [](VersionsOptions& o) { o.headings = {"a\tb"}; }, forty, true, 2,
       "heading line 1 holds a control character\n"},
      {"not UTF-8", [](VersionsOptions& o) { o.headings = {"Pr\xfc" "fung"}; }, forty, true, 2,
       "heading line 1 is not UTF-8 text\n"},
      {"a code list", [](VersionsOptions& o) { o.codes = {"1, 3-"}; }, forty, true, 2,
       "--codes: \"3-\" is not a question code, a range such as 3-9, or all\n"},
      {"several at once", [](VersionsOptions& o) {
         // Two bad options in one run must both be reported, in this order. The loop below
         // supplies the command prefix for the first message only, so the second line of the
         // expected text spells it out.
         o.versions = 30;
         o.shuffle = "yes";
       },
       forty, true, 2,
       "--versions takes 1 to 26 (lettered A to Z), not 30\n"
       "morva versions: --shuffle takes both, questions, choices or none, not \"yes\"\n"},
      {"codes outside", [](VersionsOptions& o) { o.codes = {"0 3-5 41 45-50 7"}; }, forty, true, 2,
       "not in the true/false bank of 40 questions: 0, 41, 45-50\n"},
      {"a code below 1 only", [](VersionsOptions& o) { o.codes = {"0-2"}; }, forty, true, 2,
       "not in the true/false bank of 40 questions: 0\n"},
      {"an empty bank", [](VersionsOptions& o) { o.codes = {"1-3"}; }, {}, true, 2,
       "the true/false bank has no questions yet\n"},
      {"all of an empty bank", [](VersionsOptions& o) { o.codes = {"all"}; }, {}, true, 2,
       "the true/false bank has no questions yet\n"},
      {"no bank", [](VersionsOptions&) {}, {}, false, 1, "there is no true/false bank here yet\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh bank for each row, so nothing carries over from the run before.
    MemoryBank bank(c.bank, c.bankExists);
    VersionsOptions options;
    // The valid starting point is set before the row's change is applied, so a row can override
    // the codes. The three codes here are also why a pick of 4 is refused as more than the 3
    // questions listed.
    options.codes = {"1-3"};
    options.seed = 1;
    c.change(options);
    VersionsRun run = RunOn(options, bank);
    EXPECT_EQ(run.code, c.code);
    // Compares the whole of err, so an extra message fails as surely as a missing one. For the
    // codes "0 3-5 41 45-50 7" and 40 questions, 3-5 and 7 exist and go unmentioned, while
    // neighbouring codes outside stay folded as 45-50.
    EXPECT_EQ(run.err, "morva versions: " + c.said);
    EXPECT_TRUE(run.paper.lines.empty()) << "nothing printed";
  }
}

TEST(VersionsTest, ArgumentsAreCheckedBeforeTheBankIsOpened) {
  MemoryBank bank({TrueFalse('T', "x")});
  VersionsOptions options;
  options.codes = {"1"};
  // Everything else about this run is valid, so the refusal can come only from the version count,
  // and the count of opens shows that it came first.
  options.versions = 0;
  EXPECT_EQ(RunOn(options, bank).code, 2);
  EXPECT_EQ(bank.opens, 0);
}

TEST(VersionsTest, MultipleChoiceCodesOutsideNameTheirBank) {
  MemoryBank bank = SmallMultipleChoiceBank();
  VersionsOptions options;
  options.bank = BankKind::MultipleChoice;
  // Code 2 exists in the five-question bank, so only 6 may be named in the message.
  options.codes = {"6, 2"};
  VersionsRun run = RunOn(options, bank);
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "morva versions: not in the multiple-choice bank of 5 questions: 6\n");
  EXPECT_TRUE(run.paper.lines.empty());
}

// --- reading the bank ---

TEST(VersionsTest, TheBankIsReadOnceUpToTheLastCodeListedOrWholeForAll) {
  std::vector<Question> many;
  for (int i = 1; i <= 1000; ++i) many.push_back(TrueFalse('F', "Question " + std::to_string(i)));
  MemoryBank bank(many);
  VersionsOptions options;
  // The highest code stands in the middle of the list, so five reads show that the limit is the
  // largest code and not the last one written.
  options.codes = {"2 5 3"};
  options.seed = 3;
  VersionsRun run = RunOn(options, bank);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(bank.opens, 1);
  EXPECT_EQ(bank.nexts, 5) << "reading stops at the last code listed";
  EXPECT_EQ(bank.closes, 1);

  MemoryBank small(std::vector<Question>(many.begin(), many.begin() + 30));
  options.codes = {"all"};
  // A small pick must not shorten the reading: the whole bank is still read.
  options.pick = 2;
  ASSERT_EQ(RunOn(options, small).code, 0);
  // Thirty reads return questions and one more finds the end.
  EXPECT_EQ(small.nexts, 31) << "to the end, once";
}

// --- seeds ---

TEST(VersionsTest, WithoutASeedOneIsChosenAndPrintedSoThatTheVersionsCanBePrintedAgain) {
  MemoryBank bank = SmallMultipleChoiceBank();
  VersionsOptions options;
  options.bank = BankKind::MultipleChoice;
  options.codes = {"1-5"};
  options.versions = 4;
  // No seed is set here, so the run has to choose one; the test learns it from the printed key, as
  // a user would.
  VersionsRun first = RunOn(options, bank);
  ASSERT_EQ(first.code, 0) << first.err;
  const Printout printout = ReadPrintout(first.paper.lines, 0, true);
  ASSERT_EQ(printout.keySeeds.size(), 4u);
  const std::uint64_t seed = printout.keySeeds.front();
  // Below 1,000,000,000 means nine digits at most.
  EXPECT_LT(seed, 1'000'000'000u) << "short enough to type again";
  EXPECT_EQ(printout.keyTitle, "Answer key, versions A to D, seed " + std::to_string(seed));
  for (std::uint64_t each : printout.keySeeds) EXPECT_EQ(each, seed);
  // Feeding the printed seed back in must reproduce every line, including the key that names the
  // seed.
  options.seed = seed;
  EXPECT_EQ(RunOn(options, bank).paper.lines, first.paper.lines);

  // Fewer versions of the same seed: the first ones as they were.
  options.versions = 2;
  const Printout fewer = ReadPrintout(RunOn(options, bank).paper.lines, 0, true);
  ASSERT_EQ(fewer.key.size(), 2u);
  for (std::size_t v = 0; v < 2; ++v) {
    EXPECT_EQ(fewer.key[v].size(), printout.key[v].size());
    // Bounded by both lengths, so a size mismatch is reported by the check above without reading
    // past the shorter key.
    for (std::size_t n = 0; n < fewer.key[v].size() && n < printout.key[v].size(); ++n) {
      EXPECT_EQ(fewer.key[v][n].code, printout.key[v][n].code);
      EXPECT_EQ(fewer.key[v][n].answer, printout.key[v][n].answer);
    }
  }
}

// --- headings and repeated codes ---

TEST(VersionsTest, HeadingsAreConvertedToThePrintersCharacterSetAndTopEverySheet) {
  MemoryBank bank = SmallTrueFalseBank();
  VersionsOptions options;
  options.codes = {"1-2"};
  options.seed = 5;
  // The second heading has exactly 79 characters, the longest accepted; the table of refusals
  // covers 80.
  options.headings = {"Pr\u00fcfung \u00bd", std::string(79, '=')};
  VersionsRun run = RunOn(options, bank);
  ASSERT_EQ(run.code, 0) << run.err;
  // The 2 is the number of heading lines to expect on top of each sheet. The version count was
  // left alone, and the checks below rely on its default of two.
  const Printout printout = ReadPrintout(run.paper.lines, 2, false);
  // In CP437 the u with umlaut is byte 0x81 and the half sign is 0xAB. The literal is split after
  // \x81 because the f of "fung" is a hex digit and would be taken into the escape.
  const std::vector<std::string> expected = {"Pr\x81" "fung \xab", std::string(79, '=')};
  ASSERT_EQ(printout.versions.size(), 2u);
  for (const PrintedVersion& version : printout.versions) EXPECT_EQ(version.headings, expected);
  EXPECT_EQ(printout.keyHeadings, expected);
  EXPECT_EQ(printout.keyTitle, "Answer key, versions A and B, seed 5");
}

TEST(VersionsTest, ACodeListedTwiceIsUsedOnceWithANote) {
  MemoryBank bank = SmallTrueFalseBank();
  VersionsOptions options;
  // Code 5 repeats within the first argument and code 2 across the two, so repeats have to be
  // tracked over all arguments together.
  options.codes = {"5 2 5", "1-2"};
  options.shuffle = "none";
  options.versions = 1;
  options.seed = 9;
  VersionsRun run = RunOn(options, bank);
  ASSERT_EQ(run.code, 0);
  // A repeat is a note, not an error: the exit code stays 0. The codes are named in ascending
  // order, although 5 was the first to repeat.
  EXPECT_EQ(run.err, "morva versions: listed more than once, used once in each version: 2, 5\n");
  const Printout printout = ReadPrintout(run.paper.lines, 0, false);
  ASSERT_EQ(printout.key.size(), 1u);
  std::vector<long> codes;
  for (const KeyLine& line : printout.key[0]) codes.push_back(line.code);
  EXPECT_EQ(codes, (std::vector<long>{5, 2, 1})) << "in the order first listed";
  EXPECT_EQ(printout.keyTitle, "Answer key, version A, seed 9");
}

// --- properties over generated banks and arguments ---

// The test's own generator, so that the cases do not depend on the code
// under test.
class CaseRandom {
 public:
  explicit CaseRandom(std::uint64_t seed) : state_(seed) {}
  // The SplitMix64 step. It uses only unsigned 64-bit arithmetic, which wraps by definition, so a
  // seed gives the same sequence with any standard library, which the standard distributions do
  // not promise.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Both ends are included: Between(3, 5) takes the remainder by 3, giving 0 to 2, and adds 3. The
  // low end must not exceed the high one, or the divisor can become zero.
  long Between(long low, long high) { return low + static_cast<long>(Next() % static_cast<std::uint64_t>(high - low + 1)); }
  bool Chance(int percent) { return Between(1, 100) <= percent; }

 private:
  std::uint64_t state_;
};

// One random run together with what is needed to judge it. The kinds run parallel to the bank, so
// the question with code n is at index n - 1 in both; a true/false question has an empty entry.
struct GeneratedCase {
  VersionsOptions options;
  std::vector<Question> bank;
  std::vector<long> listed;  // the distinct codes in the order first listed
  // For each bank question, the kind of reference its choices were made as.
  std::vector<std::vector<ChoiceReference>> kinds;
};

// Builds arguments that must be accepted, so CheckCase can insist on exit code 0. Adding, removing
// or reordering a draw changes every case that follows it.
GeneratedCase Generate(CaseRandom& random) {
  GeneratedCase c;
  const bool mc = random.Chance(60);
  c.options.bank = mc ? BankKind::MultipleChoice : BankKind::TrueFalse;
  const long size = random.Between(1, 40);
  const char* placePhrases[] = {"All of the above", "None of the above", "None of these", "Both are correct"};
  const char* letterPhrases[] = {"Both a and b", "a and c", "Only b", "All except a"};
  for (long code = 1; code <= size; ++code) {
    const std::string text = "Question " + std::to_string(code);
    if (!mc) {
      c.bank.push_back(TrueFalse(random.Chance(50) ? 'T' : 'F', text));
      c.kinds.emplace_back();
      continue;
    }
    const long count = random.Between(3, 5);
    std::vector<std::string> choices;
    std::vector<ChoiceReference> kinds;
    for (long i = 0; i < count; ++i) {
      // The question's code is part of the text, so a choice printed under the wrong question
      // cannot be mistaken for one of its own.
      choices.push_back("q" + std::to_string(code) + " choice " + std::to_string(i + 1));
      kinds.push_back(ChoiceReference::None);
    }
    if (random.Chance(35)) {
      // Usually the last choice, as such phrases mostly stand there, but sometimes an earlier one,
      // so that a pinned choice with others below it is covered too.
      const auto at = static_cast<std::size_t>(random.Chance(70) ? count - 1 : random.Between(0, count - 2));
      choices[at] = placePhrases[random.Between(0, 1)];
      kinds[at] = ChoiceReference::Place;
    }
    if (random.Chance(25)) {
      const auto at = static_cast<std::size_t>(random.Between(0, count - 1));
      // Leaves a phrase from the step above in place. This step draws from phrases 2 and 3 and
      // that one from 0 and 1, so no text occurs twice in a question; CheckCase finds choices by
      // their text and depends on it.
      if (kinds[at] == ChoiceReference::None) {
        choices[at] = placePhrases[random.Between(2, 3)];
        kinds[at] = ChoiceReference::Place;
      }
    }
    // May overwrite a phrase from the steps above, and the kind is overwritten with it so that the
    // two stay in agreement.
    if (random.Chance(15)) {
      const auto at = static_cast<std::size_t>(random.Between(0, count - 1));
      choices[at] = letterPhrases[random.Between(0, 3)];
      kinds[at] = ChoiceReference::Letters;
    }
    c.bank.push_back(Choices(static_cast<char>('a' + random.Between(0, count - 1)), text, choices));
    c.kinds.push_back(kinds);
  }
  // Codes and ranges, some listed twice, in a teacher's mixed notation.
  std::string list;
  std::set<long> seen;
  const long entries = random.Between(1, 6);
  for (long e = 0; e < entries; ++e) {
    const long first = random.Between(1, size);
    // The second code may be lower than the first, which writes a descending range such as 7-4,
    // meaning 7, 6, 5, 4. If it happens to equal the first, a single code is written.
    const long last = random.Chance(40) ? random.Between(1, size) : first;
    if (!list.empty()) list += random.Chance(50) ? ", " : " ";
    list += std::to_string(first);
    if (last != first) list += "-" + std::to_string(last);
    // The loop ends by the break after the last code has been handled, so a single code gets
    // exactly one pass and the end of a range is included in either direction.
    for (long code = first;; code += last >= first ? 1 : -1) {
      // The insertion fails for a code already seen, so a repeat keeps its first position.
      if (seen.insert(code).second) c.listed.push_back(code);
      if (code == last) break;
    }
  }
  // The list becomes "all" only if it already covers the whole bank. The expected order is then
  // rebuilt below, because "3-1" lists 3, 2, 1 while "all" means 1, 2, 3.
  if (random.Chance(10) && c.listed.size() == static_cast<std::size_t>(size)) list = "all";
  if (list == "all") {
    c.listed.clear();
    for (long code = 1; code <= size; ++code) c.listed.push_back(code);
  }
  c.options.codes = {list};
  c.options.versions = static_cast<int>(random.Chance(10) ? 26 : random.Between(1, 5));
  // Half the cases leave the pick unset, which means all listed questions. Otherwise it stays
  // between 1 and the number of distinct codes, so it is never refused.
  if (random.Chance(50)) c.options.pick = random.Between(1, static_cast<long>(c.listed.size()));
  const char* modes[] = {"both", "questions", "choices", "none"};
  c.options.shuffle = modes[random.Between(0, 3)];
  c.options.seed = random.Next();
  return c;
}

// How much the shuffles did, over all the cases: a shuffle that did
// nothing would pass every other check.
struct Moves {
  // Items in which every choice was free to move, and how many of them came out in a different
  // order.
  int freeItems = 0, reorderedItems = 0;
  // Versions of at least three questions that were free to move, and how many of them left the
  // listed order.
  int shuffledVersions = 0, reorderedVersions = 0;
};

// Runs one generated case and checks each version against the bank, using the key to tell which
// question was printed where. ASSERT guards whatever later lines index by; EXPECT is used where
// checking can go on.
void CheckCase(const GeneratedCase& c, Moves& moves) {
  const bool mc = c.options.bank == BankKind::MultipleChoice;
  const bool questionsMove = c.options.shuffle == "both" || c.options.shuffle == "questions";
  const bool choicesMove = c.options.shuffle == "both" || c.options.shuffle == "choices";
  const std::size_t pick = c.options.pick ? static_cast<std::size_t>(*c.options.pick) : c.listed.size();
  MemoryBank bank(c.bank);
  VersionsRun run = RunOn(c.options, bank);
  ASSERT_EQ(run.code, 0) << run.err;
  const Printout printout = ReadPrintout(run.paper.lines, 0, mc);
  ASSERT_EQ(printout.versions.size(), static_cast<std::size_t>(c.options.versions));
  ASSERT_EQ(printout.key.size(), printout.versions.size());
  // Maps a code to its position in the list, for checking both membership and order.
  std::map<long, std::size_t> listedAt;
  for (std::size_t i = 0; i < c.listed.size(); ++i) listedAt[c.listed[i]] = i;

  for (std::size_t v = 0; v < printout.versions.size(); ++v) {
    const PrintedVersion& version = printout.versions[v];
    const std::vector<KeyLine>& key = printout.key[v];
    EXPECT_EQ(version.letter, 'A' + static_cast<char>(v));
    ASSERT_EQ(version.items.size(), pick);
    ASSERT_EQ(key.size(), pick);
    EXPECT_EQ(printout.keySeeds[v], *c.options.seed);
    std::set<long> codes;
    std::vector<std::size_t> places;
    for (std::size_t n = 0; n < pick; ++n) {
      const PrintedItem& item = version.items[n];
      const KeyLine& line = key[n];
      EXPECT_EQ(item.number, static_cast<int>(n + 1));
      EXPECT_EQ(line.item, static_cast<int>(n + 1));
      // Has to stop here on failure: the lookup below would insert a missing code at position 0,
      // and the bank is indexed by this code.
      ASSERT_TRUE(listedAt.count(line.code)) << "code " << line.code << " was not listed";
      EXPECT_TRUE(codes.insert(line.code).second) << "code " << line.code << " twice in version " << version.letter;
      places.push_back(listedAt[line.code]);
      const Question& question = c.bank[static_cast<std::size_t>(line.code - 1)];
      const std::vector<ChoiceReference>& kinds = c.kinds[static_cast<std::size_t>(line.code - 1)];
      EXPECT_EQ(item.text, question.text) << "the key's code is the question printed";
      if (!mc) {
        EXPECT_EQ(line.answer, static_cast<char>(question.answer));
        continue;
      }
      ASSERT_EQ(item.choices.size(), question.choices.size());
      // Key letter to index, so 'c' becomes 2. A character below 'a' wraps to a huge value and
      // fails the next check as well.
      const auto answer = static_cast<std::size_t>(line.answer - 'a');
      ASSERT_LT(answer, item.choices.size()) << line.answer;
      // Compares texts, not letters: if the bank's answer is b and that choice is now printed
      // third, the key must say c.
      EXPECT_EQ(item.choices[answer], question.choices[question.answer - 'a']) << "the key points at the right choice";
      // One choice that names letters holds the whole question still, since moving any other
      // choice could make it refer to the wrong ones.
      const bool fixed = !choicesMove || std::count(kinds.begin(), kinds.end(), ChoiceReference::Letters) > 0;
      bool moved = false;
      for (std::size_t place = 0; place < item.choices.size(); ++place) {
        // The choice's original index, found by text. An unknown text gives the size of the list,
        // which the next check catches.
        const auto from = static_cast<std::size_t>(
            std::find(question.choices.begin(), question.choices.end(), item.choices[place]) - question.choices.begin());
        ASSERT_LT(from, question.choices.size()) << "a choice of another question: " << item.choices[place];
        moved = moved || from != place;
        if (fixed || kinds[place] == ChoiceReference::Place) {
          EXPECT_EQ(from, place) << item.choices[place];
        }
        // No choice kept in place between where it was and where it is.
        for (std::size_t k = std::min(from, place); k <= std::max(from, place); ++k) {
          if (from != place) {
            EXPECT_NE(kinds[k], ChoiceReference::Place) << "a choice moved past a pinned one";
          }
        }
      }
      // Only questions without any reference phrase are counted, because a pinned choice can leave
      // too little room for a fair measure of movement.
      const auto freeChoices = std::count(kinds.begin(), kinds.end(), ChoiceReference::None);
      if (!fixed && freeChoices == static_cast<long>(kinds.size())) {
        ++moves.freeItems;
        moves.reorderedItems += moved;
      }
    }
    if (!questionsMove) {
      // Holds for a partial pick too: from the list 5, 2, 1, picking 5 and 1 gives positions 0 and
      // 2, still ascending.
      EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << "the order listed, when questions do not move";
    } else if (pick >= 3) {
      // Smaller picks are left out because they often keep their order by chance; three questions
      // do so in one of six orders.
      ++moves.shuffledVersions;
      moves.reorderedVersions += !std::is_sorted(places.begin(), places.end());
    }
  }

  // The same seed: the same bytes. Another seed: another order, where the
  // versions leave room for more than a million.
  EXPECT_EQ(RunOn(c.options, bank).paper.lines, run.paper.lines);
  // The base-10 logarithm of the number of possible question orders over all versions. Picking 3
  // of 10 gives 10 * 9 * 8 = 720, about 2.86; three versions make 8.57, above the limit of 6,
  // while two make 5.71, below it. Choice orders are not counted, and the sum stays 0 when
  // questions do not move.
  double orders = 0;
  if (questionsMove) {
    for (std::size_t i = 0; i < pick; ++i) orders += std::log10(static_cast<double>(c.listed.size() - i));
    orders *= c.options.versions;
  }
  if (orders > 6) {
    VersionsOptions other = c.options;
    *other.seed += 1;
    EXPECT_NE(RunOn(other, bank).paper.lines, run.paper.lines);
  }
}

TEST(VersionsPropertyTest, GeneratedBanksAndArguments) {
  // The fixed seed makes all 300 cases the same on each run, so a failing case number can be
  // looked up again.
  CaseRandom random(16);
  Moves moves;
  for (int i = 0; i < 300; ++i) {
    const GeneratedCase c = Generate(random);
    // Puts the case's arguments into any failure message, since the checks themselves do not show
    // them.
    SCOPED_TRACE("case " + std::to_string(i) + ": codes \"" + c.options.codes.front() + "\", " +
                 std::to_string(c.options.versions) + " versions, pick " +
                 (c.options.pick ? std::to_string(*c.options.pick) : "all") + ", shuffle " + c.options.shuffle);
    CheckCase(c, moves);
    // A failed ASSERT leaves only CheckCase, so the loop has to stop itself. Returning also skips
    // the totals below, which would be incomplete.
    if (testing::Test::HasFatalFailure()) return;
  }
  // With three or more free choices, or questions, few orders are the bank's.
  EXPECT_GT(moves.freeItems, 200);
  // Three free choices keep their order one time in six, so about five in six should move, and
  // more with longer lists; three quarters leaves a margin. Multiplying first keeps the integer
  // division from dropping to zero: 201 * 3 / 4 is 150.
  EXPECT_GT(moves.reorderedItems, moves.freeItems * 3 / 4);
  // The minimum counts keep the ratios from being judged on a handful of cases, should a change to
  // Generate make free ones rare.
  EXPECT_GT(moves.shuffledVersions, 100);
  EXPECT_GT(moves.reorderedVersions, moves.shuffledVersions * 3 / 4);
}

}  // namespace
}  // namespace morva::test
