// The real program killed with SIGKILL at random moments while questions are
// entered into each bank: at start-up, while keys are typed ahead, during a
// commit. After every kill, once the next writer has taken the bank's lock
// (and rolled back what a commit cut short left), every question whose save
// the screen confirmed is in the bank, byte for byte, nothing half-written
// is, the bank reads as a whole bank, and the multiple-choice choice files
// are in step with the question lines.
//
// MORVA_CRASH_SEED sets the seed (printed at the start), MORVA_CRASH_KILLS the
// number of kills for each bank.

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bank/MultipleChoiceBank.h"
#include "bank/TrueFalseBank.h"
#include "console/ProgramEnd.h"
#include "console/files/GuardedCommit.h"
#include "e2e/Harness.h"

namespace morva::e2e {
namespace {

constexpr const char* kContinuePrompt = "Press any key to continue, or press \"Q\" to the previous menu.";
constexpr int kContinueRow = 23;

std::uint64_t Seed() {
  if (const char* given = std::getenv("MORVA_CRASH_SEED"); given != nullptr && *given != '\0') {
    return std::strtoull(given, nullptr, 10);
  }
  return std::random_device{}();
}

int KillsPerBank() {
  if (const char* given = std::getenv("MORVA_CRASH_KILLS"); given != nullptr && std::atoi(given) > 0) {
    return std::atoi(given);
  }
  return 110;
}

// A text as typed (UTF-8) and as stored (code page 437).
struct Text {
  std::string typed;
  std::string stored;
};

// The characters beyond ASCII that the texts hold: as typed, as stored.
constexpr const char* kAccented[][2] = {{"é", "\x82"}, {"ü", "\x81"}, {"½", "\xab"}};

// A stored line as the printer file has it: in UTF-8, each byte its glyph.
std::string AsPrinted(const std::string& stored) {
  std::string printed;
  for (char c : stored) {
    const char* glyph = nullptr;
    for (const auto& pair : kAccented) glyph = c == pair[1][0] ? pair[0] : glyph;
    printed += glyph != nullptr ? std::string(glyph) : std::string(1, c);
  }
  return printed;
}

// The lines of a file by CR LF, or nothing when it does not consist of whole
// CR LF lines.
std::optional<std::vector<std::string>> WholeLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) return std::nullopt;
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// One question as typed, from its first key to the answer at the save prompt.
struct Typed {
  std::string keys;
  bool saved = false;
  std::string line;  // its question line in the bank
  int count = 0;     // multiple choice: the number of choices
  std::vector<std::string> choices;
};

// Runs `body` with the test directory as the current directory: the bank
// modules open their files by bare name.
template <typename Body>
void InDirectory(const std::filesystem::path& dir, Body body) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  try {
    body();
  } catch (const ProgramEnd& end) {
    ADD_FAILURE() << "reading the bank ended the program: " << end.message;
  }
  std::filesystem::current_path(before);
}

class CrashTest : public E2eTest {
 protected:
  CrashTest() : seed_(Seed()), rng_(seed_) {}

  int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

  // A tag that tells the question apart, then characters of every kind a
  // keyboard line takes; now and then the full 126 characters.
  Text RandomText(const std::string& tag, int most) {
    Text text{tag, tag};
    int length = Chance(8) ? 126 : static_cast<int>(tag.size()) + Below(most + 1);
    for (int n = static_cast<int>(tag.size()); n < length; ++n) {
      if (Chance(5)) {
        const auto& pair = kAccented[Below(3)];
        text.typed += pair[0];
        text.stored += pair[1];
      } else {
        char c = static_cast<char>(' ' + Below(95));
        text.typed.push_back(c);
        text.stored.push_back(c);
      }
    }
    return text;
  }

  Typed NewTrueFalseQuestion(const std::string& tag) {
    Typed q;
    Text text = RandomText(tag, 50);
    const char answer = "tTfF"[Below(4)];
    q.saved = !Chance(15);
    q.keys = text.typed + "\r" + answer + (q.saved ? "Y" : "n");
    q.line = std::string(1, static_cast<char>(std::toupper(answer))) + " " + text.stored;
    return q;
  }

  Typed NewMultipleChoiceQuestion(const std::string& tag) {
    Typed q;
    q.count = 3 + Below(3);
    Text text = RandomText(tag, 40);
    const char answer = static_cast<char>((Chance(50) ? 'a' : 'A') + Below(q.count));
    q.saved = !Chance(15);
    q.keys = std::to_string(q.count) + text.typed + "\r" + answer;
    for (int c = 0; c < q.count; ++c) {
      Text choice = RandomText(tag + static_cast<char>('a' + c), 20);
      q.keys += choice.typed + "\r";
      q.choices.push_back(choice.stored);
    }
    q.keys += q.saved ? "y" : "N";
    q.line = std::to_string(q.count) + " " + static_cast<char>(std::tolower(answer)) + " " + text.stored;
    return q;
  }

