#include "app/Commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Program.h"
#include "bank/MultipleChoiceBank.h"
#include "bank/TrueFalseBank.h"
#include "console/Console.h"
#include "console/ProgramEnd.h"
#include "console/printer/PrinterChannel.h"
#include "exchange/ExchangeCommands.h"

namespace morva {
namespace {

// The fatal I/O error of a command: said on standard error, as the menus
// say it on the screen, with its number as the exit code.
template <class F>
int Guarded(F&& run) {
  try {
    return run();
  } catch (const ProgramEnd& end) {
    if (!end.message.empty()) std::fprintf(stderr, "morva: %s\n", end.message.c_str());
    return end.exitCode;
  }
}

// A bank that an import may be the first to write: made empty when there
// is none yet, as the question entry makes it, just before its first
// questions are added.
template <class Bank, class Appender>
class MadeWhenMissing final : public BankAppender {
 public:
  using BankAppender::Append;
  void Append(std::span<const Question> questions) override {
    if (!checked_) {
      Bank bank;
      if (!bank.OpenForAppend()) bank.Erase();
      checked_ = true;
    }
    appender_.Append(questions);
  }

 private:
  Appender appender_;
  bool checked_ = false;
};

// The export file is written beside its name and put under it when whole,
// so that an export cut short never leaves half a file in place of the last.
class ExportFile {
 public:
  explicit ExportFile(const std::string& name) : name_(name), temporary_(TemporaryBeside(name)) {}
  ~ExportFile() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }
  bool open() const { return fd_ >= 0; }
  std::ostream& stream() { return out_; }
  bool Finish() {
    out_.flush();
    out_.close();
    if (!out_ || ::rename(temporary_.c_str(), name_.c_str()) != 0) return false;
    temporary_.clear();
    return true;
  }

 private:
  std::string TemporaryBeside(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    std::string pattern = (slash == std::string::npos ? std::string() : name.substr(0, slash + 1)) + ".morva-export-XXXXXX";
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) return {};
    // As a file made the usual way: the temporary one is private.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    ::close(fd_);
    out_.open(pattern, std::ios::binary | std::ios::trunc);
    return pattern;
  }

  std::string name_;
  int fd_ = -1;
  std::ofstream out_;
  std::string temporary_;
};

// The printout of the versions, line by line, to the printer channel; a
// line that starts a new sheet starts with a form feed.
class PrinterSink final : public LineSink {
 public:
  explicit PrinterSink(PrinterChannel& channel) : channel_(channel) {}
  void Line(std::string_view bytes) override {
    if (!bytes.empty() && bytes.front() == kFormFeed) {
      channel_.NewSheet();
      bytes.remove_prefix(1);
    }
    channel_.Print(bytes);
  }

 private:
  PrinterChannel& channel_;
};

}  // namespace

int RunExportCommand(const ExportArguments& arguments) {
  return Guarded([&] {
    TrueFalseReader trueFalse;
    MultipleChoiceReader multipleChoice;
    if (arguments.output.empty()) {
      return exchange::RunExport(arguments.format, arguments.bank, std::cout, trueFalse, multipleChoice, std::cerr);
    }
    ExportFile file(arguments.output);
    if (!file.open()) {
      std::fprintf(stderr, "morva: %s cannot be written\n", arguments.output.c_str());
      return exchange::kCannotRun;
    }
    const int result =
        exchange::RunExport(arguments.format, arguments.bank, file.stream(), trueFalse, multipleChoice, std::cerr);
    if (result != exchange::kCannotRun && !file.Finish()) {
      std::fprintf(stderr, "morva: %s cannot be written\n", arguments.output.c_str());
      return exchange::kCannotRun;
    }
    return result;
  });
}

int RunImportCommand(const ImportArguments& arguments) {
  return Guarded([&] {
    MadeWhenMissing<TrueFalseBank, TrueFalseAppender> trueFalse;
    MadeWhenMissing<MultipleChoiceBank, MultipleChoiceAppender> multipleChoice;
    return exchange::RunImport(arguments.format, arguments.file, arguments.dryRun, arguments.substitute, trueFalse,
                               multipleChoice, std::cerr);
  });
}

int RunVersionsCommand(const VersionsOptions& options) {
  if (!PrinterSettingsAreSound()) return 2;
  return Guarded([&] {
    std::unique_ptr<Printer> printer;
    const PrinterOpening opening = OpenPrinterChannel(printer);
    if (opening.error != 0) {
      std::fprintf(stderr, "morva: Runtime error %03d at OpenPrinterChannel.\n", opening.error);
      ExplainPrinterFailure(opening);
      return opening.error;
    }
    PrinterChannel channel(*printer, opening.charset);
    PrinterSink sink(channel);
    std::unique_ptr<BankReader> bank;
    if (options.bank == BankKind::TrueFalse) {
      bank = std::make_unique<TrueFalseReader>();
    } else {
      bank = std::make_unique<MultipleChoiceReader>();
    }
    const int result = RunVersions(options, *bank, sink, std::cerr);
    printer->Finish(PrinterTimeoutSeconds(std::getenv("MORVA_PRINTER_TIMEOUT")) * 1000);
    return result;
  });
}

int RunPdfCommand(const pdf::PdfOptions& options) { return pdf::RunPdf(options, stdin, std::cerr); }

}  // namespace morva
