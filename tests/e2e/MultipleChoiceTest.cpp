// The multiple-choice bank from the keyboard to the paper: entry into the
// four bank files, the listing, a test made question by question and its key.

#include <string>
#include <vector>

#include "e2e/Harness.h"

namespace morva::e2e {
namespace {

// Types at the running program as a user would, then compares the screen, the bank files,
// answer.dat and the printed bytes with exact text. Two sample questions supply the keys, while
// the expected listing and file contents are written out by hand, so a change to a sample has to
// be repeated there. The first test walks through the entry prompts itself to check rows and
// colours. The second lets EnterQuestions build the same bank and then prints a test from it. Keys
// mostly follow a wait for their prompt; the few typed ahead test exactly that.
constexpr int kCyan = 3, kYellow = 14;
constexpr const char* kMenuTitle = "MORVABANK - MULTIPLE CHOICE";
constexpr const char* kContinuePrompt = "Press any key to continue, or press \"Q\" to the previous menu.";
constexpr const char* kChoicePrompts[5] = {" Enter the first choice:", " Enter the second choice:",
                                           " Enter the third choice:", " Enter the fourth choice:",
                                           " Enter the fifth choice:"};

struct Question {
  // The key typed at the count prompt, so a character and not a number. It has to agree with the
  // size of choices: EnterQuestions waits for one prompt per choice, and a mismatch makes one of
  // its waits fail.
  char count;
  std::string text;
  // Sent as it stands, in either case. "B" is typed for the first sample, yet the bank and the
  // listing are expected to hold "b".
  const char* answerTyped;
  std::vector<std::string> choices;
};

const Question kThreeChoices = {'3', "Which gas do plants take in?", "B", {"Oxygen", "Carbon dioxide", "Helium"}};
// The fourth choice is left empty.
const Question kFiveChoices = {
    '5', "Which number is prime?", "e", {"4", "6", "8", "", "11"}};

// Has to stay above kListing, which is built from it at start-up: within one source file such
// objects are initialised in the order of their definition.
const std::string kListingHeading = CrLf({Repeat(" ", 20) + "MORVA -- Questions listing ",
                                          Repeat(" ", 17) + std::string(32, '-'), "  "});
// The leading number is the code by which a question is later picked for a test, here its place in
// the bank.
const std::string kListing =
    kListingHeading + CrLf({"1, Which gas do plants take in?  Choices:3   Ans:b", "  ",
                            "2, Which number is prime?  Choices:5   Ans:e", "  "});

class MultipleChoiceTest : public E2eTest {
 protected:
  // From the main menu: the entry with "Y" (erase), the questions saved one
  // by one, "Q" back to the multiple-choice menu.
  void EnterQuestions(Session& s, const std::vector<Question>& questions) {
    s.Type("1");
    ASSERT_TRUE(s.WaitForText(kMenuTitle));
    s.Type("1");
    ASSERT_TRUE(s.WaitForText("    Otherwise, please press \"N\". "));
    // With the old bank erased, the codes start at 1 again, which the expected listing relies on.
    s.Type("Y");
    for (std::size_t i = 0; i < questions.size(); ++i) {
      const Question& q = questions[i];
      if (i > 0) s.Type(" ");  // any key at the continue prompt
      // Makes sure the previous question's screen has been replaced, so that the waits below are
      // not met by text left over from it. For the first question there is nothing to wait for.
      ASSERT_TRUE(s.WaitForGone("Save this question?"));
      ASSERT_TRUE(s.WaitForText("How many choices do you want to provide in this question? ( 3 - 5 )"));
      s.Type("2");  // not a count: ignored
      s.Type(std::string(1, q.count));
      ASSERT_TRUE(s.WaitForText("  Enter question, press \"ENTER\" when finished:"));
      s.Type(q.text + "\r");
      ASSERT_TRUE(s.WaitForText("Which would be the answer?  "));
      // The answer is a single key without Enter, unlike the question and the choices, which end
      // with "\r".
      s.Type(q.answerTyped);
      for (std::size_t c = 0; c < q.choices.size(); ++c) {
        ASSERT_TRUE(s.WaitForText(kChoicePrompts[c]));
        // For an empty choice this sends Enter alone.
        s.Type(q.choices[c] + "\r");
      }
      ASSERT_TRUE(s.WaitForText("Save this question? (Y/N)"));
      s.Type("y");
      ASSERT_TRUE(s.WaitForText(kContinuePrompt));
    }
    s.Type("q");
    ASSERT_TRUE(s.WaitForText(kMenuTitle));
  }

};

TEST_F(MultipleChoiceTest, ThreeAndFiveChoicesEnteredSavedAndListed) {
  Session& s = Start();
  ASSERT_TRUE(ReachMainMenu(s));
  s.Type("1");
  ASSERT_TRUE(s.WaitForText(kMenuTitle));
  s.Type("1");
  ASSERT_TRUE(s.WaitForText("    Otherwise, please press \"N\". "));
  s.Type("Y");
  ASSERT_TRUE(s.WaitForText("How many choices do you want to provide in this question? ( 3 - 5 )"));
  s.Type("3");
  ASSERT_TRUE(s.WaitForText("  Enter question, press \"ENTER\" when finished:"));
  s.Type(kThreeChoices.text + "\r");
  // The hint follows the count; a letter beyond it is refused.
  ASSERT_TRUE(s.WaitForRow(12, Repeat(" ", 17) + "Which would be the answer?  (a,b or c)"));
  // Column first, then row. The hint starts at column 18 after 17 blanks; its 26 characters and
  // two blanks fill columns 18 to 45, so the bracket with the letters opens at column 46 in the
  // other colour.
  EXPECT_EQ(s.TextColourAt(18, 12), kYellow);
  EXPECT_EQ(s.TextColourAt(46, 12), kCyan);
  s.Type("d");
  // Had "d" been accepted, this "B" would have landed in the first choice, and the checks of row 2
  // and of the saved answer would fail.
  s.Type(kThreeChoices.answerTyped);
  ASSERT_TRUE(s.WaitForRow(1, kChoicePrompts[0]));
  for (std::size_t c = 0; c < 3; ++c) {
    // Each choice takes two rows, prompt above and typed text below: rows 1 and 2 for c = 0, rows
    // 5 and 6 for c = 2.
    ASSERT_TRUE(s.WaitForRow(static_cast<int>(1 + 2 * c), kChoicePrompts[c]));
    s.Type(kThreeChoices.choices[c] + "\r");
    ASSERT_TRUE(s.WaitForRow(static_cast<int>(2 + 2 * c), kThreeChoices.choices[c]));
  }
  ASSERT_TRUE(s.WaitForRow(22, "      Save this question? (Y/N)"));
  s.Type("Y");
  ASSERT_TRUE(s.WaitForRow(23, kContinuePrompt));
  // Read while the continue prompt is still up, so the question has to be in the file by then and
  // not only after the menu is reached again.
  EXPECT_EQ(ReadFile("mcquest.dat"), CrLf({"3 b Which gas do plants take in?"}));
  s.Type("Q");
  ASSERT_TRUE(s.WaitForText(kMenuTitle));

  // Then one of five choices, appended ("N") to the bank just made.
  s.Type("1");
  ASSERT_TRUE(s.WaitForText("    Otherwise, please press \"N\". "));
  s.Type("N");
  ASSERT_TRUE(s.WaitForText("How many choices do you want to provide in this question? ( 3 - 5 )"));
  s.Type("5");
  ASSERT_TRUE(s.WaitForText("  Enter question, press \"ENTER\" when finished:"));
  s.Type(kFiveChoices.text + "\r");
  // The letters offered grow with the count: up to c for three choices, up to e for five.
  ASSERT_TRUE(s.WaitForText("Which would be the answer?  (a,b,c,d or e)"));
  s.Type(kFiveChoices.answerTyped);
  for (std::size_t c = 0; c < 5; ++c) {
    ASSERT_TRUE(s.WaitForText(kChoicePrompts[c]));
    s.Type(kFiveChoices.choices[c] + "\r");
  }
  ASSERT_TRUE(s.WaitForText("Save this question? (Y/N)"));
  s.Type("Y");
  ASSERT_TRUE(s.WaitForText(kContinuePrompt));
  s.Type("Q");
  ASSERT_TRUE(s.WaitForText(kMenuTitle));

  s.Type("4");
  EXPECT_TRUE(WaitForPrinter(kListing));
  ASSERT_TRUE(s.WaitForText(kMenuTitle));

  // One line per question: the count, the answer in lower case, then the text. Two lines also show
  // that "N" kept the first question.
  EXPECT_EQ(ReadFile("mcquest.dat"), CrLf({"3 b Which gas do plants take in?", "5 e Which number is prime?"}));
  EXPECT_EQ(ReadFile("mcchoice.001"), CrLf({"Oxygen", "Carbon dioxide", "Helium"}));
  // The choices are filed by count, three in .001 and five in .003. No question with four choices
  // was entered, so .002 has nothing in it.
  EXPECT_EQ(ReadFile("mcchoice.002"), "");
  // The empty fourth choice keeps its own blank line; without it "11" would move up to fourth
  // place and the answer "e" would point at nothing.
  EXPECT_EQ(ReadFile("mcchoice.003"), CrLf({"4", "6", "8", "", "11"}));
  ASSERT_TRUE(LeaveToTheShell(s));
}

TEST_F(MultipleChoiceTest, ATestPrintedQuestionByQuestionWithItsKey) {
  Session& s = Start();
  ASSERT_TRUE(ReachMainMenu(s));
  // A failed ASSERT inside the helper only returns from the helper; this wrapper stops the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(EnterQuestions(s, {kThreeChoices, kFiveChoices}));
  s.Type("4");
  // The listing goes to the same printer as the test below, so it has to be complete first, and it
  // stands at the head of the expected bytes.
  ASSERT_TRUE(WaitForPrinter(kListing));
  ASSERT_TRUE(s.WaitForText(kMenuTitle));

  s.Type("2");
  ASSERT_TRUE(s.WaitForText("Please turn on your printer and make sure that it is ON LINE ."));
  ASSERT_TRUE(s.WaitForText("Enter the code of the question that you prefer:"));
  // Code and test number on one line: the second prompt is answered at once.
  s.Type("2 7\r");
  ASSERT_TRUE(s.WaitForText("Press any key to continue, or press \"Q\" to quit."));
  // The number was already typed after the code, yet its prompt is still expected on the screen.
  EXPECT_TRUE(s.WaitForText("What is the number of this question in this test?"));
  s.Type(" ");
  ASSERT_TRUE(s.WaitForText("Enter the code of the question that you prefer:"));
  s.Type("1 8\r");
  s.Type("Q");  // typed ahead: read once the question is printed
  ASSERT_TRUE(s.WaitForText("printer paper(if necessary) and press \"P\"."));
  s.Type("p");
  ASSERT_TRUE(s.WaitForText(kMenuTitle));

  // Questions come in the order they were picked, under the numbers typed: "2 7" prints the second
  // question of the bank as number 7. An empty choice still gets its letter, as "d,". The key
  // follows the same order, so "e" comes before "b".
  EXPECT_EQ(PrinterBytes(),
            kListing + CrLf({"  ", "7, Which number is prime?", "a,4", "b,6", "c,8", "d,", "e,11", "  ",
                             "8, Which gas do plants take in?", "a,Oxygen", "b,Carbon dioxide", "c,Helium", "  ",
                             "  ", "  ", "    THE ANSWER(S) FOR THIS TEST: ", "  ", "  ", "   e", "   b"}));
  EXPECT_EQ(ReadFile("answer.dat"), CrLf({"e", "b"}));
  ASSERT_TRUE(LeaveToTheShell(s));
}

}  // namespace
}  // namespace morva::e2e
