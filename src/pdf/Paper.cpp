#include "pdf/Paper.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>

namespace morva::pdf {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The North American sheets: a system set to one of them has Letter paper at
// hand; every other name is an ISO sheet, and A4 the one to print on.
constexpr std::array<std::string_view, 9> kInchSizes = {
    "letter", "legal", "executive", "note", "halfletter", "statement", "tabloid", "ledger", "11x17"};

}  // namespace

PageSize SizeOf(Paper paper) {
  if (paper == Paper::Letter) return {612.0, 792.0};
  return {595.2756, 841.8898};  // 210 x 297 mm
}

std::optional<Paper> ParsePaperName(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower == "a4") return Paper::A4;
  if (lower == "letter") return Paper::Letter;
  return std::nullopt;
}

Paper SystemPaper(const std::string& configPath) {
  std::ifstream file(configPath);
  std::string line;
  while (std::getline(file, line)) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    const auto last = line.find_last_not_of(" \t\r");
    const std::string name = Lower(std::string_view(line).substr(first, last - first + 1));
    const bool inch = std::find(kInchSizes.begin(), kInchSizes.end(), name) != kInchSizes.end();
    return inch ? Paper::Letter : Paper::A4;
  }
  return Paper::A4;
}

}  // namespace morva::pdf
