/*
 * Shows the full-screen messages that several screens share and turns console results into a
 * decision for the caller. The reading check and the printer checks take a result code, show a
 * message when it means failure, wait for a key and then report whether to go on.
 * PrintUntilAccepted repeats through PrinterStatus until the line is taken, while PrintOrAbort
 * gives up after the first refusal.
 */
#include "shell/SharedScreens.h"

#include <string>
#include <vector>

#include "console/Console.h"
#include "console/files/DosError.h"
#include "shell/ScreenKit.h"

namespace morva {

void ShowNoDataScreen(Console& console) {
  console.ClearScreen();
  kit::WriteRows(console, {"", "", ""});
  console.SetTextColour(Red);
  kit::WriteRows(console, {
      "                                    CAUTION   ",   // row 4
      "                                   =========  ",   // row 5
  });
  // No earlier colour is put back, so the caller goes on in blue unless it sets its own.
  console.SetTextColour(Blue);
  kit::WriteRows(console, {
      "",                                                                   // row 6
      "",                                                                   // row 7
      "               No data had been entered into the MORVA before! ",    // row 8
      "",                                                                   // row 9
      "               Please press any key to continue. ",                  // row 10
      "",                                                                   // row 11
      "               We suggest you to exit to DOS and type README",       // row 12
      "",                                                                   // row 13
      "               (then press Enter) to read the user guide first!!! ", // row 14
  });
  console.ReadKey();
}

// The two forms differ in row 8 alone. That row tells the user what the next key leads to, so the
// form has to match what the caller does after the return.
void ShowPrinterOfflinePrompt(Console& console, OfflineForm form) {
  console.ClearScreen();
  kit::WriteRows(console, {
      "", "", "", "", "",                                                                 // rows 1-5
      " Did you turn on your printer? I do not think that your printer is on line.",   // row 6
      "",                                                                                // row 7
      form == OfflineForm::Retry                                                         // row 8
          ? " Please check your printer. Press any key to print... "
          : " Please check your printer and start again. Press any key ... ",
  });
  console.ReadKey();
}

// Only the invalid-format result is refused. Other results, zero or not, set kAccepted, so a
// caller that must tell them apart has to look at `readResult` itself.
void CheckIntegerEntry(Console& console, int readResult, std::int16_t& status) {
  if (readResult != dos::kInvalidNumericFormat) {
    status = kAccepted;
    return;
  }
  const std::string ruler = "          " + std::string(44, '-') + "  ";
  console.ClearScreen();
  kit::WriteRows(console, {
      "", "", "", "",                                              // rows 1-4
      ruler,                                                       // row 5
      "                Please enter an integer value!!!       ",   // row 6
      "",                                                          // row 7
      "                Press any key to continue... ",             // row 8
      ruler,                                                       // row 9
      "", "", "",                                                  // rows 10-12
  });
  console.ReadKey();
  status = kRefused;
}

void ShowInvalidValueBox(Console& console) {
  // Both are built on the first call and kept. The frame's texts are views into `box`, so `box`
  // has to be complete before `frame` is built from it.
  static const std::vector<std::string> box = kit::SmallBox(25, 25);
  static const std::vector<std::string> frame = kit::DoubleFrame(17, {
      {2, box[0]},
      {3, box[1]},
      {4, box[2]},
      {6, "      YOU HAVE KEYED IN SOME INVALID VALUE(S)! IN THE FAST-PRINTING MODE,"},
      {8, "      ONLY INTEGER VALUE IS VALID!!!"},
      {10, "      FAST-PRINTING MODE CAN PERFORM WELL IF YOU USE IT CORRECTLY. SO,"},
      {12, "      WE ARE NOW INVITING YOU TO READ THE USER GUIDE BY RETURNING TO"},
      {14, "      DOS AND TYPE \"README\" (press enter)."},
  });
  console.ClearScreen();
  console.SetTextColour(Blue);
  kit::WriteRows(console, {"   ", "   ", "   "});  // rows 1-3
  // Three rows come before the frame, so frame row n is screen row n + 3: the small box on frame
  // rows 2 to 4 appears on screen rows 5 to 7.
  kit::WriteRows(console, frame);                  // rows 4-20
  kit::WriteRows(console, {"   ", "   ", "   ", "   "});  // rows 21-24
  console.SetTextColour(Red);
  // Row 6 is the blank middle row of the small box. Its inside spans columns 28 to 52 (border, 25
  // blanks, corner), and the 18 characters from column 30 end at 47. The caption comes last
  // because writing the frame afterwards would cover it.
  console.MoveTo(30, 6);
  console.Write("   C A U T I O N !");
  console.Pause(13250);
}

std::int16_t PrinterStatus(Console& console, int writeResult) {
  if (writeResult == 0) return kAccepted;
  ShowPrinterOfflinePrompt(console, OfflineForm::Retry);
  return kRefused;
}

void PrintUntilAccepted(Console& console, std::string_view line) {
  // The whole line is sent only once. After a refusal ResendTested takes over, because a second
  // PrintTested would repeat what is already on paper. Each refusal waits for a key in
  // PrinterStatus, and the loop ends when a write returns 0.
  int result = console.PrintTested(line);
  while (PrinterStatus(console, result) != kAccepted) result = console.ResendTested();
}

bool PrintOrAbort(Console& console, std::string_view line) {
  if (console.PrintTested(line) == 0) return true;
  ShowPrinterOfflinePrompt(console, OfflineForm::Abort);
  return false;
}

}  // namespace morva