  void Idle(Session& s, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
      s.Poll(1);
    } while (std::chrono::steady_clock::now() < until);
  }

  // One start of the program, questions typed in one of three ways, and a
  // kill. Returns the questions typed; `killed` tells whether the kill ended
  // the program, `confirmed` how many save answers the screen showed taken.
  std::vector<Typed> Cycle(bool multipleChoice, int cycle, bool& killed, int& confirmed) {
    std::unique_ptr<Session> s = Launch();
    s->CountShowings(kContinueRow, kContinuePrompt);
    std::vector<Typed> questions;
    const int n = 1 + Below(4);
    for (int i = 0; i < n; ++i) {
      const std::string tag = (multipleChoice ? "m" : "t") + std::to_string(cycle) + "." + std::to_string(i) + " ";
      questions.push_back(multipleChoice ? NewMultipleChoiceQuestion(tag) : NewTrueFalseQuestion(tag));
    }
    const std::string prelude = multipleChoice ? " 11N" : " 21N";
    const char* questionScreen = multipleChoice ? "How many choices do you want to provide in this question?"
                                                : "Enter new question, press \"ENTER\" when finished:";
    auto afterQuestion = [&](int i) -> std::string {
      if (i + 1 < n) return Chance(50) ? " " : "x";
      return Chance(20) ? "q55" : "x";  // now and then the program ends by itself before the kill
    };
    std::string all = prelude;
    for (int i = 0; i < n; ++i) all += questions[i].keys + afterQuestion(i);

    const int mode = Below(10);
    if (mode < 2) {
      // Killed while it starts, sets up the terminal or opens the bank.
      s->TypeLater(all);
      Idle(*s, Below(60));
    } else if (mode < 6) {
      // Every key typed ahead at once, the kill at any moment after.
      if (!s->WaitForText("to exit:")) ADD_FAILURE() << "no title screen";
      s->TypeLater(all);
      Idle(*s, Below(70));
    } else {
      // Question by question, looking at the screen now and then, the kill
      // after a chosen question's keys.
      if (!s->WaitForText("to exit:")) ADD_FAILURE() << "no title screen";
      s->TypeLater(prelude);
      if (!s->WaitForText(questionScreen)) ADD_FAILURE() << "no question screen";
      const int last = Below(n);
      // Half the time the kill aims at the commit: the save answer typed
      // once the save prompt shows, the kill a few milliseconds after it.
      const bool aimAtCommit = Chance(50);
      for (int i = 0; i <= last; ++i) {
        if (i == last && aimAtCommit) {
          const std::string& keys = questions[i].keys;
          s->TypeLater(keys.substr(0, keys.size() - 1));
          if (!s->WaitForText("Save this question? (Y/N)")) ADD_FAILURE() << "no save prompt";
          s->TypeLater(keys.substr(keys.size() - 1));
          s->Poll(0);
          ::usleep(static_cast<useconds_t>(Below(5000)));
          break;
        }
        s->TypeLater(questions[i].keys);
        if (i < last && Chance(50)) {
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5 * TimeoutScale());
          while (s->showings() <= i && std::chrono::steady_clock::now() < until) s->Poll(5);
        } else {
          Idle(*s, Below(i < last ? 6 : 15));
        }
        if (i < last) s->TypeLater(afterQuestion(i));
      }
    }
    killed = s->Kill();
    confirmed = s->showings();
    return questions;
  }

  // --- what the banks must hold ---

  // What the next program to write the bank does first: take its lock,
  // which rolls back a commit the kill cut short.
  void RecoverAsTheNextWriterWould(const std::string& context) {
    InDirectory(dir(), [&] {
      if (::access(GuardedCommit::kJournalFile, F_OK) == 0) ++rollBacks_;
      GuardedCommit commit;
      EXPECT_EQ(commit.Lock(), 0) << context;
    });
  }

  // New question lines after the kill: those of the questions saved this
  // cycle, in order, at least as many as the screen confirmed.
  std::size_t CheckQuestionLines(const char* file, std::vector<std::string>& bank,
                                 const std::vector<Typed>& typed, int confirmed, const std::string& context) {
    const std::string bytes = ReadFile(file);
    auto lines = WholeLines(bytes);
    if (!lines) {
      ADD_FAILURE() << context << ": " << file << " holds a line cut short: " << ::testing::PrintToString(bytes);
      return 0;
    }
    std::vector<const Typed*> saved;
    std::size_t confirmedSaves = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
      if (!typed[i].saved) continue;
      saved.push_back(&typed[i]);
      if (static_cast<int>(i) < confirmed) confirmedSaves = saved.size();
    }
    if (lines->size() < bank.size() || !std::equal(bank.begin(), bank.end(), lines->begin())) {
      ADD_FAILURE() << context << ": questions saved before are lost or changed in " << file;
      return 0;
    }
    const std::size_t added = lines->size() - bank.size();
    EXPECT_GE(added, confirmedSaves) << context << ": a question whose save was confirmed is not in " << file;
    EXPECT_LE(added, saved.size()) << context << ": " << file << " holds more than was saved";
    for (std::size_t i = 0; i < added && i < saved.size(); ++i) {
      EXPECT_EQ((*lines)[bank.size() + i], saved[i]->line) << context << ": saved question " << i;
    }
    bank = *lines;
    committedSaves_ += confirmedSaves;
    // The kill came after the commit, before the screen could confirm it.
    if (added > confirmedSaves) ++unconfirmedCommits_;
    return added;
  }

  void CheckTrueFalseReaders(const std::vector<std::string>& bank, const std::string& context) {
    InDirectory(dir(), [&] {
      TrueFalseReader reader;
      ASSERT_TRUE(reader.Open()) << context;
      std::size_t count = 0;
      for (Question q; reader.Next(q); ++count) {
        ASSERT_LT(count, bank.size()) << context;
        EXPECT_EQ(std::string(1, static_cast<char>(q.answer)) + q.TextAsRead(), bank[count]) << context;
      }
      EXPECT_EQ(count, bank.size()) << context;
      if (!bank.empty()) {
        const int code = 1 + Below(static_cast<int>(bank.size()));
        Question q;
        ASSERT_TRUE(reader.Fetch(code, q)) << context;
        EXPECT_EQ(std::string(1, static_cast<char>(q.answer)) + q.TextAsRead(), bank[code - 1]) << context;
      }
      reader.Close();
    });
  }

  // The choice files: the choices of every question line, and nothing else.
  void CheckChoiceFiles(const std::vector<std::string> (&choices)[3], const std::string& context) {
    for (int file = 0; file < 3; ++file) {
      const std::string bytes = ReadFile(multiplechoice::kChoiceFiles[file]);
      const std::string base = CrLf(choices[file]);
      EXPECT_EQ(bytes, base) << context << ": " << multiplechoice::kChoiceFiles[file];
    }
  }

  void CheckMultipleChoiceReaders(const std::vector<std::string>& bank, const std::vector<std::vector<std::string>>& records,
                                  bool everyCode, const std::string& context) {
    InDirectory(dir(), [&] {
      MultipleChoiceReader reader;
      ASSERT_TRUE(reader.Open()) << context;
      std::vector<int> codes;
      if (everyCode) {
        for (std::size_t c = 1; c <= bank.size(); ++c) codes.push_back(static_cast<int>(c));
      } else if (!bank.empty()) {
        codes = {static_cast<int>(bank.size()), 1 + Below(static_cast<int>(bank.size()))};
      }
      for (int code : codes) {
        Question q;
        ASSERT_TRUE(reader.Fetch(code, q)) << context << ": code " << code;
        EXPECT_EQ(std::to_string(q.count) + " " + static_cast<char>(q.answer) + q.TextAsRead(), bank[code - 1])
            << context << ": code " << code;
        EXPECT_EQ(q.choices, records[code - 1]) << context << ": the choices of code " << code;
      }
      Question q;
      EXPECT_FALSE(reader.Fetch(static_cast<int>(bank.size()) + 1, q)) << context;
      reader.Close();
    });
  }

  void Report(const char* bank, int kills, int cycles, std::size_t committed) {
    std::printf(
        "%s: %d kills in %d starts, seed %llu; %zu questions in the bank, %zu confirmed saves checked; "
        "%d kills between a commit and its confirmation, %d commits cut short and rolled back\n",
        bank, kills, cycles, static_cast<unsigned long long>(seed_), committed, committedSaves_, unconfirmedCommits_,
        rollBacks_);
    RecordProperty("seed", std::to_string(seed_));
    RecordProperty("kills", kills);
    RecordProperty("confirmed_saves_checked", static_cast<int>(committedSaves_));
    RecordProperty("questions_in_bank", static_cast<int>(committed));
  }

  std::uint64_t seed_;
  std::mt19937_64 rng_;
  std::size_t committedSaves_ = 0;
  int unconfirmedCommits_ = 0;
  int rollBacks_ = 0;
};

