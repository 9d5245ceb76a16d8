// Two programs entering questions into the one bank at the same time, every
// key typed ahead: each question is in the bank once, with its own choices,
// and each program's questions keep their order. Two programs making tests
// at once in one folder: each prints its own key.

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e/Harness.h"

namespace morva::e2e {
namespace {

// Questions per program, so each bank under test ends with twice as many lines.
constexpr int kQuestionsEach = 100;

// What one typed question should leave behind: its line in the question file and its lines in a
// choice file.
struct Question {
  std::string line;  // as stored in mcquest.dat
  std::vector<std::string> choices;
};

// The text of every question and choice names its writer and its number.
Question MakeQuestion(char writer, int number) {
  // Gives 3 to 5 choices and shifts writer B by one, so the two writers differ at the same number.
  // A1 gets 3 + 1 % 3 = 4 choices, B1 gets 3 + 2 % 3 = 5, and A3 gets 3.
  const int count = 3 + (number + (writer == 'A' ? 0 : 1)) % 3;
  const std::string tag = std::string(1, writer) + std::to_string(number);
  Question q;
  // The right answer moves with the number but stays inside the choices. For A1, 1 % 4 = 1 gives
  // "b", and the line is "4 b Question A1 of writer A".
  q.line = std::to_string(count) + " " + static_cast<char>('a' + number % count) + " Question " + tag + " of writer " +
           writer;
  for (int c = 0; c < count; ++c) q.choices.push_back("choice " + std::string(1, static_cast<char>('a' + c)) + " of " + tag);
  return q;
}

// Turns the stored line back into the keys that enter it. The line has fixed places: the count at
// 0, the answer letter at 2, the text from 4. "4 b Question A1..." becomes "4", the text, Enter
// and "B"; then come the choices, each with Enter, and "Y" to save. A space goes on to the next
// question, while "q55" after the last one leaves entry and ends the program.
std::string Keys(const Question& q, bool last) {
  std::string keys = q.line.substr(0, 1) + q.line.substr(4) + "\r" + static_cast<char>(q.line[2] - 'a' + 'A');
  for (const std::string& choice : q.choices) keys += choice + "\r";
  return keys + "Y" + (last ? "q55" : " ");
}

// Splits at CR LF and drops the line ends. A tail without one is reported as a failure and not
// returned, so a line cut short by the other program can't pass for a whole one. Empty input gives
// no lines.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without its line end: " << bytes.substr(at);
      break;
    }
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

class TwoWritersTest : public E2eTest {
 protected:
  // Both programs started, each given all its keys at once, and run until
  // they end by themselves, their keys sent as they take them.
  void RunTogether(const std::string (&keys)[2]) {
    std::unique_ptr<Session> writers[2] = {Launch(), Launch()};
    for (int w = 0; w < 2; ++w) {
      // Both programs must be up before the timed loop starts, so that they really work side by
      // side.
      ASSERT_TRUE(writers[w]->WaitForText("to exit:"));
      writers[w]->TypeLater(keys[w]);
    }
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::seconds(60 * TimeoutScale());
    // Polling the two in turn keeps keys flowing to both. When the limit passes, the loop just
    // stops, and WaitForExit below decides whether the test fails.
    while (!(writers[0]->exited() && writers[1]->exited()) && std::chrono::steady_clock::now() - start < limit) {
      for (auto& s : writers) s->Poll(1);
    }
    for (auto& s : writers) {
      ASSERT_TRUE(s->WaitForExit());
      EXPECT_EQ(s->exitCode(), 0);
    }
    // Reached when both programs have ended; after a failed ASSERT above, seconds_ keeps its old
    // value.
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  double seconds_ = 0;
};

TEST_F(TwoWritersTest, TwoProgramsAppendingTrueFalseQuestionsAtOnceKeepEveryQuestionWhole) {
  WriteFile("tfquest.dat", "");
  std::string keys[2];
  std::set<std::string> expected;
  for (int w = 0; w < 2; ++w) {
    const char writer = "AB"[w];
    // The keys that lead from the first screen to the question screen, sent once per program.
    keys[w] = " 21N";
    for (int i = 1; i <= kQuestionsEach; ++i) {
      const std::string text = "Statement " + std::string(1, writer) + std::to_string(i) + " of writer " + writer;
      // Odd numbers are true and even ones false. The key typed is the small letter, the line
      // expected has the capital: A1 is typed with "t" and stored as "T Statement A1 of writer A".
      const char answer = i % 2 ? 'T' : 'F';
      expected.insert(std::string(1, answer) + " " + text);
      keys[w] += text + "\r" + static_cast<char>(answer + ('a' - 'A')) + "Y" + (i == kQuestionsEach ? "q55" : " ");
    }
  }
  ASSERT_NO_FATAL_FAILURE(RunTogether(keys));
  const std::vector<std::string> lines = Lines(ReadFile("tfquest.dat"));
  // The set below would hide a line stored twice, and the count alone would miss a damaged one.
  // Together they show that each question is there exactly once.
  EXPECT_EQ(lines.size(), 2u * kQuestionsEach);
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), expected);
}

