// Hostile bank files and a hostile journal: whatever they hold, the readers
// end in a question, in "no such question" or in the fatal I/O error, in
// fixed memory; a fetch finds what reading the bank in order finds, whatever
// the size of the reads; and a journal's roll back cuts nothing but bank
// files.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bank/MultipleChoiceBank.h"
#include "bank/TrueFalseBank.h"
#include "console/ProgramEnd.h"
#include "console/files/GuardedCommit.h"
#include "console/files/TextFile.h"

namespace {

void WriteFile(const char* name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The input is cut into the four bank files at bytes 0xFF 0x00.
std::string_view Part(std::string_view& rest) {
  std::size_t cut = rest.find(std::string_view("\xff\x00", 2));
  std::string_view part = rest.substr(0, cut);
  rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 2);
  return part;
}

// false when the body ended the program with the fatal I/O error, a proper
// end for a damaged bank.
template <class F>
bool Guarded(F&& f) {
  try {
    f();
    return true;
  } catch (const morva::ProgramEnd&) {
    return false;
  }
}

std::string Shown(const morva::Question& q) {
  std::string shown = std::to_string(q.count) + static_cast<char>(q.answer) + q.TextAsRead();
  for (const std::string& choice : q.choices) shown += '|' + choice;
  return shown;
}

// The first questions of a bank as reading it in order gives them, and
// whether the reading ended the program before the end of the bank.
struct InOrder {
  std::vector<std::string> questions;
  bool ended = false;
};

constexpr std::size_t kCompared = 12;

template <class Reader>
InOrder ReadInOrder() {
  InOrder order;
  order.ended = !Guarded([&] {
    Reader reader;
    if (!reader.Open()) return;
    morva::Question q;
    while (order.questions.size() < kCompared && reader.Next(q)) order.questions.push_back(Shown(q));
  });
  return order;
}

// Fetches each code up to one past those read in order, each by a reader of
// its own, and stops the fuzzer at a fetch that finds something else.
template <class Reader>
void CompareFetches() {
  const InOrder order = ReadInOrder<Reader>();
  for (std::size_t code = 1; code <= order.questions.size() + 1 && code <= kCompared; ++code) {
    bool found = false;
    std::string shown;
    const bool returned = Guarded([&] {
      Reader reader;
      if (!reader.Open()) return;
      morva::Question q;
      found = reader.Fetch(static_cast<long>(code), q);
      shown = Shown(q);
    });
    if (code <= order.questions.size()) {
      if (!returned || !found || shown != order.questions[code - 1]) std::abort();
    } else if (returned == order.ended || (returned && found)) {
      // Past the questions read in order: nothing found, or the same end.
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/morva-fuzz-XXXXXX";
  if (::mkdtemp(pattern) == nullptr || ::chdir(pattern) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte sets how many bytes each read takes: every boundary falls
  // somewhere.
  morva::TextFile::SetReadSize(size > 0 ? data[0] % 64 : 0);
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string_view questions = Part(rest);
  WriteFile(morva::truefalse::kBankFile, questions);
  WriteFile(morva::multiplechoice::kQuestionFile, questions);
  for (const char* name : morva::multiplechoice::kChoiceFiles) WriteFile(name, Part(rest));
  const std::string_view journal = Part(rest);

  Guarded([] {
    morva::TrueFalseReader reader;
    if (!reader.Open()) return;
    morva::Question q;
    long lines = 0;
    while (++lines < 100000 && reader.Next(q)) {
    }
    for (int code : {-1, 0, 1, 2, 7, 32767}) reader.Fetch(code, q);
    reader.Close();
  });
  Guarded([] {
    morva::MultipleChoiceReader reader;
    if (!reader.Open()) return;
    morva::Question q;
    long lines = 0;
    while (++lines < 100000 && reader.Next(q)) {
    }
    for (int code : {-1, 0, 1, 2, 3, 9, 32767}) reader.Fetch(code, q);
    reader.Close();
  });
  CompareFetches<morva::TrueFalseReader>();
  CompareFetches<morva::MultipleChoiceReader>();
  Guarded([] {
    // The listing reads the question lines alone.
    morva::MultipleChoiceReader reader(morva::MultipleChoiceReader::Choices::Skip);
    if (!reader.Open()) return;
    morva::Question q;
    long lines = 0;
    while (++lines < 100000 && reader.Next(q)) {
    }
    reader.Close();
  });
  // Last, as it may cut the banks: the roll back of a planted journal.
  WriteFile("innocent.txt", "not a bank\r\n");
  WriteFile(morva::GuardedCommit::kJournalFile, journal);
  {
    morva::GuardedCommit commit;
    if (commit.Lock() != 0) std::abort();
  }
  std::ifstream innocent("innocent.txt", std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(innocent)), std::istreambuf_iterator<char>());
  if (kept != "not a bank\r\n") std::abort();
  return 0;
}
