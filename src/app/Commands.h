#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bank/Question.h"
#include "exchange/ExchangeFormat.h"
#include "pdf/PdfCommand.h"
#include "versions/Versions.h"

namespace morva {

// The commands beside the menus, each a thin front end over the banks of
// the current directory (read and written as the menus read and write
// them). Each returns the exit code and says what went wrong on standard
// error; a fatal I/O error of the banks or the printer is said there too,
// with its number as the exit code.

struct ExportArguments {
  exchange::Format format = exchange::Format::Gift;
  std::optional<BankKind> bank;  // both when unset
  std::string output;            // standard output when empty
};
int RunExportCommand(const ExportArguments& arguments);

struct ImportArguments {
  exchange::Format format = exchange::Format::Gift;
  std::string file;
  bool dryRun = false;
  bool substitute = false;
};
int RunImportCommand(const ImportArguments& arguments);

// The versions go to the printer channel, as every printout does.
int RunVersionsCommand(const VersionsOptions& options);

int RunPdfCommand(const pdf::PdfOptions& options);

}  // namespace morva