TEST_F(TwoWritersTest, TwoProgramsAppendingAtOnceKeepEveryQuestionWithItsOwnChoices) {
  WriteFile("mcquest.dat", "");
  // One choice file for each possible number of choices: 3, 4 and 5 in that order.
  for (const char* file : {"mcchoice.001", "mcchoice.002", "mcchoice.003"}) WriteFile(file, "");

  // The line can serve as the key because it contains the writer and the number, so no two
  // questions share it.
  std::map<std::string, Question> expected;  // by question line
  std::map<std::string, std::pair<char, int>> writerOf;
  std::string keys[2];
  for (int w = 0; w < 2; ++w) {
    const char writer = "AB"[w];
    keys[w] = " 11N";
    for (int i = 1; i <= kQuestionsEach; ++i) {
      Question q = MakeQuestion(writer, i);
      keys[w] += Keys(q, i == kQuestionsEach);
      writerOf[q.line] = {writer, i};
      expected[q.line] = q;
    }
  }
  ASSERT_NO_FATAL_FAILURE(RunTogether(keys));
  const double seconds = seconds_;
  RecordProperty("seconds", std::to_string(seconds));

  const std::vector<std::string> questions = Lines(ReadFile("mcquest.dat"));
  std::vector<std::string> choiceFiles[3] = {Lines(ReadFile("mcchoice.001")), Lines(ReadFile("mcchoice.002")),
                                             Lines(ReadFile("mcchoice.003"))};
  EXPECT_EQ(questions.size(), 2u * kQuestionsEach);
  std::set<std::string> seen;
  // Choice lines carry no question code. A question's choices are found by walking the question
  // file in order and taking as many lines as its count says, so one missing or misplaced choice
  // shifts every later question of that count.
  std::size_t next[3] = {0, 0, 0};  // the first unclaimed line of each choice file
  int lastOf[2] = {0, 0};
  bool interleaved = false;
  char previousWriter = 0;
  for (const std::string& line : questions) {
    auto found = expected.find(line);
    // Fatal, because the entry found is used below.
    ASSERT_NE(found, expected.end()) << "a question line nobody typed: " << line;
    EXPECT_TRUE(seen.insert(line).second) << "twice: " << line;
    const auto [writer, number] = writerOf[line];
    // Numbers start at 1, so 0 stands for none yet. Order is checked for each writer separately;
    // the other writer's questions may fall in between.
    EXPECT_GT(number, lastOf[writer - 'A']) << "out of order: " << line;
    lastOf[writer - 'A'] = number;
    if (previousWriter != 0 && writer != previousWriter) interleaved = true;
    previousWriter = writer;
    // Its choices, found as the readers find them.
    const Question& q = found->second;
    // The count picks the file: "3" gives index 0, "4" index 1 (mcchoice.002), "5" index 2.
    const int file = line[0] - '3';
    std::vector<std::string> got;
    // Stopping at the end of the file turns missing choices into a shorter list, which fails the
    // comparison instead of reading past the end.
    for (std::size_t c = 0; c < q.choices.size() && next[file] < choiceFiles[file].size(); ++c) {
      got.push_back(choiceFiles[file][next[file]++]);
    }
    EXPECT_EQ(got, q.choices) << "the choices of " << line;
  }
  for (int file = 0; file < 3; ++file) {
    // Every choice line must have been claimed; a remainder means choices were stored without
    // their question.
    EXPECT_EQ(next[file], choiceFiles[file].size()) << "choice lines no question claims in file " << file + 1;
  }
  // Recorded but not required: whether the two programs' lines mix depends on how the system
  // schedules them.
  RecordProperty("writers_interleaved", interleaved ? "yes" : "no");
  std::printf("two writers: %zu question lines from %d programs in %.1f s, %s\n", questions.size(), 2, seconds,
              interleaved ? "their commits interleaved" : "their commits did not interleave");
}

