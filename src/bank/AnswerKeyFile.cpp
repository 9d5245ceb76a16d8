#include "bank/AnswerKeyFile.h"

#include <string>

#include "console/Console.h"
#include "console/ProgramEnd.h"

namespace morva {

AnswerKeyFile::AnswerKeyFile() : file_("answer.dat") {}

void AnswerKeyFile::Start() { Require(file_.Create(), "AnswerKeyFile.Start"); }

void AnswerKeyFile::Record(std::uint8_t answer) {
  const char letter = static_cast<char>(answer);
  Require(file_.WriteLine(std::string_view(&letter, 1)), "AnswerKeyFile.Record");
}

void AnswerKeyFile::Flush() { Require(file_.Flush(), "AnswerKeyFile.Flush"); }

void AnswerKeyFile::Print(Console& console, Form form) {
  constexpr const char* kPlace = "AnswerKeyFile.Print";
  for (int i = 0; i < 3; ++i) console.Print("  ");
  console.Print("    THE ANSWER(S) FOR THIS TEST: ");
  for (int i = 0; i < 2; ++i) console.Print("  ");

  Require(file_.Close(), kPlace);  // what is still pending is written first
  Require(file_.OpenForRead(), kPlace);
  long number = 0;
  for (;;) {
    bool atEnd;
    Require(file_.AtEnd(atEnd), kPlace);
    if (atEnd) break;
    std::uint8_t letter;
    Require(file_.ReadChar(letter), kPlace);
    Require(file_.SkipLine(), kPlace);
    std::string line = form == Form::Numbered ? std::to_string(++number) + ",  " : std::string("   ");
    line.push_back(static_cast<char>(letter));
    console.Print(line);
  }
  Require(file_.Close(), kPlace);
}

void AnswerKeyFile::Close() { Require(file_.Close(), "AnswerKeyFile.Close"); }

}  // namespace morva
