#include "app/Commands.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string_view>
#include <vector>

#include "app/Program.h"
#include "bank/MultipleChoiceBank.h"
#include "bank/TrueFalseBank.h"
#include "console/Console.h"
#include "console/ProgramEnd.h"
#include "console/files/ReplacingFile.h"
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

// The export file, put in place only when whole (a ReplacingFile), as a
// stream for the writers of the formats.
class ExportFile final : private std::streambuf {
 public:
  explicit ExportFile(const std::string& name)
      : file_(name, ReplacingFile::Cleanup::AlsoOnSignal), stream_(this), buffer_(1 << 16) {
    error_ = file_.Open();
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  bool open() const { return error_ == 0; }
  std::ostream& stream() { return stream_; }
  bool Finish() { return sync() == 0 && (error_ = file_.Commit()) == 0; }

 private:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    if (error_ == 0) error_ = file_.Write(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0 ? 0 : -1;
  }

  ReplacingFile file_;
  std::ostream stream_;
  std::vector<char> buffer_;
  int error_ = 0;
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
