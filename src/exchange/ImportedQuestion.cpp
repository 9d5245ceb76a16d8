/*
 * Turns a question as a reader found it into one a bank can hold, or into an entry that says why
 * not. TakeQuestion passes on a reader's own skip reason first; otherwise it sends the question
 * text and then each choice through TakeText, which makes it plain, converts it to bank bytes and
 * checks its length. The first text that fails ends the work, and `taken` is set only once all of
 * them have passed.
 */
#include "exchange/ImportedQuestion.h"

#include <cstdio>

#include "text/Typing.h"
#include "text/Utf8.h"

namespace morva::exchange {
namespace {

// A refused character for the report, never itself a control character.
std::string Described(const text::Refusal& refusal) {
  char buffer[48];
  if (refusal.character == utf8::kInvalid) {
    std::snprintf(buffer, sizeof buffer, "a byte that is not UTF-8 (0x%02X)", refusal.byte);
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(refusal.character));
  std::string out = buffer;
  const char32_t c = refusal.character;
  // Blanks, combining accents and invisible formatting characters go by their number alone.
  const bool showable = c > 0xA0 && !(c >= 0x0300 && c < 0x0370) && !(c >= 0x2000 && c < 0x2010) &&
                        !(c >= 0x2028 && c < 0x2030) && !(c >= 0x205F && c < 0x2070) && !(c >= 0xFE00 && c < 0xFE10) &&
                        c != 0xFEFF;
  if (showable) {
    out += " '";
    utf8::Append(out, c);
    out += "'";
  }
  return out;
}

// The index counts from 0 and the report from 1, so a refusal at index 0 reads as character 1.
std::string At(const text::Refusal& refusal, std::string_view piece) {
  return Described(refusal) + " at character " + std::to_string(refusal.index + 1) + " of " + std::string(piece);
}

// One text of the question into `bytes`; false, with the skip reason set, when
// the question cannot be taken for it.
bool TakeText(const SourceText& source, std::string_view piece, std::size_t most, std::string_view holder,
              bool substitute, ImportedQuestion& entry, std::string& bytes, int& images) {
  const PlainText plain = ToPlainText(source.text, source.format);
  images += plain.imagesLeftOut;
  text::BankText converted = text::ToBankText(plain.text, substitute);
  // With `substitute`, refusals do not stop the text: they become a note further down, once the
  // length has been accepted.
  if (!converted.refusals.empty() && !substitute) {
    entry.skipReason = At(converted.refusals.front(), piece) + " cannot be stored in a bank (code page 437)";
    entry.refusedCharacter = true;
    return false;
  }
  // Measured after conversion, so the limit applies to the bytes to be stored, not to the UTF-8 or
  // HTML source.
  if (converted.bytes.size() > most) {
    entry.skipReason = std::string(piece) + " has " + std::to_string(converted.bytes.size()) + " characters; a bank " +
                       std::string(holder) + " holds at most " + std::to_string(most);
    return false;
  }
  const auto& refusals = converted.refusals;
  if (refusals.size() == 1) {
    entry.notes.push_back("? for " + At(refusals.front(), piece));
  } else if (refusals.size() > 1) {
    entry.notes.push_back("? for " + std::to_string(refusals.size()) + " characters of " + std::string(piece) +
                          ", the first " + Described(refusals.front()) + " at character " +
                          std::to_string(refusals.front().index + 1));
  }
  bytes = std::move(converted.bytes);
  return true;
}

}  // namespace

ImportedQuestion TakeQuestion(const SourceQuestion& found, bool substitute) {
  ImportedQuestion entry;
  entry.line = found.line;
  // Filled in before any skip, so a refused question can still be named in the report.
  entry.name = ShownName(ToPlainText(found.name, TextFormat::Plain).text);
  if (!found.skipReason.empty()) {
    entry.skipReason = found.skipReason;
    return entry;
  }
  int images = 0;
  Question& q = entry.question;
  // TakeText writes its output only on success, so a refusal here leaves q.text untouched.
  if (!TakeText(found.text, "the question text", kMaxQuestionText, "question", substitute, entry, q.text, images)) {
    return entry;
  }
  q.choices.resize(found.choices.size());
  for (std::size_t i = 0; i < found.choices.size(); ++i) {
    const std::string piece = std::string("choice ") + static_cast<char>('a' + i);
    if (!TakeText(found.choices[i], piece, kMaxChoiceText, "choice", substitute, entry, q.choices[i], images)) {
      // The question text and earlier choices are already stored, so they are cleared: an entry
      // not taken carries no half-filled question.
      entry.question = {};
      return entry;
    }
  }
  if (images > 0) {
    entry.notes.push_back(images == 1 ? "an image left out" : std::to_string(images) + " images left out");
  }
  q.answer = found.answer;
  entry.bank = found.bank;
  entry.taken = true;
  return entry;
}

}  // namespace morva::exchange
