#include "shell/Listing.h"

#include "console/Console.h"
#include "shell/SharedScreens.h"
#include "text/StoredText.h"

namespace morva {

void RunListing(Console& console, BankReader& bank, const ListingLayout& layout) {
  console.ClearScreen();
  if (!bank.Open()) {
    ShowNoDataScreen(console);
    return;
  }
  if (!PrintOrAbort(console, layout.heading)) {
    bank.Close();
    return;
  }
  console.Print(layout.ruler);
  console.Print("  ");
  // The codes go on past 32767, as far as the bank does.
  Question question;
  for (long code = 1; bank.Next(question); ++code) {
    console.Print(layout.line(code, question));
    console.Print("  ");
    // A line written in a UTF-8 editor is shown as its characters.
    console.WriteLine(std::to_string(code) + ", " + text::StoredTextAsCp437(question.TextAsRead()));
  }
  bank.Close();
}

}  // namespace morva
