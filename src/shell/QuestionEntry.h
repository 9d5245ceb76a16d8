#pragma once

#include <string>
#include <string_view>

namespace morva {

class Console;

// The screens the two question entries share.

enum class EntryChoice { Erase, Append };

// "Y" (erase the bank) or "N" (append to it); any other key asks again.
EntryChoice AskEraseOrAppend(Console& console);

// Shown when "N" was pressed but there is no bank yet.
void ShowFirstTimeNotice(Console& console);

// The erase-or-append decision carried out on a bank: with "N" and no bank
// yet, the first-time notice and then an empty bank.
template <class Bank>
void OpenBankForEntry(Console& console, Bank& bank) {
  if (AskEraseOrAppend(console) == EntryChoice::Append) {
    if (bank.OpenForAppend()) return;
    ShowFirstTimeNotice(console);
  }
  bank.Erase();
}

// The question-text screen (the heading on row 5, the rulers around rows 9
// and 10) and the question typed as one keyboard line.
std::string ReadQuestionText(Console& console, std::string_view heading);

// One keyboard line, as a question or choice text is typed.
std::string ReadEntryLine(Console& console);

// "Save this question? (Y/N)" at column 7 of row 22, asked again on the next
// row after any other key; true for "Y".
bool AskSave(Console& console);

// The continue prompt; false when the user leaves with "Q".
bool AskContinue(Console& console);

}  // namespace morva
