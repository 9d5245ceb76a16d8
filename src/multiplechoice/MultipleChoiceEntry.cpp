/*
 * Runs the screen on which multiple-choice questions are typed into the bank. For each question
 * the number of choices is asked first, because it decides which answer letters are accepted and
 * how many choices are read. The parts are staged in the bank as they come in and are committed
 * only if the user agrees to save. The bank is closed once the user stops.
 */
#include "multiplechoice/MultipleChoiceEntry.h"

#include "bank/MultipleChoiceBank.h"
#include "console/Console.h"
#include "shell/QuestionEntry.h"

namespace morva {
namespace {

// Indexed by the number of choices less 3, so the entries must follow the order 3, 4, 5.
constexpr std::string_view kAnswerHints[] = {"(a,b or c)", "(a,b,c or d)", "(a,b,c,d or e)"};
constexpr std::string_view kChoicePrompts[] = {
    " Enter the first choice:", " Enter the second choice:", " Enter the third choice:",
    " Enter the fourth choice:", " Enter the fifth choice:",
};

// Keys other than 3, 4 and 5 are ignored without a sign.
int AskChoiceCount(Console& console) {
  console.SetTextColour(Cyan);
  console.MoveTo(6, 3);
  console.WriteLine("How many choices do you want to provide in this question? ( 3 - 5 )");
  for (;;) {
    std::uint8_t key = console.ReadKey();
    if (key >= '3' && key <= '5') return key - '0';
  }
}

// A letter within the count, in either case; any other key asks again at
// the same place.
std::uint8_t AskAnswer(Console& console, int count) {
  for (;;) {
    console.MoveTo(18, 12);
    console.SetTextColour(Yellow);
    console.Write("Which would be the answer?  ");
    console.SetTextColour(Cyan);
    console.WriteLine(kAnswerHints[count - 3]);
    std::uint8_t key = console.ReadKey();
    std::uint8_t lower = key >= 'A' && key <= 'Z' ? static_cast<std::uint8_t>(key - 'A' + 'a') : key;
    // With 3 choices 'a' to 'c' pass and 'd' asks again. The lower-case letter is what gets
    // staged.
    if (lower >= 'a' && lower < 'a' + count) return lower;
  }
}

}  // namespace

void MultipleChoiceEntry(Console& console) {
  MultipleChoiceBank bank;
  OpenBankForEntry(console, bank);
  do {
    console.ClearScreen();
    bank.StartQuestion();
    const int count = AskChoiceCount(console);
    bank.StageCount(count);
    std::string text = ReadQuestionText(console, "  Enter question, press \"ENTER\" when finished:");
    bank.StageAnswer(AskAnswer(console, count));
    bank.StageText(text);
    console.ClearScreen();
    for (int choice = 0; choice < count; ++choice) {
      console.WriteLine(kChoicePrompts[choice]);
      bank.StageChoice(ReadEntryLine(console));
    }
    // Without a yes nothing is committed, and the next round begins afresh with StartQuestion.
    if (AskSave(console)) bank.Commit();
  } while (AskContinue(console));
  bank.CloseAll();
  console.ClearScreen();
}

}  // namespace morva
