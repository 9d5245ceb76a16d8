#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "bank/BankAccess.h"
#include "exchange/ExchangeFormat.h"

namespace morva::exchange {

// Exit codes of the export and import commands.
constexpr int kAllTaken = 0;
constexpr int kSomeSkipped = 1;
constexpr int kCannotRun = 2;  // a usage error, a file that cannot be read or written

// Exports the banks (both, or only `bank`) to `out`, questions in bank order
// named by their codes. Questions a format cannot hold are left out with a
// line on `errors` (for Aiken the true/false questions as one count), and a
// requested bank that does not exist is named there. Returns kAllTaken, or
// kCannotRun when `out` could not be written, when the bank asked for (or
// both) does not exist, or for Aiken asked for the true/false bank alone.
int RunExport(Format format, std::optional<BankKind> bank, std::ostream& out, BankReader& trueFalse,
              BankReader& multipleChoice, std::ostream& errors);

// Imports the questions of `file`, each appended to its bank as it is read
// (unless `dryRun`), and reports on `report`: a line for each question
// skipped (its line in the file, its name if it has one, why) or taken with
// a note (images left out, characters substituted), then how many were
// taken into each bank. `substitute` puts '?' for a character the banks
// cannot hold instead of skipping the question. Returns kAllTaken,
// kSomeSkipped, or kCannotRun when the file cannot be read (nothing is
// written when it cannot be opened or is no file of the format; a read error
// later ends the import there, after the questions before it).
int RunImport(Format format, const std::filesystem::path& file, bool dryRun, bool substitute, BankAppender& trueFalse,
              BankAppender& multipleChoice, std::ostream& report);

// The same from a stream; `fileName` names it in the report.
int RunImport(Format format, std::istream& in, std::string_view fileName, bool dryRun, bool substitute,
              BankAppender& trueFalse, BankAppender& multipleChoice, std::ostream& report);

}  // namespace morva::exchange
