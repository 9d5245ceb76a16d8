#include "shell/Listing.h"

#include "console/Console.h"
#include "shell/SharedScreens.h"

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
    console.WriteLine(std::to_string(code) + ", " + question.TextAsRead());
  }
  bank.Close();
}

}  // namespace morva
