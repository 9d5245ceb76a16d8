#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morva::exchange {

// How a text of an imported question is written.
enum class TextFormat : unsigned char { Plain, Html };

struct PlainText {
  std::string text;  // UTF-8, one line
  int imagesLeftOut = 0;
};

// The plain one-line text of an imported text, still in UTF-8.
//   Plain: a line break, with the blanks and tabs around it, becomes one
//     blank; a tab becomes a blank; blanks at either end are dropped. Other
//     runs of blanks stay as they are.
//   Html: tags are dropped (script and style with their content; images with
//     a count), line breaks, paragraphs and other block tags become blanks,
//     character references and the common named entities are decoded, runs
//     of white space become one blank, and blanks at either end are dropped.
PlainText ToPlainText(std::string_view source, TextFormat format);

// A name or other text from an imported file as the report may show it:
// malformed bytes, control and bidirectional formatting characters as the
// replacement character, and cut after `most` characters.
std::string ShownName(std::string_view name, std::size_t most = 60);

}  // namespace morva::exchange
