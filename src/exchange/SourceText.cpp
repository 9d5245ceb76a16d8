/*
 * Reduces text from imported files to one plain line, and makes names fit to show in a report.
 * ToPlainText sends a text down one of two paths: plain text only has its white space folded,
 * while HTML goes through a scanner that drops tags and decodes character references before
 * folding. The scanner leans on small helpers that find where a reference, a tag or an element
 * ends, each with a defined answer for input that breaks off. ShownName stands apart and works on
 * characters rather than bytes. No state is kept between calls.
 */
#include "exchange/SourceText.h"

#include <cstdint>

#include "text/Utf8.h"

namespace morva::exchange {
namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Takes each run of blanks, tabs and line breaks as a whole. A run with a line break in it shrinks
// to one blank, any other keeps its length: "a \n b\t\tc" becomes "a b  c", with one blank before
// the b and two before the c.
std::string PlainFromPlain(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (!IsBlankOrTab(s[i]) && !IsLineBreak(s[i])) {
      out.push_back(s[i++]);
      continue;
    }
    std::size_t end = i;
    bool lineBreak = false;
    while (end < s.size() && (IsBlankOrTab(s[end]) || IsLineBreak(s[end]))) lineBreak |= IsLineBreak(s[end++]);
    out.append(lineBreak ? 1 : end - i, ' ');
    i = end;
  }
  return std::string(Trimmed(out));
}

// Named entities: the Latin-1 block in code point order from U+00A0, then the
// others in common use.
constexpr std::string_view kLatin1Entities[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

struct Entity {
  std::string_view name;
  char32_t character;
};

constexpr Entity kOtherEntities[] = {
    {"quot", 0x22},    {"amp", 0x26},     {"apos", 0x27},    {"lt", 0x3C},      {"gt", 0x3E},       {"OElig", 0x152},
    {"oelig", 0x153},  {"Scaron", 0x160}, {"scaron", 0x161}, {"Yuml", 0x178},   {"fnof", 0x192},    {"Gamma", 0x393},
    {"Delta", 0x394},  {"Theta", 0x398},  {"Pi", 0x3A0},     {"Sigma", 0x3A3},  {"Phi", 0x3A6},     {"Omega", 0x3A9},
    {"alpha", 0x3B1},  {"beta", 0x3B2},   {"gamma", 0x3B3},  {"delta", 0x3B4},  {"epsilon", 0x3B5}, {"theta", 0x3B8},
    {"lambda", 0x3BB}, {"mu", 0x3BC},     {"pi", 0x3C0},     {"sigma", 0x3C3},  {"tau", 0x3C4},     {"phi", 0x3C6},
    {"omega", 0x3C9},  {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019},  {"sbquo", 0x201A},
    {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"bull", 0x2022},  {"hellip", 0x2026}, {"prime", 0x2032},
    {"euro", 0x20AC},  {"trade", 0x2122}, {"larr", 0x2190},  {"uarr", 0x2191},  {"rarr", 0x2192},   {"darr", 0x2193},
    {"harr", 0x2194},  {"minus", 0x2212}, {"sum", 0x2211},   {"radic", 0x221A}, {"infin", 0x221E},  {"asymp", 0x2248},
    {"ne", 0x2260},    {"equiv", 0x2261}, {"le", 0x2264},    {"ge", 0x2265},
};

// The Latin-1 table holds no code points: the place of a name gives its character, so "copy" at
// index 9 is U+00A9, and a name added or moved there would shift all that follow. Names are
// case-sensitive, as "Auml" and "auml" are different letters. 0 means the name is unknown.
char32_t NamedEntity(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kLatin1Entities); ++i) {
    if (kLatin1Entities[i] == name) return static_cast<char32_t>(0xA0 + i);
  }
  for (const Entity& e : kOtherEntities) {
    if (e.name == name) return e.character;
  }
  return 0;
}

// The character of the reference that starts at s[0] ('&'), and its length;
// 0 when it is none (the '&' then stands for itself).
char32_t CharacterReference(std::string_view s, std::size_t& length) {
  constexpr std::size_t kLongest = 32;
  // Only the first 32 characters are searched, so a text full of lone '&' signs is not scanned to
  // its end for each of them.
  const std::size_t semicolon = s.substr(0, kLongest).find(';');
  // A semicolon at index 1 is "&;", with nothing between; refusing it here keeps body[0] below
  // within bounds.
  if (semicolon == std::string_view::npos || semicolon < 2) return 0;
  const std::string_view body = s.substr(1, semicolon - 1);
  // Set before the body has been checked, so the length counts only when the result is not 0.
  length = semicolon + 1;
  if (body[0] != '#') {
    for (char c : body) {
      if (!IsAsciiLetter(c) && !IsAsciiDigit(c)) return 0;
    }
    return NamedEntity(body);
  }
  const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
  const std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return 0;
  std::uint32_t value = 0;
  for (char c : digits) {
    int digit;
    if (IsAsciiDigit(c)) {
      digit = c - '0';
    } else if (hex && Lower(c) >= 'a' && Lower(c) <= 'f') {
      digit = Lower(c) - 'a' + 10;
    } else {
      return 0;
    }
    value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    if (value > 0x10FFFF) value = 0x110000;  // stays out of range, never wraps
  }
  // A number that names no character still counts as a reference: it yields the replacement
  // character, not 0, and so is consumed instead of appearing as text. "&#0;" and "&#xD800;" both
  // end here.
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
  return value;
}

// Names are compared as they come, so the caller must pass them in lower case.
bool IsBlockTag(std::string_view name) {
  static constexpr std::string_view kBlocks[] = {
      "br",    "p",  "div", "li", "ul", "ol", "dl", "dt",         "dd",  "tr", "td",      "th",      "table", "thead",
      "tbody", "h1", "h2",  "h3", "h4", "h5", "h6", "blockquote", "pre", "hr", "section", "article", "center"};
  for (std::string_view block : kBlocks) {
    if (block == name) return true;
  }
  return false;
}

