/*
 * Shows a menu on a frame built once, waits for a key, runs the function the layout gives for it
 * and draws everything again, since that function may leave other text and colours behind. Only
 * key 5 returns; a key without a function just redraws.
 */
#include "shell/BankMenu.h"

#include <string>

#include "console/Console.h"
#include "shell/ScreenKit.h"

namespace morva {

// All four function pointers must be set: they are called without a test.
void RunBankMenu(Console& console, const BankMenuLayout& layout) {
  const std::string ruler = "    " + std::string(70, '=') + "   ";
  const std::vector<std::string> frame = kit::DoubleFrame(layout.frameRows, {
      {7, "    1,  ENTER NEW QUESTION(S) INTO MORVA"},
      {9, "    2,  TEST GENERATOR"},
      {11, "    3,  TEST GENERATOR IN FAST PRINTING MODE"},
      {13, "    4,  PRINT THE LIST OF QUESTIONS IN MORVA"},
      {15, "    5,  EXIT TO THE MAIN MENU"},
      {18, ruler},
      {19, "      CAUTION : IF YOU HAD NEVER ENTER ANY QUESTION INTO THE MORVA BEFORE,"},
      {20, layout.cautionLine},
      {21, ruler},
  });
  for (;;) {
    console.ClearScreen();
    console.SetBackground(LightGrey);
    console.SetTextColour(White);
    kit::WriteRows(console, frame);
    console.SetTextColour(Cyan);
    // The title goes over row 2 of the frame, so it is written after it.
    console.MoveTo(24, 2);
    console.WriteLine(layout.title);
    switch (console.ReadKey()) {
      case '1':
        layout.entry(console);
        break;
      case '2':
        layout.testGenerator(console);
        break;
      case '3':
        layout.fastPrinting(console);
        break;
      case '4':
        layout.listing(console);
        break;
      case '5':
        return;
      default:
        break;
    }
  }
}

}  // namespace morva
