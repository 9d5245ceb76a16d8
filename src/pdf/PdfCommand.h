#pragma once

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "pdf/PdfPages.h"
#include "pdf/Paper.h"

namespace morva::pdf {

struct PdfOptions {
  std::string output;  // FILE.pdf
  std::string input;   // the printer output to read; empty: standard input
  std::optional<Paper> paper;  // unset: the system's default paper
  std::string fontPath = kDefaultFontPath;
  std::string paperConfig = "/etc/papersize";
};

// `morva pdf`: the printer output in `options.input` (else `standardInput`)
// as a PDF in `options.output`. The PDF is written beside its name and put
// under it only when complete; an empty input leaves the output as it was.
// Returns the exit code: 0, or 1 after a message on `err`.
int RunPdf(const PdfOptions& options, std::FILE* standardInput, std::ostream& err);

}  // namespace morva::pdf
