#include "shell/Listing.h"

#include "console/Console.h"
#include "shell/SharedScreens.h"

namespace morva {

void RunListing(Console& console, ListingBank& bank) {
  console.ClearScreen();
  if (!bank.Open()) {
    ShowNoDataScreen(console);
    return;
  }
  if (!PrintOrAbort(console, bank.Heading())) {
    bank.Close();
    return;
  }
  console.Print(bank.Ruler());
  console.Print("  ");
  // The codes go on past 32767, as far as the bank does.
  for (long code = 1; !bank.AtEnd(); ++code) {
    if (!bank.ReadNext()) break;
    console.Print(bank.PrintedLine(code));
    console.Print("  ");
    console.WriteLine(std::to_string(code) + ", " + bank.text());
  }
  bank.Close();
}

}  // namespace morva
