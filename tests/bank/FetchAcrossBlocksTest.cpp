// The fetches of both banks with the files read a few bytes at a time, so
// that line ends, count fields and Ctrl-Z marks fall across the blocks: a
// fetch finds what reading the bank in order finds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bank/MultipleChoiceBank.h"
#include "bank/TrueFalseBank.h"
#include "console/files/TextFile.h"
#include "support/ReadSize.h"
#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

using namespace multiplechoice;

// Small reads put every boundary everywhere; larger ones let the wide steps
// run between the boundaries; 0 is the program's own size.
const std::size_t kReadSizes[] = {1, 2, 3, 5, 7, 300, 1000, 0};

// The four files of a multiple-choice bank.
struct McBank {
  std::string quest, c1, c2, c3;
};

using MakeReader = std::function<std::unique_ptr<BankReader>()>;

std::unique_ptr<BankReader> TrueFalse() { return std::make_unique<TrueFalseReader>(); }
std::unique_ptr<BankReader> MultipleChoice() { return std::make_unique<MultipleChoiceReader>(); }

// A question as the generators print it: count, answer, text, choices.
std::string Shown(const Question& q) {
  std::string shown = std::to_string(q.count) + static_cast<char>(q.answer) + q.TextAsRead();
  for (const std::string& choice : q.choices) shown += "|" + choice;
  return shown;
}

class FetchAcrossBlocksTest : public ConsoleTest {
 protected:
  static void WriteBank(const McBank& bank) {
    WriteFile(kQuestionFile, bank.quest);
    WriteFile(kChoiceFiles[0], bank.c1);
    WriteFile(kChoiceFiles[1], bank.c2);
    WriteFile(kChoiceFiles[2], bank.c3);
  }

  static std::vector<std::string> InOrder(const MakeReader& make) {
    const std::unique_ptr<BankReader> reader = make();
    std::vector<std::string> questions;
    EXPECT_TRUE(reader->Open());
    for (Question q; reader->Next(q);) questions.push_back(Shown(q));
    reader->Close();
    return questions;
  }

  // Every code of the bank and the first past it, at every read size; each
  // fetch by a reader of its own, from freshly opened files.
  static void ExpectFetches(const MakeReader& make, const std::string& context) {
    const std::vector<std::string> expected = InOrder(make);
    for (std::size_t size : kReadSizes) {
      ReadSize reads(size);
      for (std::size_t code = 1; code <= expected.size() + 1; ++code) {
        const std::unique_ptr<BankReader> reader = make();
        ASSERT_TRUE(reader->Open());
        Question q;
        const bool found = reader->Fetch(static_cast<long>(code), q);
        ASSERT_EQ(found, code <= expected.size()) << context << ", code " << code << ", reads of " << size;
        if (found) {
          EXPECT_EQ(Shown(q), expected[code - 1]) << context << ", code " << code << ", reads of " << size;
        }
        reader->Close();
      }
    }
  }
};

// Line ends of every kind, among lines long enough for the wide steps.
std::string TrueFalseBankOfEveryLineEnd() {
  const char* const ends[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\r"};
  std::string bank;
  for (int i = 0; i < 60; ++i) {
    bank += (i % 2 ? "T " : "F ") + std::string(static_cast<std::size_t>(i * 7 % 90), 'q') + std::to_string(i);
    bank += ends[i % 5];
  }
  return bank + "T last line without its line end";
}

TEST_F(FetchAcrossBlocksTest, TrueFalseFetchesFindTheQuestionsReadInOrder) {
  WriteFile(truefalse::kBankFile, TrueFalseBankOfEveryLineEnd());
  ExpectFetches(TrueFalse, "every line end");
}

TEST_F(FetchAcrossBlocksTest, ACtrlZAnywhereEndsTheTrueFalseBankForTheFetch) {
  const std::string bank = "T one\r\nF two\nT three\rF four\r\r\nT five";
  for (std::size_t at = 0; at < bank.size(); ++at) {
    std::string marked = bank;
    marked[at] = '\x1a';
    WriteFile(truefalse::kBankFile, marked);
    ExpectFetches(TrueFalse, "ctrl-z at " + std::to_string(at));
  }
}

// Question lines of the usual form and of every other one the readers take:
// other counts, counts in other spellings, blanks and empty lines first, a
// tab after the count, every line end; choice lines to match.
McBank MultipleChoiceBankOfEveryLine() {
  const char* const odd[] = {"7 d Seven", "65539 a Wrapped to three", "$4 b Hex four", " 5 c Blank first",
                             "\r\n4 a After an empty line", "3\ta Tab", "0 a None"};
  const char* const ends[] = {"\r\n", "\r\n", "\n", "\r", "\r\r\n"};
  McBank files;
  std::string* choiceFiles[3] = {&files.c1, &files.c2, &files.c3};
  const auto choices = [&](int count, int question) {
    if (ChoiceFileOf(count) < 0) return;
    for (int c = 0; c < count; ++c) {
      *choiceFiles[ChoiceFileOf(count)] += "q" + std::to_string(question) + "c" + std::to_string(c) +
                                           std::string(static_cast<std::size_t>(question % 13), 'x') + "\r\n";
    }
  };
  for (int i = 0; i < 80; ++i) {
    if (i % 9 == 8) {
      const std::string line = odd[i / 9 % 7];
      files.quest += line + ends[i % 5];
      const std::size_t start = line.find_first_not_of(" \r\n");
      const int count = line[start] == '6' ? 3 : line[start] == '$' ? 4 : line[start] - '0';
      choices(count, i);
      continue;
    }
    const int count = 3 + i % 3;
    files.quest += std::to_string(count) + " " + static_cast<char>('a' + i % count) + " Question " + std::to_string(i) +
                   std::string(static_cast<std::size_t>(i * 11 % 70), 'w') + ends[i % 5];
    choices(count, i);
  }
  files.quest += "4 b The last without its line end";
  choices(4, 80);
  return files;
}

TEST_F(FetchAcrossBlocksTest, MultipleChoiceFetchesFindTheQuestionsReadInOrder) {
  WriteBank(MultipleChoiceBankOfEveryLine());
  ExpectFetches(MultipleChoice, "every kind of line");
}

TEST_F(FetchAcrossBlocksTest, ACtrlZAnywhereEndsAMultipleChoiceFileForTheFetch) {
  const McBank bank{"3 a One\r\n4 b Two\n\r\n5 c Three\r3 a Four", "a1\r\nb1\r\nc1\r\na4\r\nb4\r\nc4\r\n",
                    "a2\r\nb2\r\nc2\r\nd2\r\n", "a3\nb3\rc3\r\nd3\r\ne3\r\n"};
  for (std::size_t at = 0; at < bank.quest.size(); ++at) {
    McBank marked = bank;
    marked.quest[at] = '\x1a';
    WriteBank(marked);
    ExpectFetches(MultipleChoice, "ctrl-z in the questions at " + std::to_string(at));
  }
  for (std::size_t at = 0; at < bank.c1.size(); ++at) {
    McBank marked = bank;
    marked.c1[at] = '\x1a';
    WriteBank(marked);
    ExpectFetches(MultipleChoice, "ctrl-z in the three-choice file at " + std::to_string(at));
  }
}

}  // namespace
}  // namespace morva::test
