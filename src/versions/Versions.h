#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bank/BankAccess.h"
#include "bank/Question.h"

namespace morva {

// Several versions of one paper test: the listed questions in another order
// for each version, the choices of each multiple-choice question in another
// order, and one answer key for all.
struct VersionsOptions {
  BankKind bank = BankKind::TrueFalse;
  // The codes as the listing numbers them: "3-9", "12, 4 7", or "all". Each
  // piece is read as if separated from the next by a blank.
  std::vector<std::string> codes;
  int versions = 2;                   // 1 to 26, lettered A to Z
  std::optional<long> pick;           // questions per version; all listed when unset
  std::string shuffle = "both";       // both, questions, choices or none
  std::optional<std::uint64_t> seed;  // chosen, and printed on the key, when unset
  // Up to 9 lines of at most 79 characters, UTF-8 as typed on the command
  // line; printed in the printer's character set (CP437).
  std::vector<std::string> headings;
};

constexpr int kMostVersions = 26;
constexpr std::size_t kMostHeadingLines = 9;
constexpr std::size_t kHeadingWidth = 79;

// Where the printout goes, line by line: CP437 bytes without the line end.
// The printer channel behind it ends each line with CR LF and converts the
// character set; it must pass the form feed byte through unchanged.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void Line(std::string_view bytes) = 0;
};

// Each version, and then the key, starts on a sheet of its own: the first
// line of every sheet but the first begins with a form feed, followed at
// once by that line's text (so the printer feeds the paper and prints the
// line at the top of the new sheet; no empty line is left there).
constexpr char kFormFeed = '\f';

// The printout, in this order:
//
// For each version, on a sheet of its own: the heading lines; a line
// "Version A" (B, C ...); then for each question, numbered from 1 in this
// version's order, a line holding one blank, the line "1, " and the
// question text, and for a multiple-choice question its choice lines
// "a,", "b," ... each followed by the choice text.
//
// Then, on a sheet of its own, the key: the heading lines; "Answer key,
// versions A to C, seed 42" ("version A" for one, "versions A and B" for
// two); and for each version an empty line, "Version A, seed 42", the
// column titles "Item  Code  Answer", and one line per item: its number in
// the version, its code in the bank (both right-aligned under their
// titles) and its answer in that version: T or F, or the letter its right
// choice is printed under.
//
// Each version draws its questions: all those listed, or --pick of them;
// shuffled questions come in a new order, unshuffled ones (picked or not)
// in the order listed. The versions are drawn from one random source in
// turn, A first, so the same seed, arguments and bank give the same
// versions everywhere, and more versions leave the first ones as they were.
//
// The bank is read once, from its first question up to the last one listed
// (to its end for "all"), keeping only the listed questions. Nothing is
// printed when anything is wrong: the reasons go to `err`, one a line, and
// the result is 2 for bad arguments or codes outside the bank, 1 when there
// is no bank. A code listed more than once is used once (a version never
// holds a question twice), with a note to `err`; the result is then 0, as
// after every printout. No file is written: answer.dat stays as the menus
// left it.
int RunVersions(const VersionsOptions& options, BankReader& bank, LineSink& printer, std::ostream& err);

}  // namespace morva
