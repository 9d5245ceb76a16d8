#pragma once

// Hostile files to import: whatever they hold, the reader ends, in bounded
// memory, with questions a bank can hold or skips with their reasons, and
// the report shows no control character. A question taken comes back the
// same through an export and an import in the same format.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "exchange/GiftReader.h"
#include "exchange/QuestionSource.h"
#include "exchange/QuestionWriter.h"
#include "text/Utf8.h"

namespace morva::exchange::fuzzing {

inline void Check(bool ok) {
  if (!ok) std::abort();
}

inline void CheckShowable(std::string_view text) {
  Check(utf8::IsValid(text));
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = utf8::Next(text, pos);
    Check(c >= 0x20 && !(c >= 0x7F && c < 0xA0));
  }
}

inline void CheckStorable(std::string_view text, std::size_t most) {
  Check(text.size() <= most);
  for (char c : text) Check(c != 0 && c != 10 && c != 13 && c != 26);
}

inline bool ReadsAsUtf8(const Question& q) {
  if (utf8::IsMultibyteText(q.text)) return true;
  for (const std::string& choice : q.choices) {
    if (utf8::IsMultibyteText(choice)) return true;
  }
  return false;
}

inline void CheckRoundTrip(Format format, const ImportedQuestion& taken) {
  const Question& q = taken.question;
  // A line that reads as UTF-8 is exported as its characters and comes back
  // in CP437; GIFT cannot write a wrong answer that begins like a weight.
  if (ReadsAsUtf8(q)) return;
  std::ostringstream out;
  auto writer = MakeWriter(format, out);
  writer->Begin();
  const QuestionWriter::Result written = writer->Write(taken.bank, 1, q);
  writer->End();
  if (!written.written || !written.note.empty()) return;
  std::istringstream in(out.str());
  auto again = OpenSource(format, in, false);
  ImportedQuestion back;
  Check(again->Next(back));
  Check(back.taken && back.bank == taken.bank && back.question.answer == q.answer && back.question.text == q.text &&
        back.question.choices == q.choices);
  Check(!again->Next(back));
}

inline void FuzzImport(Format format, const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const bool substitute = data[0] & 1;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  auto source = OpenSource(format, in, substitute);
  ImportedQuestion q;
  long line = 0;
  for (int count = 0; source->Next(q); ++count) {
    Check(count < 1000000);
    Check(q.line >= line);  // questions come in file order
    line = q.line;
    CheckShowable(q.name);
    for (const std::string& note : q.notes) CheckShowable(note);
    if (!q.taken) {
      Check(!q.skipReason.empty());
      CheckShowable(q.skipReason);
      continue;
    }
    CheckStorable(q.question.text, kMaxQuestionText);
    if (q.bank == BankKind::TrueFalse) {
      Check((q.question.answer == 'T' || q.question.answer == 'F') && q.question.choices.empty());
    } else {
      const std::size_t n = q.question.choices.size();
      Check(n >= kFewestChoices && n <= kMostChoices && q.question.answer >= 'a' && q.question.answer < 'a' + n);
      for (const std::string& choice : q.question.choices) CheckStorable(choice, kMaxChoiceText);
    }
    CheckRoundTrip(format, q);
  }
  CheckShowable(source->Error().empty() ? "-" : source->Error());
}

}  // namespace morva::exchange::fuzzing
