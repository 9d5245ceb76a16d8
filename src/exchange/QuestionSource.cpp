/*
 * Makes the reader for a chosen format; the GIFT and Moodle XML readers keep a reference to `in`,
 * which must outlive them.
 */
#include "exchange/QuestionSource.h"

#include "exchange/AikenReader.h"
#include "exchange/GiftReader.h"
#include "exchange/MoodleXmlReader.h"

namespace morva::exchange {

std::unique_ptr<QuestionSource> OpenSource(Format format, std::istream& in, bool substitute) {
  switch (format) {
    case Format::Gift: return std::make_unique<GiftReader>(in, substitute);
    case Format::MoodleXml: return std::make_unique<MoodleXmlReader>(in, substitute);
    case Format::Aiken: break;
  }
  // Standing after the switch, this covers any other value too.
  return std::make_unique<AikenReader>(in, substitute);
}

}  // namespace morva::exchange
