/*
 * Moves questions between the two banks and an exchange format. RunExport reads each wanted bank
 * in order and passes every question to a QuestionWriter, between its Begin and End. RunImport
 * draws questions from a QuestionSource until it ends and gathers them in two batches, one for
 * each bank, which hand them to the BankAppender. Both write a line about what could not be
 * carried over and turn their counts into the exit code.
 */
#include "exchange/ExchangeCommands.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "exchange/QuestionSource.h"
#include "exchange/QuestionWriter.h"

namespace morva::exchange {
namespace {

std::string_view BankName(BankKind bank) { return bank == BankKind::TrueFalse ? "true/false" : "multiple-choice"; }

std::string Counted(long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

int RunExport(Format format, std::optional<BankKind> bank, std::ostream& out, BankReader& trueFalse,
              BankReader& multipleChoice, std::ostream& errors) {
  // Decided before a writer exists, so nothing reaches out. With both banks wanted the export goes
  // ahead, and the true/false questions are counted as left out.
  if (format == Format::Aiken && bank == BankKind::TrueFalse) {
    errors << "morva: Aiken holds multiple-choice questions only\n";
    return kCannotRun;
  }
  const std::unique_ptr<QuestionWriter> writer = MakeWriter(format, out);
  writer->Begin();
  long trueFalseLeftOut = 0;
  // Reaches 2 only when both banks were wanted and neither opened; with one bank asked for it is
  // at most 1.
  int missing = 0;
  for (BankKind kind : {BankKind::TrueFalse, BankKind::MultipleChoice}) {
    if (bank && *bank != kind) continue;
    BankReader& reader = kind == BankKind::TrueFalse ? trueFalse : multipleChoice;
    if (!reader.Open()) {
      ++missing;
      if (bank) errors << "morva: no " << BankName(kind) << " bank in this directory\n";
      continue;
    }
    Question question;
    // The code goes up for questions left out as well, so it stays the question's place in the
    // bank: when TF 2 is left out, the next is still TF 3.
    for (long code = 1; reader.Next(question); ++code) {
      const QuestionWriter::Result result = writer->Write(kind, code, question);
      const std::string name = (kind == BankKind::TrueFalse ? "TF " : "MC ") + std::to_string(code);
      if (!result.written && format == Format::Aiken && kind == BankKind::TrueFalse) {
        ++trueFalseLeftOut;
      } else if (!result.written) {
        errors << "morva: " << name << " left out: " << result.note << '\n';
      } else if (!result.note.empty()) {
        // The question was written, though with a change worth telling; this does not alter the
        // exit code.
        errors << "morva: " << name << ": " << result.note << '\n';
      }
    }
    reader.Close();
  }
  if (missing == 2) errors << "morva: no bank in this directory\n";
  writer->End();
  if (trueFalseLeftOut > 0) {
    errors << "morva: " << Counted(trueFalseLeftOut, "true/false question", "true/false questions")
           << " left out: Aiken holds multiple-choice questions only\n";
  }
  // Buffered bytes may fail only when they are really written, as on a full disk, so the stream is
  // flushed before it is tested.
  out.flush();
  if (!out) {
    errors << "morva: the export could not be written\n";
    return kCannotRun;
  }
  // A bank asked for that is not there is nothing to export.
  return (bank && missing > 0) || missing == 2 ? kCannotRun : kAllTaken;
}

int RunImport(Format format, const std::filesystem::path& file, bool dryRun, bool substitute, BankAppender& trueFalse,
              BankAppender& multipleChoice, std::ostream& report) {
  const std::string name = ShownName(file.string(), 200);
  std::error_code error;
  // Tested apart because opening a directory for reading can succeed on Linux and fail only at the
  // first read. With the error argument a failed test throws nothing and counts as no directory;
  // the open below then gives the reason.
  if (std::filesystem::is_directory(file, error)) {
    report << name << ": cannot be read (it is a directory)\n";
    return kCannotRun;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    report << name << ": cannot be read (" << std::strerror(errno) << ")\n";
    return kCannotRun;
  }
  return RunImport(format, in, name, dryRun, substitute, trueFalse, multipleChoice, report);
}

namespace {

// Questions handed to a bank a batch at a time: each batch is one guarded
// commit (one lock, one journal, one wait for the disk), so that a large
// import is as safe as typing without costing a disk wait per question.
class Batch {
 public:
  static constexpr std::size_t kQuestions = 10000;
  static constexpr std::size_t kBytes = 4 << 20;

  explicit Batch(BankAppender& bank) : bank_(bank) {}
  // The sizes are tested after the question is added, so a batch can pass kBytes by its last
  // question. Only the text and the choices are counted.
  void Add(const Question& question) {
    bytes_ += question.text.size();
    for (const std::string& choice : question.choices) bytes_ += choice.size();
    questions_.push_back(question);
    if (questions_.size() >= kQuestions || bytes_ >= kBytes) Flush();
  }
  // Whoever fills a batch must call this at the end, since nothing else hands over a part-filled
  // one. An empty batch leaves its bank alone.
  void Flush() {
    if (!questions_.empty()) bank_.Append(questions_);
    questions_.clear();
    bytes_ = 0;
  }

 private:
  BankAppender& bank_;
  std::vector<Question> questions_;
  std::size_t bytes_ = 0;
};

}  // namespace

int RunImport(Format format, std::istream& in, std::string_view fileName, bool dryRun, bool substitute,
              BankAppender& trueFalse, BankAppender& multipleChoice, std::ostream& report) {
  const std::unique_ptr<QuestionSource> source = OpenSource(format, in, substitute);
  // Index 0 is the true/false bank and 1 the multiple-choice bank, here and in taken.
  Batch batches[2] = {Batch(trueFalse), Batch(multipleChoice)};
  long taken[2] = {0, 0};
  long skipped = 0;
  long refused = 0;  // skipped for a character
  ImportedQuestion question;
  while (source->Next(question)) {
    const std::string named = question.name.empty() ? "" : " \"" + question.name + "\"";
    if (!question.taken) {
      ++skipped;
      // Counted within skipped as well; this number only serves the hint about --substitute.
      refused += question.refusedCharacter ? 1 : 0;
      report << fileName << ':' << question.line << ": skipped" << named << ": " << question.skipReason << '\n';
      continue;
    }
    // A dry run leaves out this step alone, so its counts and messages come from the same reading
    // as a real import.
    if (!dryRun) batches[question.bank == BankKind::TrueFalse ? 0 : 1].Add(question.question);
    ++taken[question.bank == BankKind::TrueFalse ? 0 : 1];
    if (question.notes.empty()) continue;
    report << fileName << ':' << question.line << ": taken" << named << ": ";
    for (std::size_t i = 0; i < question.notes.size(); ++i) report << (i > 0 ? "; " : "") << question.notes[i];
    report << '\n';
  }
  // Comes before the error is looked at: questions read ahead of a read error are still stored.
  for (Batch& batch : batches) batch.Flush();
  const std::string error = source->Error();
  const bool nothingRead = taken[0] + taken[1] + skipped == 0;
  if (!error.empty()) report << fileName << ": " << error << '\n';
  // With nothing taken or skipped there is nothing to sum up. After a later error the summary is
  // still written, and the exit code is kCannotRun all the same.
  if (!error.empty() && nothingRead) return kCannotRun;
  // One true/false question taken and two skipped read: "1 question taken into the true/false
  // bank, 0 into the multiple-choice bank, 2 skipped", and the result is kSomeSkipped.
  report << fileName << ": " << (dryRun ? "dry run, nothing written: " : "")
         << Counted(taken[0], "question", "questions") << (dryRun ? " would be" : "")
         << " taken into the true/false bank, " << taken[1] << " into the multiple-choice bank, " << skipped
         << " skipped\n";
  if (refused > 0 && !substitute) {
    report << fileName << ": --substitute takes the " << Counted(refused, "question", "questions")
           << " skipped for characters the banks cannot hold, with ? in place of each\n";
  }
  if (!error.empty()) return kCannotRun;
  return skipped > 0 ? kSomeSkipped : kAllTaken;
}

}  // namespace morva::exchange