// Where the tag that starts at s[from] ('<') ends ('>'), quoted attribute
// values respected; npos when it does not end.
std::size_t TagEnd(std::string_view s, std::size_t from) {
  // The quote character that is open, or 0 outside quotes. In <a title="x>y"> the '>' after x is
  // passed over and the last one ends the tag.
  char quote = 0;
  for (std::size_t i = from + 1; i < s.size(); ++i) {
    if (quote != 0) {
      if (s[i] == quote) quote = 0;
    } else if (s[i] == '"' || s[i] == '\'') {
      quote = s[i];
    } else if (s[i] == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

// Where the element whose start tag ended before `from` ends: just past
// "</name ...>", or the end of the text.
std::size_t PastEndTag(std::string_view s, std::size_t from, std::string_view name) {
  for (std::size_t i = s.find("</", from); i != std::string_view::npos; i = s.find("</", i + 2)) {
    // `name` must be in lower case, since only the text's side is lowered for the comparison.
    std::size_t k = 0;
    while (k < name.size() && i + 2 + k < s.size() && Lower(s[i + 2 + k]) == name[k]) ++k;
    if (k == name.size()) {
      const std::size_t end = TagEnd(s, i);
      return end == std::string_view::npos ? s.size() : end + 1;
    }
  }
  return s.size();
}

// Works in two passes, because white space can be folded only once tags have become blanks and
// references characters. "<p>a</p>\n<p>b &amp; c</p>" is first " a \n b & c " and then "a b & c".
// A decoded no-break space is not HTML white space, so it survives the folding.
PlainText PlainFromHtml(std::string_view s) {
  PlainText result;
  std::string spaced;  // block tags as blanks, references decoded
  spaced.reserve(s.size());
  // After a tag that does not end, no '<' starts one: each would be looked
  // for to the end of the text again.
  bool unended = false;
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '&') {
      std::size_t length = 0;
      if (const char32_t character = CharacterReference(s.substr(i), length)) {
        utf8::Append(spaced, character);
        i += length;
      } else {
        spaced.push_back(c);
        ++i;
      }
      continue;
    }
    if (c != '<') {
      spaced.push_back(c);
      ++i;
      continue;
    }
    // Comments come before tags, since a '>' inside one would otherwise end it early. One that
    // never closes swallows the rest of the text.
    if (s.substr(i, 4) == "<!--") {
      const std::size_t end = s.find("-->", i + 4);
      i = end == std::string_view::npos ? s.size() : end + 3;
      continue;
    }
    std::size_t nameStart = i + 1;
    if (nameStart < s.size() && s[nameStart] == '/') ++nameStart;
    // A letter must follow '<' or "</", or a '!' or '?' must follow '<' directly. In "a < b" a
    // blank follows, so the sign is kept as text.
    const bool markup = nameStart < s.size() && (IsAsciiLetter(s[nameStart]) ||
                                                 (nameStart == i + 1 && (s[nameStart] == '!' || s[nameStart] == '?')));
    const std::size_t end = markup && !unended ? TagEnd(s, i) : std::string_view::npos;
    unended |= markup && end == std::string_view::npos;
    if (end == std::string_view::npos) {
      spaced.push_back(c);  // a '<' that starts no tag is text
      ++i;
      continue;
    }
    std::string name;
    // Stops at the first character that is no letter or digit, so "<br/>" gives "br" and "<H2
    // id=x>" gives "h2". A declaration such as "<!DOCTYPE html>" gives an empty name and is
    // dropped without a blank.
    for (std::size_t k = nameStart; k < end && (IsAsciiLetter(s[k]) || IsAsciiDigit(s[k])); ++k) {
      name.push_back(Lower(s[k]));
    }
    const bool closing = s[i + 1] == '/';
    i = end + 1;
    // Only a start tag skips content; a stray "</script>" is dropped by itself and the text after
    // it stays.
    if (!closing && (name == "script" || name == "style")) {
      i = PastEndTag(s, i, name);
    } else if (name == "img") {
      ++result.imagesLeftOut;
      spaced.push_back(' ');
    } else if (IsBlockTag(name)) {
      spaced.push_back(' ');
    }
  }
  std::string& out = result.text;
  out.reserve(spaced.size());
  for (char c : spaced) {
    if (!IsHtmlSpace(c)) {
      // A blank is added only after a character that is not one, which drops those at the front
      // and leaves at most one at the end for the line after the loop.
      out.push_back(c);
    } else if (!out.empty() && out.back() != ' ') {
      out.push_back(' ');
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return result;
}

// Malformed input, the control characters below U+0020 and from U+007F to U+009F, and the marks,
// embeddings, overrides and isolates that change text direction and could make a name read
// differently from what it holds.
bool Hidden(char32_t c) {
  return c == utf8::kInvalid || c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

PlainText ToPlainText(std::string_view source, TextFormat format) {
  if (format == TextFormat::Html) return PlainFromHtml(source);
  return {PlainFromPlain(source), 0};
}

std::string ShownName(std::string_view name, std::size_t most) {
  std::string out;
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < name.size(); ++count) {
    // Tested while input remains, so the ellipsis appears only when something is cut: with the
    // default of 60, a name of 60 characters is shown whole and one of 61 as 60 and the ellipsis.
    if (count == most) {
      out += "\u2026";
      break;
    }
    const char32_t c = utf8::Next(name, pos);
    utf8::Append(out, Hidden(c) ? 0xFFFD : c);
  }
  return out;
}

}  // namespace morva::exchange
