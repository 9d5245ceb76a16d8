/*
 * Runs the dialogue that adds true/false questions to the bank, one a round. The text is read
 * first and then the answer, both are staged, and they are committed only when the save is agreed
 * to. Rounds repeat until the user declines to continue; then the bank is closed.
 */
#include "truefalse/TrueFalseEntry.h"

#include "bank/TrueFalseBank.h"
#include "console/Console.h"
#include "shell/QuestionEntry.h"

namespace morva {
namespace {

// "T" or "F", in either case; any other key asks again at the same place.
std::uint8_t AskAnswer(Console& console) {
  for (;;) {
    console.MoveTo(18, 12);
    console.SetTextColour(Yellow);
    console.Write("Which would be the answer? T or F? ");
    console.SetTextColour(Cyan);
    std::uint8_t key = console.ReadKey();
    if (key == 't' || key == 'T') return 'T';
    if (key == 'f' || key == 'F') return 'F';
  }
}

}  // namespace

void TrueFalseEntry(Console& console) {
  TrueFalseBank bank;
  OpenBankForEntry(console, bank);
  do {
    console.ClearScreen();
    bank.StartQuestion();
    std::string text = ReadQuestionText(console, "  Enter new question, press \"ENTER\" when finished:");
    bank.StageAnswer(AskAnswer(console));
    bank.StageText(text);
    if (AskSave(console)) bank.Commit();
  } while (AskContinue(console));
  bank.CloseAll();
  console.ClearScreen();
}

}  // namespace morva
