#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/printer/Printer.h"

namespace morva::bench {

// The bank sizes the figures are taken at.
constexpr int kSizes[] = {1000, 100000, 1000000};

// The directory that holds one bank size: tfquest.dat and the four
// multiple-choice files of that many questions each. Generated on first use
// (under $MORVA_BENCH_DIR, or the build tree) and reused afterwards.
std::filesystem::path BankDirectory(int questions);

// Where the benchmarks' printer output and scratch files go.
std::filesystem::path ScratchDirectory();

// A prefix of a file: what a reader must cross.
struct Crossing {
  std::string path;
  std::uint64_t bytes;
};

// The bytes a fetch of each code must cross, from the first line of each
// file it reads to the end of the code's record.
std::vector<std::vector<Crossing>> TrueFalseCrossings(const std::filesystem::path& dir,
                                                      const std::vector<int>& codes);
std::vector<std::vector<Crossing>> MultipleChoiceCrossings(const std::filesystem::path& dir,
                                                           const std::vector<int>& codes);

// Every file of a bank, whole.
std::vector<Crossing> WholeTrueFalseBank(const std::filesystem::path& dir);
std::vector<Crossing> WholeMultipleChoiceBank(const std::filesystem::path& dir);

std::uint64_t TotalBytes(const std::vector<Crossing>& files);

// The speed limit of a streaming reader: the file read from its start
// through a fixed 64 KB buffer, its line ends counted with memchr, up to
// `bytes`.
std::uint64_t CountLineEnds(const Crossing& file);

// What a user compares a fetch with: /usr/bin/wc -l run as a child process
// over the same bytes. Files crossed whole are named on its command line;
// prefixes reach its standard input through a pipe, spliced from the files.
class WcLines {
 public:
  explicit WcLines(std::vector<Crossing> files);
  std::uint64_t Run() const;  // the lines wc counted (its total)

 private:
  std::vector<Crossing> files_;
  bool piped_ = false;
};

// The hundred codes of the fast-printing figures. The codes a 16-bit number
// read can take stop at 32767: they are spread evenly up to there.
std::vector<int> FastPrintingCodes();

// The keys that make a fast-printing test of `codes`: the count, then every
// code on one keyboard line, then a key other than "P" at the answer key
// offer.
std::string FastPrintingKeys(const std::vector<int>& codes);

// The printer channel, a real file, opened as the program opens it.
class PrinterFile {
 public:
  PrinterFile();
  ~PrinterFile();
  PrinterFile(const PrinterFile&) = delete;
  PrinterFile& operator=(const PrinterFile&) = delete;

  Printer& printer() { return *printer_; }
  // The paper of the last run thrown away; the channel stays open.
  void Empty();
  std::string Bytes() const;

 private:
  std::string path_;
  std::unique_ptr<Printer> printer_;
};

}  // namespace morva::bench