TEST_F(CrashTest, TrueFalseQuestionsConfirmedSavedSurviveEveryKill) {
  std::printf("MORVA_CRASH_SEED=%llu\n", static_cast<unsigned long long>(seed_));
  SCOPED_TRACE("MORVA_CRASH_SEED=" + std::to_string(seed_));
  WriteFile("tfquest.dat", "");
  std::vector<std::string> bank;
  const int wanted = KillsPerBank();
  int kills = 0, cycles = 0;
  for (; kills < wanted && cycles < 3 * wanted && !HasFailure(); ++cycles) {
    bool killed = false;
    int confirmed = 0;
    std::vector<Typed> typed = Cycle(false, cycles, killed, confirmed);
    kills += killed;
    const std::string context = "start " + std::to_string(cycles);
    RecoverAsTheNextWriterWould(context);
    CheckQuestionLines("tfquest.dat", bank, typed, confirmed, context);
    CheckTrueFalseReaders(bank, context);
  }
  EXPECT_GE(kills, wanted);

  // The real listing reads the whole bank after all the kills.
  Session& s = Start();
  ASSERT_TRUE(ReachMainMenu(s));
  s.Type("24");
  std::vector<std::string> listing = {"   MORVA -- Questions listing ", std::string(32, '-'), "  "};
  for (std::size_t i = 0; i < bank.size(); ++i) {
    listing.push_back(std::to_string(i + 1) + "," + AsPrinted(bank[i].substr(1)) + "   Ans:" + bank[i][0]);
    listing.push_back("  ");
  }
  EXPECT_TRUE(WaitForPrinter(CrLf(listing), 20000));
  Report("true/false", kills, cycles, bank.size());
}

