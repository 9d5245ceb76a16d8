/*
 * Lets the user type a test heading of up to nine lines on a framed screen and prints it.
 * AskLineCount draws the screen and waits for a digit, then HeaderMaker collects the lines one
 * below the other, changing the prompt above them for each. Nothing is printed until the last line
 * has been typed. The frame, the typing rows and the prompts use fixed screen positions that must
 * agree with one another.
 */
#include "heading/HeaderMaker.h"

#include <string>
#include <vector>

#include "console/Console.h"
#include "shell/ScreenKit.h"
#include "shell/SharedScreens.h"

namespace morva {
namespace {

// A heading line prints as at most 79 characters; typing stops at the right
// edge of the screen (columns 2 to 80), so a line never wraps onto the next.
constexpr std::size_t kHeadingWidth = 79;
// The first of the nine empty rows, 10 to 18, that HeaderScreen leaves between its two double
// rules.
constexpr int kFirstTypingRow = 10;

// Begins with "second" because the first line is typed under the general message; line k finds its
// word at k - 2.
constexpr std::string_view kOrdinals[] = {"second", "third", "fourth", "fifth",
                                          "sixth",  "seventh", "eighth", "ninth"};

std::string Join(std::initializer_list<std::string_view> parts) {
  std::string row;
  for (std::string_view part : parts) row += part;
  return row;
}

// One string for each of the 24 screen rows. The framed rows and the rules are 79 columns wide: a
// margin, a side, 76 columns and a side for the box. The title row fills the 76 as 32 + 12 + 32,
// so a longer title needs fewer blanks around it.
std::vector<std::string> HeaderScreen() {
  const std::string side = kit::Cp(u8"║");
  const std::string edge = kit::Repeat(u8"═", 76);
  const std::string framed = Join({" ", side, std::string(76, ' '), side});
  const std::string dashes = Join({"  ", std::string(76, '-'), " "});
  const std::string equals = Join({"  ", std::string(76, '='), " "});
  return {
      Join({" ", kit::Cp(u8"╔"), edge, kit::Cp(u8"╗")}),                                               // 1
      Join({" ", side, std::string(32, ' '), "HEADER MAKER", std::string(32, ' '), side}),             // 2
      Join({" ", side, std::string(31, ' '), std::string(14, '-'), std::string(31, ' '), side}),       // 3
      framed, framed, framed, framed,                                                                  // 4-7
      dashes,                                                                                          // 8
      equals,                                                                                          // 9
      "", "", "", "", "", "", "", "", "",                                                              // 10-18
      equals,                                                                                          // 19
      "", "",                                                                                          // 20-21
      dashes,                                                                                          // 22
      framed,                                                                                          // 23
      Join({" ", kit::Cp(u8"╚"), edge, kit::Cp(u8"╝")}),                                               // 24
  };
}

// The number of lines, 0 to 9; any other key draws the screen again.
int AskLineCount(Console& console) {
  // Built on the first call and kept, since the rows never change.
  static const std::vector<std::string> screen = HeaderScreen();
  for (;;) {
    console.ClearScreen();
    console.SetTextColour(White);
    kit::WriteRows(console, screen);
    console.SetTextColour(Blue);
    console.MoveTo(4, 4);
    console.WriteLine("There are totally 9 lines available for you to design your test heading. ");
    console.MoveTo(4, 5);
    console.Write("How many lines do you need (0-9)? ");
    std::uint8_t key = console.ReadKey();
    if (key >= '0' && key <= '9') return key - '0';
  }
}

std::string ReadHeadingLine(Console& console) {
  return console.ReadText(kHeadingWidth, Console::LineRest::Discard, kHeadingWidth);
}

}  // namespace

void HeaderMaker(Console& console) {
  const int count = AskLineCount(console);
  console.MoveTo(4, 6);
  console.SetTextColour(Red);
  console.WriteLine("YOU CAN START NOW. MAKE SURE THAT YOUR PRINTER IS ON LINE.");
  console.MoveTo(4, 7);
  console.SetTextColour(Brown);
  console.WriteLine(" <<<< Press ENTER after each line. >>>> ");
  console.SetTextColour(DarkGrey);
  console.MoveTo(2, kFirstTypingRow);
  // Leaving here for a count of 0 also guarantees that lines[0] exists when printing starts.
  if (count == 0) {
    console.ClearScreen();
    return;
  }

  std::vector<std::string> lines;
  lines.push_back(ReadHeadingLine(console));
  for (int k = 2; k <= count; ++k) {
    console.MoveTo(4, 7);
    std::string prompt = "  < Enter the ";
    // The 18 blanks wipe out what the previous text leaves on the row: the prompt for the second
    // line comes to 14 + 6 + 7 + 18 = 45 columns, and the message it replaces has 40.
    prompt.append(kOrdinals[k - 2]).append(" line >").append(18, ' ');
    console.WriteLine(prompt);
    console.MoveTo(2, kFirstTypingRow + k - 1);
    lines.push_back(ReadHeadingLine(console));
  }

  // Only the first line goes through PrintUntilAccepted; the others follow with plain Print calls
  // in the order typed.
  PrintUntilAccepted(console, lines[0]);
  for (std::size_t k = 1; k < lines.size(); ++k) console.Print(lines[k]);
}

}  // namespace morva
