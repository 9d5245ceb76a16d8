/*
 * Decides how far a question's choices may be shuffled and draws their order. Each choice is cut
 * into lower-case words and joining marks, and ReferenceOf uses the word tables to tell whether it
 * pins the whole question, keeps its own place or moves. ShuffledChoiceOrder gives the bank's
 * order at the first pinning choice, and otherwise shuffles each run between the kept ones.
 */
#include "versions/ChoiceOrder.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace morva {
namespace {

// The tables must stay in lower case, since Tokens lowers the words before they are looked up.
constexpr std::string_view kLinkingWords[] = {
    "all",    "also",    "and",       "answer",  "answers", "any",    "are",     "both",   "but",
    "choice", "choices", "correct",   "either",  "except",  "false",  "incorrect", "is",   "letter",
    "letters", "neither", "no",       "none",    "nor",     "not",    "of",      "only",   "option",
    "options", "or",     "right",     "statement", "statements", "the", "to",    "true",   "wrong"};
constexpr std::string_view kWholeWords[] = {"all", "none", "no", "any", "both", "either", "neither"};
constexpr std::string_view kPlaceWords[] = {"above", "below", "following", "foregoing",
                                            "these", "those", "them",      "others"};
constexpr std::string_view kNeighbourWords[] = {"previous", "preceding", "former", "latter"};
constexpr std::string_view kJoiningWords[] = {"and", "or", "nor"};
constexpr std::string_view kExceptWords[] = {"except", "but", "not", "only"};

template <std::size_t N>
bool OneOf(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// A word (lower case) or one of the marks that join letters.
struct Token {
  std::string word;
  char mark = 0;
};

// Bytes from 0x80 up belong to words, so an accented letter does not split a word and leave a
// stray "a" or "e" that looks like a choice's letter.
bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

bool IsJoiningMark(char c) { return c == ',' || c == '&' || c == '+' || c == '/'; }

// Other marks (brackets, stops, dashes) only separate words.
std::vector<Token> Tokens(std::string_view text) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsWordByte(c)) {
      Token token;
      while (i < text.size() && IsWordByte(static_cast<unsigned char>(text[i]))) {
        const char b = text[i++];
        token.word += (b >= 'A' && b <= 'Z') ? static_cast<char>(b - 'A' + 'a') : b;
      }
      tokens.push_back(std::move(token));
    } else {
      if (IsJoiningMark(text[i])) tokens.push_back({"", text[i]});
      ++i;
    }
  }
  return tokens;
}

bool IsLetter(const Token& token) { return token.word.size() == 1 && token.word[0] >= 'a' && token.word[0] <= 'e'; }
bool IsJoiner(const Token& token) { return token.mark != 0 || OneOf(kJoiningWords, token.word); }

}  // namespace

ChoiceReference ReferenceOf(std::string_view choice) {
  const std::vector<Token> tokens = Tokens(choice);
  bool letter = false, place = false, whole = false, onlyLinking = true, onlyLinkingLettersPlace = true;
  const Token* previous = nullptr;  // the last word
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (token.mark != 0) continue;
    const std::string& word = token.word;
    // Returns at once, so this outranks a word of place elsewhere in the choice.
    if (OneOf(kNeighbourWords, word)) return ChoiceReference::Letters;
    const bool isLetter = IsLetter(token);
    if (isLetter) {
      letter = true;
      if (previous != nullptr && OneOf(kExceptWords, previous->word)) return ChoiceReference::Letters;
      // Back over the joiners to the token before them: another letter?
      std::size_t j = i;
      while (j > 0 && IsJoiner(tokens[j - 1])) --j;
      // In "a, and c" j steps back from c over "and" and the comma to a. In "a b" there is no
      // joiner, j stays at i and the test fails.
      if (j < i && j > 0 && IsLetter(tokens[j - 1])) return ChoiceReference::Letters;
    }
    const bool isPlace = OneOf(kPlaceWords, word);
    const bool isLinking = OneOf(kLinkingWords, word);
    place = place || isPlace;
    whole = whole || OneOf(kWholeWords, word);
    onlyLinking = onlyLinking && isLinking;
    onlyLinkingLettersPlace = onlyLinkingLettersPlace && (isLinking || isLetter || isPlace);
    // Marks never get here, so an except word still counts as the previous one across a comma.
    previous = &token;
  }
  if (letter && onlyLinkingLettersPlace) return ChoiceReference::Letters;
  // "No mammals" has a whole word, but "mammals" is not a linking word, so it moves freely. A
  // choice without words does too, as letter, place and whole all stay false.
  if (place || (whole && onlyLinking)) return ChoiceReference::Place;
  return ChoiceReference::None;
}

std::vector<std::size_t> ShuffledChoiceOrder(const std::vector<std::string>& choices, VersionRandom& random) {
  std::vector<std::size_t> order(choices.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::vector<bool> kept(choices.size(), false);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const ChoiceReference reference = ReferenceOf(choices[i]);
    // Leaves before any draw, while the order is still 0, 1, 2 and so on.
    if (reference == ChoiceReference::Letters) return order;
    kept[i] = reference == ChoiceReference::Place;
  }
  // Each run of choices between those kept in place is shuffled on its own.
  std::size_t start = 0;
  while (start < order.size()) {
    if (kept[start]) {
      ++start;
      continue;
    }
    // With four choices and only index 2 kept, the runs are 0 to 1 and 3 alone: the first is
    // shuffled, the second stays.
    std::size_t end = start;
    while (end < order.size() && !kept[end]) ++end;
    random.Shuffle(std::span<std::size_t>(order.data() + start, end - start));
    start = end;
  }
  return order;
}

}  // namespace morva
