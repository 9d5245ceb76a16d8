// Banks of generated questions with hostile text, exported and imported
// again in each format, give back the same questions.
#include <gtest/gtest.h>

#include <random>

#include "exchange/ExchangeCommands.h"
#include "exchange/ExchangeTesting.h"
#include "text/Utf8.h"

namespace morva::exchange {
namespace {

using testing::MemoryAppender;
using testing::MemoryBank;

class HostileText {
 public:
  explicit HostileText(unsigned seed) : random_(seed) {}

  // A text a bank can hold, never one that reads as UTF-8 (such a line is
  // exported as its UTF-8 characters and comes back in CP437).
  std::string Text(std::size_t most) {
    for (;;) {
      std::string text;
      const std::size_t length = Below(4) == 0 ? 0 : Below(3) == 0 ? Below(most + 1) : Below(24);
      while (text.size() < length) {
        std::string piece = Below(3) == 0 ? Piece() : std::string(1, Byte());
        if (text.size() + piece.size() > length) piece = piece.substr(0, length - text.size());
        text += piece;
      }
      if (!utf8::IsMultibyteText(text)) return text;
    }
  }

  Question TrueFalse() { return {static_cast<std::uint8_t>(Below(2) ? 'T' : 'F'), Text(kMaxQuestionText), {}}; }

  Question MultipleChoice() {
    Question q;
    q.text = Text(kMaxQuestionText);
    const std::size_t count = kFewestChoices + Below(kMostChoices - kFewestChoices + 1);
    for (std::size_t i = 0; i < count; ++i) {
      std::string choice = Text(kMaxChoiceText);
      // GIFT has no escape for a wrong answer that begins like a weight (%50%).
      if (!choice.empty() && choice[0] == '%') choice[0] = '~';
      q.choices.push_back(choice);
    }
    q.answer = static_cast<std::uint8_t>('a' + Below(count));
    return q;
  }

 private:
  std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  std::string Piece() {
    static const char* const kPieces[] = {
        "\\", "~", "=", "#", "{", "}", ":", "::", "{T}", "\\n", "//", "$CATEGORY:", "[plain]", "[html]", "->",
        "%50%", "<", ">", "&", "&amp;", "&#233;", "]]>", "<![CDATA[", "<b>", "</text>", "<question>", "<!--",
        "ANSWER: A", "A) ", "B.", " ", "  ", "\t", "\xFF", "\x82", "\xC9\xCD\xBB", "\x01\x02\x1b\x7f"};
    return kPieces[Below(std::size(kPieces))];
  }

  // Any byte a bank text can hold: not NUL, nor a line end or the end-of-file mark.
  char Byte() {
    for (;;) {
      const auto byte = static_cast<int>(1 + Below(255));
      if (byte != 10 && byte != 13 && byte != 26) return static_cast<char>(byte);
    }
  }

  std::mt19937 random_;
};

// Nothing but well-formed UTF-8, without a byte-order mark, with no control
// character but line ends and tabs.
void ExpectCleanText(const std::string& file) {
  ASSERT_TRUE(utf8::IsValid(file));
  EXPECT_NE(file.substr(0, 3), "\xEF\xBB\xBF");
  for (std::size_t pos = 0; pos < file.size();) {
    const char32_t c = utf8::Next(file, pos);
    ASSERT_FALSE((c < 0x20 && c != '\n' && c != '\t') || (c >= 0x7F && c < 0xA0))
        << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

class RoundTrip : public ::testing::TestWithParam<Format> {};

TEST_P(RoundTrip, GivesBackTheSameQuestions) {
  const Format format = GetParam();
  HostileText hostile(20261222 + static_cast<unsigned>(format));
  std::vector<Question> trueFalse, choices;
  for (int i = 0; i < 1500; ++i) {
    trueFalse.push_back(hostile.TrueFalse());
    choices.push_back(hostile.MultipleChoice());
  }
  MemoryBank trueFalseBank(trueFalse), choiceBank(choices);
  std::stringstream file;
  std::ostringstream errors;
  ASSERT_EQ(RunExport(format, std::nullopt, file, trueFalseBank, choiceBank, errors), kAllTaken) << errors.str();
  ExpectCleanText(file.str());

  MemoryAppender trueFalseBack, choicesBack;
  std::ostringstream report;
  const int code = RunImport(format, file, "round trip", false, false, trueFalseBack, choicesBack, report);
  if (format == Format::Aiken) {
    // Multiple choice only, and no question without text.
    trueFalse.clear();
    std::erase_if(choices, [](const Question& q) { return q.text.empty(); });
  }
  EXPECT_EQ(code, kAllTaken) << report.str().substr(0, 2000);
  ASSERT_EQ(trueFalseBack.appended.size(), trueFalse.size());
  ASSERT_EQ(choicesBack.appended.size(), choices.size());
  for (std::size_t i = 0; i < trueFalse.size(); ++i) {
    ASSERT_EQ(trueFalseBack.appended[i], trueFalse[i]) << "TF " << i + 1;
  }
  for (std::size_t i = 0; i < choices.size(); ++i) ASSERT_EQ(choicesBack.appended[i], choices[i]) << "MC " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, ::testing::Values(Format::Gift, Format::MoodleXml, Format::Aiken),
                         [](const auto& info) { return std::string(FormatName(info.param)); });

TEST(RoundTrip, ALineEditedAsUtf8ComesBackInTheBanksCodePage) {
  MemoryBank trueFalse({testing::TrueFalse('T', "Caf\xC3\xA9 \xE2\x82\xAC")}), none;
  for (Format format : {Format::Gift, Format::MoodleXml}) {
    std::stringstream file;
    std::ostringstream errors, report;
    ASSERT_EQ(RunExport(format, BankKind::TrueFalse, file, trueFalse, none, errors), kAllTaken);
    EXPECT_NE(file.str().find("Café €"), std::string::npos);
    MemoryAppender back, unused;
    EXPECT_EQ(RunImport(format, file, "utf-8", false, true, back, unused, report), kAllTaken);
    EXPECT_EQ(back.appended, (std::vector<Question>{testing::TrueFalse('T', "Caf\x82 ?")}));
  }
}

}  // namespace
}  // namespace morva::exchange
