/*
 * Puts up the title screen and the main menu, each as a frame of ready-made rows with coloured
 * text laid over it afterwards. Both frames are built on first use and kept. The title screen
 * tells its caller whether to go on; the menu loops, passing the console to the entry whose key is
 * pressed and drawing itself again when that returns.
 */
#include "shell/MainMenu.h"

#include <algorithm>
#include <string_view>

#include "console/Console.h"
#include "shell/ScreenKit.h"

namespace morva {
namespace {

using kit::RowCanvas;

// The logotype, in red on red: every '#' is a cell written, so it shows as a
// block. Five letters of 7 columns, 2 apart, in rows 3 to 8 from column 7.
constexpr int kLogoColumn = 7;
constexpr int kLogoRow = 3;
// 7 columns and a gap of 2: the letters start at columns 7, 16, 25, 34 and 43.
constexpr int kLetterPitch = 9;
constexpr std::string_view kLetters[5][6] = {
    {"##   ##", "### ###", "## # ##", "##   ##", "##   ##", "##   ##"},  // M
    {" ##### ", "##   ##", "##   ##", "##   ##", "##   ##", " ##### "},  // O
    {"###### ", "##   ##", "###### ", "## ##  ", "##  ## ", "##   ##"},  // R
    {"##   ##", "##   ##", "##   ##", " ## ## ", "  ###  ", "   #   "},  // V
    {"  ###  ", " ## ## ", "##   ##", "#######", "##   ##", "##   ##"},  // A
};

std::vector<std::string> TitleFrame() {
  // The empty box (columns 5 to 73, rows 12 to 19) and its drop-shadow
  // outline, one row lower and three columns to the right.
  auto boxRow = [](int row) {
    RowCanvas r(79);
    r.Put(1, u8"║").Put(79, u8"║");
    if (row == 12) r.Put(5, u8"┌").Fill(6, 72, u8"─").Put(73, u8"┐");
    if (row == 13) r.Put(5, u8"│").Put(73, u8"├").Fill(74, 75, u8"─").Put(76, u8"┐");
    if (row >= 14 && row <= 18) r.Put(5, u8"│").Put(73, u8"│").Put(76, u8"│");
    if (row == 19) r.Put(5, u8"└").Fill(6, 72, u8"─").Put(8, u8"┬").Put(73, u8"┘").Put(76, u8"│");
    if (row == 20) r.Put(8, u8"└").Fill(9, 75, u8"─").Put(76, u8"┘");
    return r.bytes();
  };
  std::vector<std::string> rows = kit::DoubleFrame(24, {}, {9, 11});
  // These rows replace the frame's own, row 12 at index 11, which is why boxRow draws the borders
  // in columns 1 and 79 itself.
  for (int row = 12; row <= 20; ++row) rows[static_cast<std::size_t>(row - 1)] = boxRow(row);
  return rows;
}

void DrawLogotype(Console& console) {
  console.SetBackground(Red);
  console.SetTextColour(Red);
  for (int letter = 0; letter < 5; ++letter) {
    for (int line = 0; line < 6; ++line) {
      std::string_view pattern = kLetters[letter][line];
      // Writes one run of '#' at a time and skips the gaps, so the frame shows through: "## # ##"
      // gives runs of 2, 1 and 2 cells at offsets 0, 3 and 5. A run that reaches the end finds no
      // blank after it, hence the min with the size.
      for (std::size_t i = pattern.find('#'); i != std::string_view::npos; i = pattern.find('#', i)) {
        std::size_t end = std::min(pattern.find(' ', i), pattern.size());
        console.MoveTo(kLogoColumn + letter * kLetterPitch + static_cast<int>(i), kLogoRow + line);
        console.Write(std::string(end - i, '.'));
        i = end;
      }
    }
  }
}

std::vector<std::string> MainMenuFrame() {
  const std::vector<std::string> box = kit::SmallBox(25, 25);
  return kit::DoubleFrame(24, {
      {2, box[0]},
      {3, box[1]},
      {4, box[2]},
      {7, "    1,  MULTIPLE CHOICE"},
      {9, "    2,  TRUE and FALSE"},
      {11, "    3,  HEADER MAKER"},
      {15, "    5,  EXIT TO DOS"},
  });
}

}  // namespace

bool ShowTitleScreen(Console& console) {
  console.ClearScreen();  // in the colours found at start-up
  console.SetBackground(LightGrey);
  console.SetTextColour(White);
  static const std::vector<std::string> frame = TitleFrame();
  kit::WriteRows(console, frame);
  DrawLogotype(console);
  // The logotype left both colours red; only the background is set back, so the version stands in
  // red.
  console.SetBackground(LightGrey);
  console.MoveTo(55, 6);
  console.Write("V 1.0s ");
  console.SetTextColour(Brown);
  console.MoveTo(20, 22);
  console.WriteLine("  Press any key to continue, or \"Q\" to exit:");
  std::uint8_t key = console.ReadKey();
  console.ClearScreen();
  return key != 'q' && key != 'Q';
}

void MainMenu(Console& console, std::span<const MainMenuEntry> entries) {
  static const std::vector<std::string> frame = MainMenuFrame();
  for (;;) {
    console.ClearScreen();
    console.SetBackground(LightGrey);
    console.SetTextColour(White);
    kit::WriteRows(console, frame);
    console.MoveTo(31, 3);
    console.SetTextColour(DarkGrey);
    console.WriteLine("  M A I N  M E N U");
    const std::uint8_t key = console.ReadKey();
    // Tested before the entries, so an entry for key 5 would never run.
    if (key == '5') return;
    for (const MainMenuEntry& entry : entries) {
      // Each entry with this key runs, in order; when none has it, the menu is just drawn again.
      // The cast lets keys above 127 match where char is signed.
      if (key == static_cast<std::uint8_t>(entry.key)) entry.run(console);
    }
  }
}

}  // namespace morva
