// Reading the banks, beside the speed limit of a streaming reader over the
// same bytes and, for the fetches, beside /usr/bin/wc -l over them: each
// iteration times the program's work and the references in turn, so all see
// the same files in the same cache state.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ScriptedTerminal.h"
#include "Fixtures.h"
#include "bank/MultipleChoiceBank.h"
#include "bank/TrueFalseBank.h"
#include "console/Console.h"
#include "console/printer/Printer.h"
#include "console/ProgramEnd.h"
#include "multiplechoice/MultipleChoiceFastPrinting.h"
#include "multiplechoice/MultipleChoiceListing.h"
#include "truefalse/TrueFalseFastPrinting.h"
#include "truefalse/TrueFalseListing.h"

namespace morva::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The references and the program's work, timed in turn; the program's time
// is the iteration's time.
class Pacer {
 public:
  explicit Pacer(benchmark::State& state) : state_(state) {}

  template <typename Reference, typename Work>
  void Iteration(const Reference& reference, const Work& work) {
    Steps({Step::Of(work, nullptr), Step::Of(reference, &memchrSeconds_)});
  }

  // With /usr/bin/wc -l over the same bytes as a second reference.
  template <typename Reference, typename WcReference, typename Work>
  void Iteration(const Reference& reference, const WcReference& wc, const Work& work) {
    timesWc_ = true;
    Steps({Step::Of(work, nullptr), Step::Of(reference, &memchrSeconds_), Step::Of(wc, &wcSeconds_)});
  }

  // bytes/s over the bytes crossed; a ratio of 1.0 is the speed of its
  // reference.
  void Report(std::uint64_t bytesPerIteration) {
    const auto iterations = static_cast<std::int64_t>(state_.iterations());
    state_.SetBytesProcessed(iterations * static_cast<std::int64_t>(bytesPerIteration));
    if (iterations == 0 || workSeconds_ <= 0) return;
    const auto perIteration = [&](double seconds) { return seconds * 1e6 / static_cast<double>(iterations); };
    state_.counters["ratio"] = memchrSeconds_ / workSeconds_;
    state_.counters["ref_us"] = perIteration(memchrSeconds_);
    if (timesWc_) {
      state_.counters["ratio_wc"] = wcSeconds_ / workSeconds_;
      state_.counters["wc_us"] = perIteration(wcSeconds_);
    }
  }

 private:
  // A piece timed, and where its time goes (none: the program's work).
  struct Step {
    void (*run)(const void*);
    const void* piece;
    double* seconds;
    template <typename Piece>
    static Step Of(const Piece& piece, double* seconds) {
      return {[](const void* p) { (*static_cast<const Piece*>(p))(); }, &piece, seconds};
    }
  };

  // Each piece goes first in turn, so that none always finds the others'
  // bytes fresh in the cache.
  void Steps(std::initializer_list<Step> steps) {
    const std::size_t first = static_cast<std::size_t>(count_++ % steps.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
      const Step& step = steps.begin()[(first + k) % steps.size()];
      const Clock::time_point start = Clock::now();
      step.run(step.piece);
      const double seconds = Seconds(start, Clock::now());
      if (step.seconds != nullptr) {
        *step.seconds += seconds;
      } else {
        workSeconds_ += seconds;
        state_.SetIterationTime(seconds);
      }
    }
  }

  benchmark::State& state_;
  std::uint64_t count_ = 0;
  bool timesWc_ = false;
  double memchrSeconds_ = 0;
  double wcSeconds_ = 0;
  double workSeconds_ = 0;
};

void Reference(const std::vector<Crossing>& files) {
  std::uint64_t ends = 0;
  for (const Crossing& file : files) ends += CountLineEnds(file);
  benchmark::DoNotOptimize(ends);
}

void Reference(const std::vector<std::vector<Crossing>>& fetches) {
  for (const auto& files : fetches) Reference(files);
}

// wc -l once for each fetch, over the bytes that fetch crosses.
class WcReference {
 public:
  explicit WcReference(const std::vector<std::vector<Crossing>>& fetches) {
    std::uint64_t ends = 0;
    std::uint64_t lines = 0;
    for (const auto& files : fetches) {
      runs_.emplace_back(files);
      for (const Crossing& file : files) ends += CountLineEnds(file);
      lines += runs_.back().Run();
    }
    // Both references count the same bytes, or neither means anything.
    if (lines != ends) {
      throw std::runtime_error("wc -l counted " + std::to_string(lines) + " lines, memchr " + std::to_string(ends));
    }
  }
  void operator()() const {
    std::uint64_t lines = 0;
    for (const WcLines& run : runs_) lines += run.Run();
    benchmark::DoNotOptimize(lines);
  }

