#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "text/Cp437.h"
#include "pdf/PdfCommand.h"
#include "support/ScriptedConsole.h"

namespace morva::pdf {
namespace {

namespace fs = std::filesystem;

// The output of a command, or "" when it fails.
std::string Capture(const std::string& command) {
  std::string out;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  return ::pclose(pipe) == 0 ? out : "";
}

// What copying the text out of a PDF gives: its pages, each as lines with
// no trailing blanks and no empty lines (the layout's blank rows are
// pdftotext's guess), the last line, the foot, without its leading blanks
// (where pdftotext puts a line shorter than the rest is a guess as well).
std::vector<std::vector<std::string>> PdfPagesText(const std::string& pdf) {
  const std::string text = Capture("pdftotext -layout -enc UTF-8 '" + pdf + "' -");
  std::vector<std::vector<std::string>> pages;
  std::istringstream pageStream(text);
  std::string page;
  while (std::getline(pageStream, page, '\f')) {
    std::vector<std::string> lines;
    std::istringstream lineStream(page);
    std::string line;
    while (std::getline(lineStream, line)) {
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) lines.push_back(line);
    }
    if (!lines.empty()) lines.back().erase(0, lines.back().find_first_not_of(' '));
    pages.push_back(lines);
  }
  if (!pages.empty() && pages.back().empty()) pages.pop_back();  // after the last form feed
  return pages;
}

std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

class PdfCommandTest : public test::ConsoleTest {
 protected:
  int Run(PdfOptions options, std::string_view standardInput = "") {
    std::FILE* in = ::fmemopen(const_cast<char*>(standardInput.data()), standardInput.size(), "rb");
    if (standardInput.empty()) in = std::fopen("/dev/null", "rb");
    std::ostringstream err;
    const int code = RunPdf(options, in, err);
    std::fclose(in);
    err_ = err.str();
    return code;
  }

  static PdfOptions To(const std::string& output, const std::string& input = "") {
    PdfOptions options;
    options.output = output;
    options.input = input;
    options.paperConfig = "no-papersize";  // the machine's own setting plays no part
    return options;
  }