TEST_F(TwoWritersTest, TwoTestsMadeAtOnceInOneFolderEachPrintTheirOwnKey) {
  WriteFile("tfquest.dat", CrLf({"T One.", "F Two.", "T Three.", "F Four."}));
  LaunchOptions a, b;
  // Separate printers keep the two papers apart, while the folder, and with it answer.dat, is
  // shared.
  a.printer.path = "printer-a.txt";
  b.printer.path = "printer-b.txt";
  std::unique_ptr<Session> teachers[2] = {Launch(a), Launch(b)};
  for (auto& s : teachers) {
    ASSERT_TRUE(ReachMainMenu(*s));
    s->Type("22");
    ASSERT_TRUE(s->WaitForText("Enter the code of the question that you prefer:"));
  }
  // Their questions alternate: A takes 1 and 3, B takes 2 and 4.
  const char* codes[2][2] = {{"1 1\r", "3 2\r"}, {"2 1\r", "4 2\r"}};
  for (int question = 0; question < 2; ++question) {
    for (int t = 0; t < 2; ++t) {
      Session& s = *teachers[t];
      if (question > 0) s.Type(" ");
      s.Type(codes[t][question]);
      // The prompt is awaited on its own row, 5 and then 9, because a search of the whole screen
      // could match the one left by the first question.
      ASSERT_TRUE(s.WaitForRow(question == 0 ? 5 : 9, "Press any key to continue, or press \"Q\" to quit."));
    }
  }
  // A finishes completely before B asks to print, so B is the last to write its key.
  for (auto& s : teachers) {
    s->Type("q");
    ASSERT_TRUE(s->WaitForText("printer paper(if necessary) and press \"P\"."));
    s->Type("p");
    ASSERT_TRUE(s->WaitForText("MORVABANK - TRUE & FALSE"));
  }
  const std::string heading = CrLf({"  ", "  ", "  ", "    THE ANSWER(S) FOR THIS TEST: ", "  ", "  "});
  // A's key is T T although B picked false questions between A's two, so neither program mixes the
  // other's answers into its own.
  EXPECT_TRUE(WaitForFile("printer-a.txt", CrLf({"  ", "1, One.", "  ", "2, Three."}) + heading + CrLf({"   T", "   T"})));
  EXPECT_TRUE(WaitForFile("printer-b.txt", CrLf({"  ", "1, Two.", "  ", "2, Four."}) + heading + CrLf({"   F", "   F"})));
  EXPECT_EQ(ReadFile("answer.dat"), CrLf({"F", "F"})) << "the key of the test flushed last, whole";
}

}  // namespace
}  // namespace morva::e2e
