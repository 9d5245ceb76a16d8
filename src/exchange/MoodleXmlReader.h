#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/InputBytes.h"
#include "exchange/QuestionSource.h"

namespace morva::exchange {

// Finds the <question> elements of a Moodle XML file one at a time, without
// reading the file as a whole: comments, CDATA sections, processing
// instructions and a DOCTYPE are passed over (never interpreted), and the
// content of <file> elements (embedded images, often large) is left out of
// the element.
class QuestionElements {
 public:
  explicit QuestionElements(std::istream& in) : bytes_(in) {}

  enum class Status : unsigned char { Whole, Oversized, CutOff };
  // The next element, from "<question" to its "</question>", and the line it
  // starts on; false at the end of the file.
  bool Next(std::string& element, long& line, Status& status);
  // The file does not start as XML.
  bool notXml() const { return notXml_; }
  bool failed() const { return bytes_.failed(); }

 private:
  // Reading, the bytes kept in the element while one is read.
  void Advance(std::size_t n);  // n no more than is read ahead
  bool Take(std::string_view text);
  // Up to `what`, kept or not; false when the file ends first.
  bool SkipTo(std::string_view what, bool keep);
  void SkipPast(std::string_view end);
  void SkipDeclaration();
  std::string ReadName();
  bool SkipTagRest();  // true for an empty-element tag

  InputBytes bytes_;
  std::string* element_ = nullptr;  // while an element is read: it
  bool oversized_ = false;
  bool started_ = false;
  bool notXml_ = false;
};

// Moodle XML: truefalse questions (the answer of fraction 100 is true or
// false), and multichoice questions with one right answer (single true, 1 or
// absent; fraction 100, the others 0) among 3 to 5;
// categories passed over; every other type skipped. Texts in plain_text are
// taken as they are; html, moodle_auto_format, markdown and any other format
// are HTML. Each element is read with pugixml, which knows the five XML
// entities and character references and nothing else: no DOCTYPE, no
// entities defined in one, nothing outside the file.
class MoodleXmlReader final : public QuestionSource {
 public:
  MoodleXmlReader(std::istream& in, bool substitute) : elements_(in), substitute_(substitute) {}
  bool Next(ImportedQuestion& question) override;
  std::string Error() const override;

 private:
  QuestionElements elements_;
  bool substitute_;
  std::string element_;
};

// One <question> element; nothing for a category.
std::optional<SourceQuestion> ReadXmlQuestion(std::string_view element, long line);

}  // namespace morva::exchange
