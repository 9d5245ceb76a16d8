// Versions of a test beside the fast printing mode: 26 versions of 100
// questions from a bank of 32,767, against the fast printing mode printing
// the same 100 codes once. The figure is the time of one version over the
// time of the fast-printing test ("per_version"); both print to a real
// printer file and read the real bank files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScriptedTerminal.h"
#include "Fixtures.h"
#include "bank/BankAccess.h"
#include "bank/MultipleChoiceBank.h"
#include "bank/TrueFalseBank.h"
#include "console/Console.h"
#include "console/ProgramEnd.h"
#include "multiplechoice/MultipleChoiceFastPrinting.h"
#include "truefalse/TrueFalseFastPrinting.h"
#include "versions/Versions.h"

namespace morva::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBankSize = 32767;
constexpr int kVersions = 26;

// The printout line by line to the printer channel, each line one write
// ended by CR LF, as the channel delivers it.
class PrinterSink final : public LineSink {
 public:
  explicit PrinterSink(Printer& printer) : printer_(printer) {}
  void Line(std::string_view bytes) override {
    statement_.assign(bytes);
    statement_ += "\r\n";
    std::size_t taken;
    if (printer_.Write(statement_, taken) != 0) throw std::runtime_error("the printer refused a line");
  }

 private:
  Printer& printer_;
  std::string statement_;
};

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

template <typename Reader, typename FastPrinting>
void Versions(benchmark::State& state, BankKind kind, FastPrinting fastPrinting) {
  fs::current_path(BankDirectory(kBankSize));  // both open the banks by bare name
  const std::vector<int> codes = FastPrintingCodes();
  const std::string keys = FastPrintingKeys(codes);
  VersionsOptions options;
  options.bank = kind;
  options.codes.push_back({});
  for (int code : codes) options.codes.front() += std::to_string(code) + " ";
  options.versions = kVersions;
  options.seed = 16;
  options.headings = {"Benchmark test", "Name:"};

  PrinterFile paper;
  PrinterSink sink(paper.printer());
  double versionsSeconds = 0, fastSeconds = 0;
  std::size_t versionsBytes = 0, fastBytes = 0;
  std::uint64_t round = 0;
  try {
    for (auto _ : state) {
      // Each goes first every other time, so neither always finds the
      // other's bytes fresh in the cache.
      for (int turn = 0; turn < 2; ++turn) {
        paper.Empty();
        if ((turn == 0) == (round % 2 == 0)) {
          Reader reader;
          std::ostringstream err;
          const Clock::time_point start = Clock::now();
          const int result = RunVersions(options, reader, sink, err);
          const double seconds = Seconds(start);
          if (result != 0) return state.SkipWithError(("versions: " + err.str()).c_str());
          versionsSeconds += seconds;
          state.SetIterationTime(seconds);
          versionsBytes = paper.Bytes().size();
        } else {
          test::ScriptedTerminal terminal;
          terminal.Type(keys);
          Console console(terminal, paper.printer());
          const Clock::time_point start = Clock::now();
          fastPrinting(console);
          fastSeconds += Seconds(start);
          if (!terminal.scriptDone()) return state.SkipWithError("keys were left unread");
          fastBytes = paper.Bytes().size();
        }
      }
      ++round;
    }
  } catch (const ProgramEnd& end) {
    return state.SkipWithError(("the program ended: " + std::to_string(end.exitCode) + " " + end.message).c_str());
  } catch (const std::exception& e) {
    return state.SkipWithError(e.what());
  }
  const auto iterations = static_cast<double>(state.iterations());
  if (iterations == 0 || fastSeconds <= 0) return;
  // A version prints the same questions as the fast-printing test, with
  // its heading; the 26 of them about 26 times its bytes, and the key.
  if (versionsBytes < fastBytes * kVersions) return state.SkipWithError("the versions were not printed whole");
  state.counters["per_version"] = versionsSeconds / kVersions / fastSeconds;
  state.counters["fast_us"] = fastSeconds * 1e6 / iterations;
  state.counters["printed_kB"] = static_cast<double>(versionsBytes) / 1e3;
}

void BM_TrueFalseVersions(benchmark::State& state) {
  Versions<TrueFalseReader>(state, BankKind::TrueFalse, TrueFalseFastPrinting);
}

void BM_MultipleChoiceVersions(benchmark::State& state) {
  Versions<MultipleChoiceReader>(state, BankKind::MultipleChoice, MultipleChoiceFastPrinting);
}

BENCHMARK(BM_TrueFalseVersions)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultipleChoiceVersions)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morva::bench
