/*
 * Runs the two dialogues that make a printed test from a question bank. Both open the bank at the
 * top of each round, fetch a question by its code, print it and record its answer in an
 * AnswerKeyFile, which is started before the first round and can be printed at the end. The
 * generator asks for each question's test number and whether to go on; fast printing numbers the
 * questions itself and stops at a count given beforehand.
 */
#include "shell/TestMaking.h"

#include "bank/AnswerKeyFile.h"
#include "console/Console.h"
#include "shell/ScreenKit.h"
#include "shell/SharedScreens.h"

namespace morva {
namespace {

constexpr std::string_view kPrinterOnLine = "Please turn on your printer and make sure that it is ON LINE .";
constexpr std::string_view kKeyOffer1 = "If you want to print out the answer(s) of this test, please insert";
constexpr std::string_view kKeyOffer2 = "printer paper(if necessary) and press \"P\".";

bool WantsKey(Console& console) {
  std::uint8_t key = console.ReadKey();
  return key == 'p' || key == 'P';
}

// The keyboard line buffer of the fast printing mode, given back on every
// way out.
class LongLines {
 public:
  explicit LongLines(Console& console) : console_(console) {
    console_.SetLineBufferSize(Console::kFastPrintingLineBuffer);
  }
  ~LongLines() { console_.SetLineBufferSize(Console::kStandardLineBuffer); }
  // A copy's destructor would set the standard size while the first object is still in use. The
  // destructor sets that fixed size, not the one found before, so these objects must not be
  // nested.
  LongLines(const LongLines&) = delete;
  LongLines& operator=(const LongLines&) = delete;

 private:
  Console& console_;
};

// A bank without a single question gets the no-data screen, as a missing
// one does: no code could ever be taken from it.
bool OpenWithQuestions(BankReader& bank, Question& question) {
  if (!bank.Open()) return false;
  // Question 1 serves as the probe and stays in `question`, so callers must fetch the wanted code
  // before using it. After false the bank needs no Close from the caller.
  if (bank.Fetch(1, question)) return true;
  bank.Close();
  return false;
}

}  // namespace

// Print gives no result to act on here, so both callers first get a blank line accepted through
// PrintUntilAccepted. Choices are lettered in order: the third is printed as "c," and its text.
void PrintTestQuestion(Console& console, long testNumber, const Question& question) {
  console.Print(std::to_string(testNumber) + "," + question.TextAsRead());
  char letter = 'a';
  for (const std::string& choice : question.choices) console.Print(std::string(1, letter++) + "," + choice);
}

std::string NoSuchQuestionMessage(int code) {
  return "The MORVA has no question with the code " + std::to_string(code) + "!";
}

std::int16_t AskWholeNumber(Console& console, std::string_view prompt, bool discardRestOfLine) {
  for (;;) {
    console.WriteLine(prompt);
    const Io<std::int16_t> number = console.ReadNumber();
    // Discarding comes before the check, so leftovers of a refused entry are not taken as the next
    // answer. Without it the rest of the line waits for the next read: "12 3" typed at the code
    // prompt gives code 12 and then test number 3.
    if (discardRestOfLine) console.DiscardRestOfLine();
    std::int16_t status;
    CheckIntegerEntry(console, number.error, status);
    if (status == kAccepted) return number.value;
  }
}

void RunTestGenerator(Console& console, BankReader& bank) {
  Question question;
  AnswerKeyFile key;
  key.Start();
  console.ClearScreen();
  console.SetTextColour(Yellow);
  console.WriteLine(kPrinterOnLine);
  console.SetTextColour(Cyan);
  for (;;) {
    // Failure here, in the first round or a later one, ends the function without offering the
    // answer key.
    if (!OpenWithQuestions(bank, question)) {
      ShowNoDataScreen(console);
      key.Close();
      return;
    }
    std::int16_t code = AskWholeNumber(console, "Enter the code of the question that you prefer:", false);
    if (bank.Fetch(code, question)) {
      std::int16_t testNumber = AskWholeNumber(console, "What is the number of this question in this test?", true);
      PrintUntilAccepted(console, "  ");
      PrintTestQuestion(console, testNumber, question);
      key.Record(question.answer);
      // Flushed after each question; RunFastPrinting instead flushes once, after its loop or when
      // a failed read ends it.
      key.Flush();
    } else {
      // Nothing is printed or recorded; the user may still stop here, so a
      // test whose codes are all refused can be left.
      console.WriteLine(NoSuchQuestionMessage(code));
      console.DiscardRestOfLine();  // a test number typed with it goes too
    }
    console.WriteLine("Press any key to continue, or press \"Q\" to quit.");
    std::uint8_t answer = console.ReadKey();
    if (answer == 'q' || answer == 'Q') break;
  }
  // 66 dashes, the length of the first offer line.
  const std::string ruler(66, '-');
  console.SetTextColour(DarkGrey);
  kit::WriteRows(console, {ruler, std::string(kKeyOffer1), std::string(kKeyOffer2), ruler});
  if (WantsKey(console)) key.Print(console, AnswerKeyFile::Form::Unnumbered);
  bank.Close();
  key.Close();
}

void RunFastPrinting(Console& console, BankReader& bank, FastKeyOffer offer) {
  Question question;
  console.ClearScreen();
  console.SetTextColour(Red);
  console.WriteLine("                           FAST PRINTING MODE                    ");
  console.WriteLine("                           ==================                    ");
  console.SetTextColour(Yellow);
  const std::int16_t count = AskWholeNumber(console, "How many questions will be in this test?", false);
  console.WriteLine(kPrinterOnLine);
  console.SetTextColour(White);
  console.WriteLine("Enter the codes of the questions.");
  console.SetTextColour(Cyan);

  int testNumber = 0;
  AnswerKeyFile key;
  key.Start();
  LongLines longLines(console);  // what was typed after the count goes here
  for (;;) {
    if (!OpenWithQuestions(bank, question)) {
      ShowNoDataScreen(console);
      key.Close();
      return;
    }
    const auto [error, code] = console.ReadNumber();
    // Stricter than AskWholeNumber: a read error of whatever kind ends the program instead of
    // asking again. The throw also destroys `longLines`, which sets the line buffer back.
    if (error != 0) {
      key.Flush();  // the answers of the questions printed so far are kept
      ShowInvalidValueBox(console);
      throw ProgramEnd{0, ""};
    }
    if (!bank.Fetch(code, question)) {
      console.WriteLine(NoSuchQuestionMessage(code));
      // A refused code uses up no number. With a count of 3 and the codes 5, 999, 7, 8, where 999
      // is not in the bank, questions 5, 7 and 8 become 1, 2 and 3.
      continue;
    }
    key.Record(question.answer);
    ++testNumber;
    PrintUntilAccepted(console, " ");
    PrintTestQuestion(console, testNumber, question);
    // Compared after printing, so a count of 0 or less ends the test after one question.
    if (testNumber >= count) break;
  }
  key.Flush();
  // Colour 0 is a real colour and gets set; only negative values keep the current one.
  if (offer.colour >= 0) console.SetTextColour(offer.colour);
  if (offer.blankLineFirst) console.WriteLine(" ");
  console.WriteLine(kKeyOffer1);
  console.WriteLine(kKeyOffer2);
  if (WantsKey(console)) key.Print(console, AnswerKeyFile::Form::Numbered);
  bank.Close();
  key.Close();
}

}  // namespace morva