 private:
  std::vector<WcLines> runs_;
};

std::size_t LinesOf(const std::string& bytes) { return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')); }

// Runs a piece of the program; false (and the benchmark skipped) when it
// ended the program or waited for a key.
template <typename Body>
bool RunProgramPiece(benchmark::State& state, Body body) {
  try {
    body();
    return true;
  } catch (const ProgramEnd& end) {
    state.SkipWithError(("the program ended: " + std::to_string(end.exitCode) + " " + end.message).c_str());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  return false;
}

fs::path EnterBank(int questions) {
  fs::path dir = BankDirectory(questions);
  fs::current_path(dir);  // the program opens its banks by bare name
  return dir;
}

// --- the last question of each bank ---

void BM_TrueFalseFetchLast(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const fs::path dir = EnterBank(size);
  const std::vector<Crossing> files = WholeTrueFalseBank(dir);
  const WcReference wc({files});
  Pacer pacer(state);
  // One reader for the whole run, opened anew for every fetch, as the test
  // generator does for every question.
  TrueFalseReader reader;
  Question question;
  bool found = true;
  for (auto _ : state) {
    pacer.Iteration([&] { Reference(files); }, wc,
                    [&] { found = reader.Open() && reader.Fetch(size, question) && found; });
  }
  reader.Close();
  if (!found || (question.answer != 'T' && question.answer != 'F')) state.SkipWithError("the last question was not found");
  pacer.Report(TotalBytes(files));
}

void BM_MultipleChoiceFetchLast(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const fs::path dir = EnterBank(size);
  const std::vector<Crossing> files = WholeMultipleChoiceBank(dir);
  const WcReference wc({files});
  Pacer pacer(state);
  MultipleChoiceReader reader;
  Question question;
  bool found = true;
  for (auto _ : state) {
    pacer.Iteration([&] { Reference(files); }, wc,
                    [&] { found = reader.Open() && reader.Fetch(size, question) && found; });
  }
  reader.Close();
  if (!found || question.count < 3 || question.count > 5) state.SkipWithError("the last question was not found");
  pacer.Report(TotalBytes(files));
}

// --- a fast-printing test of 100 codes over the 100,000-question bank ---

template <typename Mode>
void FastPrinting(benchmark::State& state, const std::vector<std::vector<Crossing>>& fetches, Mode mode,
                  std::size_t fewestLines) {
  const std::string keys = FastPrintingKeys(FastPrintingCodes());
  PrinterFile paper;
  const WcReference wc(fetches);
  Pacer pacer(state);
  std::uint64_t bytes = 0;
  for (const auto& files : fetches) bytes += TotalBytes(files);
  bool ok = true;
  for (auto _ : state) {
    paper.Empty();
    test::ScriptedTerminal terminal;
    terminal.Type(keys);
    Console console(terminal, paper.printer());
    pacer.Iteration([&] { Reference(fetches); }, wc,
                    [&] { ok = ok && RunProgramPiece(state, [&] { mode(console); }); });
    if (!ok) return;
    if (!terminal.scriptDone()) return state.SkipWithError("keys were left unread");
  }
  if (LinesOf(paper.Bytes()) < fewestLines) return state.SkipWithError("the test was not printed whole");
  pacer.Report(bytes);
}

void BM_TrueFalseFastPrinting(benchmark::State& state) {
  const fs::path dir = EnterBank(100000);
  // Each question: the spacer line and the test line.
  FastPrinting(state, TrueFalseCrossings(dir, FastPrintingCodes()), TrueFalseFastPrinting, 200);
}

void BM_MultipleChoiceFastPrinting(benchmark::State& state) {
  const fs::path dir = EnterBank(100000);
  // Each question: the spacer line, the test line and at least 3 choices.
  FastPrinting(state, MultipleChoiceCrossings(dir, FastPrintingCodes()), MultipleChoiceFastPrinting, 500);
}

// --- the listing of the 100,000-question bank ---

template <typename Listing>
void RunListingBenchmark(benchmark::State& state, const std::vector<Crossing>& files, Listing listing, int questions) {
  PrinterFile paper;
  Pacer pacer(state);
  bool ok = true;
  for (auto _ : state) {
    paper.Empty();
    test::ScriptedTerminal terminal;
    Console console(terminal, paper.printer());
    pacer.Iteration([&] { Reference(files); }, [&] { ok = ok && RunProgramPiece(state, [&] { listing(console); }); });
    if (!ok) return;
  }
  // Three heading lines, then each question and a line of two blanks.
  if (LinesOf(paper.Bytes()) != 3 + 2 * static_cast<std::size_t>(questions)) {
    return state.SkipWithError("the listing was not printed whole");
  }
  pacer.Report(TotalBytes(files));
}

void BM_TrueFalseListing(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  RunListingBenchmark(state, WholeTrueFalseBank(EnterBank(size)), TrueFalseListing, size);
}

void BM_MultipleChoiceListing(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  // The listing reads mcquest.dat alone.
  const std::vector<Crossing> files = {WholeMultipleChoiceBank(EnterBank(size)).front()};
  RunListingBenchmark(state, files, MultipleChoiceListing, size);
}

// --- the keyboard: a 798-character line of codes ---

std::string LineOfCodes(std::size_t& codes) {
  std::string line;
  codes = 0;
  for (int i = 0; line.size() < Console::kFastPrintingLineBuffer - 2; ++i) {
    if (!line.empty()) line += ' ';
    line += std::to_string(1 + (i * 7919) % 32767);
    ++codes;
  }
  line.resize(Console::kFastPrintingLineBuffer - 2);
  if (line.back() == ' ') line.back() = '1';
  return line;
}

// The reference for a line in memory: its blanks counted with memchr.
void BlanksOf(const std::string& line) {
  std::size_t blanks = 0;
  const char* p = line.data();
  const char* end = p + line.size();
  while (const void* blank = std::memchr(p, ' ', static_cast<std::size_t>(end - p))) {
    ++blanks;
    p = static_cast<const char*>(blank) + 1;
  }
  benchmark::DoNotOptimize(blanks);
}

// The line typed and edited: every key echoed on the screen.
void BM_LineEditor(benchmark::State& state) {
  std::size_t codes;
  const std::string line = LineOfCodes(codes);
  PrinterFile paper;
  test::ScriptedTerminal terminal;
  Console console(terminal, paper.printer());
  console.SetLineBufferSize(Console::kFastPrintingLineBuffer);
  Pacer pacer(state);
  for (auto _ : state) {
    terminal.Type(line);
    terminal.Type("\r");
    std::string typed;
    pacer.Iteration([&] { BlanksOf(line); },
                    [&] { typed = console.ReadText(line.size(), Console::LineRest::Discard); });
    if (typed != line) return state.SkipWithError("the line was not read as typed");
  }
  pacer.Report(line.size());
}

// The codes taken one by one from a line already typed.
void BM_NumberRead(benchmark::State& state) {
  std::size_t codes;
  const std::string line = LineOfCodes(codes);
  PrinterFile paper;
  test::ScriptedTerminal terminal;
  Console console(terminal, paper.printer());
  console.SetLineBufferSize(Console::kFastPrintingLineBuffer);
  Pacer pacer(state);
  for (auto _ : state) {
    terminal.Type(line);
    terminal.Type("\r");
    console.ReadText(0, Console::LineRest::Keep);  // typed, nothing taken yet
    int bad = 0;
    pacer.Iteration([&] { BlanksOf(line); },
                    [&] {
                      for (std::size_t i = 0; i < codes; ++i) {
                        const Io<std::int16_t> number = console.ReadNumber();
                        benchmark::DoNotOptimize(number.value);
                        bad += number.error != 0;
                      }
                    });
    console.DiscardRestOfLine();
    if (bad != 0) return state.SkipWithError("a code was not read as a whole number");
  }
  state.counters["codes"] = static_cast<double>(codes);
  pacer.Report(line.size());
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : kSizes) b->Arg(size);
}

BENCHMARK(BM_TrueFalseFetchLast)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultipleChoiceFetchLast)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrueFalseFastPrinting)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultipleChoiceFastPrinting)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrueFalseListing)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultipleChoiceListing)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineEditor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumberRead)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morva::bench