TEST_F(CrashTest, MultipleChoiceQuestionsConfirmedSavedSurviveEveryKillAndTheChoicesStayInStep) {
  std::printf("MORVA_CRASH_SEED=%llu\n", static_cast<unsigned long long>(seed_));
  SCOPED_TRACE("MORVA_CRASH_SEED=" + std::to_string(seed_));
  WriteFile("mcquest.dat", "");
  for (const char* file : multiplechoice::kChoiceFiles) WriteFile(file, "");
  std::vector<std::string> bank;
  std::vector<std::vector<std::string>> records;  // the choices of each question line
  std::vector<std::string> choices[3];
  const int wanted = KillsPerBank();
  int kills = 0, cycles = 0;
  for (; kills < wanted && cycles < 3 * wanted && !HasFailure(); ++cycles) {
    bool killed = false;
    int confirmed = 0;
    const std::vector<Typed> typed = Cycle(true, cycles, killed, confirmed);
    kills += killed;
    const std::string context = "start " + std::to_string(cycles);
    RecoverAsTheNextWriterWould(context);

    const std::size_t added = CheckQuestionLines("mcquest.dat", bank, typed, confirmed, context);
    std::size_t seen = 0;
    for (const Typed& q : typed) {
      if (!q.saved || seen++ >= added) continue;
      records.push_back(q.choices);
      for (const std::string& c : q.choices) choices[q.count - 3].push_back(c);
    }
    CheckChoiceFiles(choices, context);
    CheckMultipleChoiceReaders(bank, records, false, context);
  }
  EXPECT_GE(kills, wanted);

  // The next append open changes nothing; then the real listing, and every
  // code fetched as the test generators do.
  Session& s = Start();
  ASSERT_TRUE(ReachMainMenu(s));
  s.Type("11N");
  ASSERT_TRUE(s.WaitForText("How many choices do you want to provide in this question?"));
  CheckChoiceFiles(choices, "the append open after the last kill");
  s.Type("3\ra\r\r\rNq");
  ASSERT_TRUE(s.WaitForText("MORVABANK - MULTIPLE CHOICE"));
  s.Type("4");
  std::vector<std::string> listing = {Repeat(" ", 20) + "MORVA -- Questions listing ",
                                      Repeat(" ", 17) + std::string(32, '-'), "  "};
  for (std::size_t i = 0; i < bank.size(); ++i) {
    listing.push_back(std::to_string(i + 1) + "," + AsPrinted(bank[i].substr(3)) + "  Choices:" + bank[i][0] +
                      "   Ans:" + bank[i][2]);
    listing.push_back("  ");
  }
  EXPECT_TRUE(WaitForPrinter(CrLf(listing), 20000));
  CheckMultipleChoiceReaders(bank, records, true, "after the last kill");
  Report("multiple choice", kills, cycles, bank.size());
}

}  // namespace
}  // namespace morva::e2e
