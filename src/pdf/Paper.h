#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morva::pdf {

enum class Paper { A4, Letter };

struct PageSize {
  double width;  // points (1/72 inch)
  double height;
};

PageSize SizeOf(Paper paper);

// The paper for a name as given on the command line: "a4" or "letter", in
// any case.
std::optional<Paper> ParsePaperName(std::string_view name);

// The system's default paper from a Debian paper-size file (its first line
// that is not a comment names the paper). Letter for the North American
// sizes (letter, legal, executive, ...), A4 for any other name; A4 when the
// file is missing or names nothing.
Paper SystemPaper(const std::string& configPath = "/etc/papersize");

}  // namespace morva::pdf
