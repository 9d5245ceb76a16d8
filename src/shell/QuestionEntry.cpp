/*
 * Holds the prompts of question entry: erase or append, the question's text, whether to save it
 * and whether to go on. Answers go back to the caller and nothing is stored here. Only
 * AskEraseOrAppend and ShowFirstTimeNotice clear the screen; the others write on what is already
 * there.
 */
#include "shell/QuestionEntry.h"

#include "console/Console.h"
#include "console/files/TextFile.h"
#include "shell/ScreenKit.h"

namespace morva {

EntryChoice AskEraseOrAppend(Console& console) {
  const std::string ruler = std::string(4, ' ') + std::string(69, '=');
  console.ClearScreen();
  for (;;) {
    kit::WriteRows(console, {
        "    If you want to overwrite the data that you entered last time, or if",
        "    this is the first time you enter data into the MORVA, please press \"Y\".",
        "    Otherwise, please press \"N\". ",
        "", "", "",
    });
    console.SetTextColour(Red);
    kit::WriteRows(console, {
        ruler + "  ",
        "      CAUTION: PLEASE MAKE THE DECISION CAREFULLY. IF YOU PRESS \"Y\", ALL   ",
        "               THE DATA WHICH ARE STORED IN MORVA WILL BE ERASED! AND YOU ",
        "               WOULD NEVER BE ABLE TO RECOVER THEM! SO.......   ",
        "",
    });
    console.SetTextColour(White);
    console.WriteLine("      --  WE SUGGEST YOU TO READ THE MANUAL BY TYPING \"README\" FIRST. --  ");
    console.SetTextColour(Red);
    console.WriteLine(ruler + " ");
    console.SetTextColour(Cyan);
    // Only Y or N leaves the loop: a stray key must not choose between erasing and keeping the
    // data.
    switch (console.ReadKey()) {
      case 'y': case 'Y': return EntryChoice::Erase;
      case 'n': case 'N': return EntryChoice::Append;
      default: break;  // the prompt again, below the last one
    }
  }
}

void ShowFirstTimeNotice(Console& console) {
  console.ClearScreen();
  kit::WriteRows(console, {"  ", "   ", "   "});
  console.SetTextColour(Red);
  kit::WriteRows(console, {
      " THIS IS THE FIRST TIME YOU ENTER DATA INTO MORVA. YOU PRESSED THE WRONG KEY. ",
      "   ",
  });
  console.SetTextColour(White);
  console.WriteLine(" Press any key to continue. ");
  console.ReadKey();
}

std::string ReadEntryLine(Console& console) {
  // Discard, so that what is typed past kMaxLine is not left over for the next read.
  return console.ReadText(TextFile::kMaxLine, Console::LineRest::Discard);
}

// Expects a heading shorter than 80 columns: one that wrapped would push the hint and the first
// ruler below rows 6 and 8.
std::string ReadQuestionText(Console& console, std::string_view heading) {
  console.MoveTo(1, 5);
  console.SetTextColour(Brown);
  console.WriteLine(heading);
  console.SetTextColour(Red);
  console.WriteLine("  < remember not to hit \"ENTER\" until you have keyed in the whole question >");
  console.WriteLine();
  // An 80-column ruler moves the cursor on by itself: the line end after it
  // leaves rows 9 and 10 empty for the question.
  console.SetTextColour(Blue);
  console.WriteLine(std::string(80, '-'));  // row 8
  // Row 9 takes 80 characters and row 10 another 46 before the mark in columns 47 and 48, so a
  // full question has 126.
  console.MoveTo(1, 11);
  // The mark stands below the first two columns past a full question.
  console.WriteLine(std::string(46, '-') + "<<" + std::string(32, '-'));
  // Back up between the two rulers, where the question is typed.
  console.MoveTo(1, 9);
  console.SetTextColour(Cyan);
  return ReadEntryLine(console);
}

bool AskSave(Console& console) {
  // Placed once, outside the loop: after a wrong key the question is repeated on the line below.
  console.MoveTo(7, 22);
  for (;;) {
    console.WriteLine("Save this question? (Y/N)");
    switch (console.ReadKey()) {
      case 'y': case 'Y': return true;
      case 'n': case 'N': return false;
      default: break;
    }
  }
}

// Unlike AskSave, this takes a single key and never repeats: whatever is not Q means go on.
bool AskContinue(Console& console) {
  console.WriteLine("Press any key to continue, or press \"Q\" to the previous menu.");
  std::uint8_t key = console.ReadKey();
  return key != 'q' && key != 'Q';
}

}  // namespace morva