  std::string err_;
};

// One question as printed: its spacer line, its text and four choices.
std::string Question(int n) {
  std::string q = "  \r\n" + std::to_string(n) + ", Question " + std::to_string(n) + "\r\n";
  for (char c : std::string("abc")) q += std::string("   ") + c + ") choice " + c + "\r\n";
  return q;
}

TEST_F(PdfCommandTest, TextComesBackOutOfThePdfOnItsPages) {
  // Page 1: both encodings, every CP437 glyph (wrapped over four rows).
  std::string glyphBytes;
  for (int b = 1; b < 256; ++b) {
    if (b != '\n' && b != '\f' && b != '\r') glyphBytes.push_back(static_cast<char>(b));
  }
  std::string input = "MORVA TEST\r\nCP437: Gr\x94\xe1" "e caf\x82 \xda\xc4\xbf \xc0\xc4\xd9\r\n" + glyphBytes +
                      "\r\nUTF-8: Gr\xc3\xb6\xc3\x9f" "e caf\xc3\xa9 \xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90\r\n";
  // Page 2, after a form feed: a question takes five of the page's 62 rows,
  // so the thirteenth goes whole to page 3.
  input += "\f";
  for (int n = 1; n <= 13; ++n) input += Question(n);
  WriteFile("in.txt", input);

  ASSERT_EQ(Run(To("out.pdf", "in.txt")), 0) << err_;
  const auto pages = PdfPagesText("out.pdf");
  ASSERT_EQ(pages.size(), 3u);

  const std::string glyphs = cp437::ToUtf8(glyphBytes);
  std::vector<std::string> first = {"MORVA TEST", "CP437: Größe café ┌─┐ └─┘"};
  // Glyph rows are 80 columns wide: cut the UTF-8 at glyph boundaries.
  std::size_t pos = 0;
  for (int row = 0; row < 4; ++row) {
    std::size_t end = pos;
    for (int col = 0; col < 80 && end < glyphs.size(); ++col) {
      do ++end;
      while (end < glyphs.size() && (static_cast<unsigned char>(glyphs[end]) & 0xC0) == 0x80);
    }
    std::string rowText = glyphs.substr(pos, end - pos);
    if (row == 3) rowText.erase(rowText.size() - 2);  // the last glyph, a no-break space, is a trailing blank
    first.push_back(rowText);
    pos = end;
  }
  first.push_back("UTF-8: Größe café ┌─┐");
  first.push_back("- 1 -");
  EXPECT_EQ(pages[0], first);

  EXPECT_EQ(pages[1].front(), "1, Question 1");
  EXPECT_EQ(pages[1][pages[1].size() - 2], "   c) choice c") << "question 12 ends page 2";
  EXPECT_EQ(pages[1][pages[1].size() - 5], "12, Question 12");
  EXPECT_EQ(pages[1].back(), "- 2 -");
  EXPECT_EQ(pages[2], (std::vector<std::string>{"13, Question 13", "   a) choice a", "   b) choice b", "   c) choice c",
                                                "- 3 -"}));
  EXPECT_EQ(Entries(directory_), (std::set<std::string>{"in.txt", "out.pdf"})) << "no temporary file is left";
}

// pdfinfo's page size and count, e.g. "612 x 792 pts (letter)" and "2".
std::pair<std::string, std::string> SizeAndPages(const std::string& pdf) {
  const std::string info = Capture("pdfinfo '" + pdf + "'");
  const auto field = [&](const std::string& name) {
    const auto at = info.find(name + ":");
    if (at == std::string::npos) return std::string();
    const auto start = info.find_first_not_of(' ', at + name.size() + 1);
    return info.substr(start, info.find('\n', start) - start);
  };
  return {field("Page size"), field("Pages")};
}

TEST_F(PdfCommandTest, PaperFromTheOptionElseTheSystemSetting) {
  WriteFile("papersize", "# the system's paper\nletter\n");
  std::string lines;
  for (int i = 1; i <= 56; ++i) lines += "line " + std::to_string(i) + "\r\n";
  WriteFile("in.txt", lines);

  PdfOptions system = To("letter.pdf", "in.txt");
  system.paperConfig = "papersize";
  ASSERT_EQ(Run(system), 0) << err_;
  // 55 rows on Letter, 62 on A4.
  EXPECT_EQ(SizeAndPages("letter.pdf"), std::make_pair(std::string("612 x 792 pts (letter)"), std::string("2")));

  PdfOptions option = system;
  option.output = "a4.pdf";
  option.paper = Paper::A4;
  ASSERT_EQ(Run(option), 0) << err_;
  EXPECT_EQ(SizeAndPages("a4.pdf"), std::make_pair(std::string("595.276 x 841.89 pts (A4)"), std::string("1")));
}

TEST_F(PdfCommandTest, SystemPaperNamesTheSheetToPrintOn) {
  const std::pair<std::string, Paper> cases[] = {
      {"a4\n", Paper::A4},      {"letter\n", Paper::Letter},      {"# comment\n\n  Letter \n", Paper::Letter},
      {"legal\n", Paper::Letter}, {"a5\n", Paper::A4},            {"", Paper::A4},
  };
  for (const auto& [contents, paper] : cases) {
    WriteFile("papersize", contents);
    EXPECT_EQ(SystemPaper("papersize"), paper) << contents;
  }
  EXPECT_EQ(SystemPaper("missing"), Paper::A4);
  EXPECT_EQ(ParsePaperName("LETTER"), Paper::Letter);
  EXPECT_EQ(ParsePaperName("a5"), std::nullopt);
}

struct FailureCase {
  const char* name;
  PdfOptions options;
  std::string message;
};

TEST_F(PdfCommandTest, FailuresSayWhyAndLeaveEveryFileAsItWas) {
  WriteFile("in.txt", "text\r\n");
  WriteFile("out.pdf", "an earlier PDF");
  fs::create_directory("folder");
  const auto options = [&](const std::string& output, const std::string& input, const std::string& font = "") {
    PdfOptions o = To(output, input);
    if (!font.empty()) o.fontPath = font;
    return o;
  };
  const FailureCase cases[] = {
      {"missing input", options("out.pdf", "missing.txt"), "cannot read missing.txt: No such file or directory"},
      {"input is a folder", options("out.pdf", "folder"), "cannot read folder: Is a directory"},
      {"output folder missing", options("none/out.pdf", "in.txt"), "cannot write none/out.pdf: No such file or directory"},
      {"output is a folder", options("folder", "in.txt"), "cannot write folder: it is a directory"},
      {"font missing", options("out.pdf", "in.txt", "/nowhere/Mono.ttf"),
       "the font /nowhere/Mono.ttf is missing (No such file or directory); it comes with the Debian package "
       "fonts-dejavu-core"},
      {"font unreadable", options("out.pdf", "in.txt", "in.txt"), "the font in.txt could not be read"},
  };
  const std::set<std::string> before = Entries(directory_);
  for (const FailureCase& c : cases) {
    EXPECT_EQ(Run(c.options), 1) << c.name;
    EXPECT_EQ(err_.substr(0, 11 + c.message.size()), "morva pdf: " + c.message) << c.name;
    EXPECT_EQ(err_.back(), '\n') << c.name;
    EXPECT_EQ(Entries(directory_), before) << c.name;
    EXPECT_EQ(ReadFile("out.pdf"), "an earlier PDF") << c.name;
  }
}

TEST_F(PdfCommandTest, NothingToPrintLeavesAnEarlierPdf) {
  WriteFile("out.pdf", "an earlier PDF");
  EXPECT_EQ(Run(To("out.pdf")), 0);
  EXPECT_EQ(err_, "morva pdf: nothing to print; out.pdf is left as it was\n");
  EXPECT_EQ(ReadFile("out.pdf"), "an earlier PDF");
  EXPECT_EQ(Entries(directory_), (std::set<std::string>{"out.pdf"}));
}

// The name of the temporary file beside out.pdf, once it is there.
std::string AwaitTemporary(const fs::path& dir) {
  for (int i = 0; i < 500; ++i) {
    for (const std::string& name : Entries(dir)) {
      if (name.starts_with(".out.pdf.")) return name;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "";
}

// Questions enough to fill more than a block of input.
std::string ManyQuestions(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += Question(n);
  return text;
}

// As a printer command: the PDF is made from standard input while the
// program prints, and stands under its name only when the input has ended.
TEST_F(PdfCommandTest, AsAPrinterThePdfAppearsWhenTheInputEnds) {
  WriteFile("out.pdf", "an earlier PDF");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::FILE* readEnd = ::fdopen(fds[0], "rb");
  int code = -1;
  std::ostringstream err;
  std::thread command([&] { code = RunPdf(To("out.pdf"), readEnd, err); });

  const std::string first = ManyQuestions(2000);
  const std::string last = "  \r\nthe last question\r\n";
  ASSERT_EQ(::write(fds[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
  const std::string temporary = AwaitTemporary(directory_);
  EXPECT_NE(temporary, "") << "the PDF is written beside its name";
  EXPECT_EQ(ReadFile("out.pdf"), "an earlier PDF") << "while the input goes on";
  ASSERT_EQ(::write(fds[1], last.data(), last.size()), static_cast<ssize_t>(last.size()));
  ::close(fds[1]);
  command.join();
  std::fclose(readEnd);

  EXPECT_EQ(code, 0) << err.str();
  EXPECT_EQ(Entries(directory_), (std::set<std::string>{"out.pdf"}));
  const auto pages = PdfPagesText("out.pdf");
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.front().front(), "1, Question 1");
  ASSERT_GE(pages.back().size(), 2u);
  EXPECT_EQ(pages.back().end()[-2], "the last question");
  EXPECT_EQ(pages.back().back(), "- " + std::to_string(pages.size()) + " -");
}

// The command in a child process of its own, reading from a pipe the test
// holds; the child's standard error goes to err.txt.
pid_t StartChild(const std::function<void()>& setUp, int& writeEnd) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[1]);
    setUp();
    std::ostringstream err;
    const int code = RunPdf([] {
      PdfOptions o;
      o.output = "out.pdf";
      o.paperConfig = "no-papersize";
      return o;
    }(), ::fdopen(fds[0], "rb"), err);
    std::FILE* log = std::fopen("err.txt", "wb");
    std::fputs(err.str().c_str(), log);
    std::fclose(log);
    ::_exit(code);
  }
  ::close(fds[0]);
  writeEnd = fds[1];
  return pid;
}

TEST_F(PdfCommandTest, AWriteThatFailsLeavesNoHalfPdf) {
  WriteFile("out.pdf", "an earlier PDF");
  int writeEnd = -1;
  const pid_t pid = StartChild(
      [] {
        // A file-size limit stands for a full disk.
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {20000, 20000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      },
      writeEnd);
  ASSERT_GT(pid, 0);
  // The command stops reading when it fails: the rest of the input is refused.
  const std::string input = ManyQuestions(20000);
  const auto previous = ::signal(SIGPIPE, SIG_IGN);
  for (std::string_view rest = input; !rest.empty();) {
    const ssize_t n = ::write(writeEnd, rest.data(), rest.size());
    if (n <= 0) break;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  ::signal(SIGPIPE, previous);
  ::close(writeEnd);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(ReadFile("err.txt"), "morva pdf: cannot write out.pdf: File too large\n");
  EXPECT_EQ(ReadFile("out.pdf"), "an earlier PDF");
  EXPECT_EQ(Entries(directory_), (std::set<std::string>{"err.txt", "out.pdf"}));
}

TEST_F(PdfCommandTest, StoppedBySignalItTakesItsTemporaryFileAlong) {
  int writeEnd = -1;
  const pid_t pid = StartChild([] {}, writeEnd);
  ASSERT_GT(pid, 0);
  const std::string input = ManyQuestions(2000);
  EXPECT_EQ(::write(writeEnd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  EXPECT_NE(AwaitTemporary(directory_), "");
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ::close(writeEnd);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(Entries(directory_), std::set<std::string>{});
}

}  // namespace
}  // namespace morva::pdf
