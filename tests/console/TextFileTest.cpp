/*
 * Puts raw bytes into files, runs TextFile over them and compares the lines, error numbers and
 * bytes that come back. Lines end at CR LF, a lone CR or a lone LF, and a Ctrl-Z ends the file.
 * Calls give 0 or an error number: here 2 for a missing path, 5 for a refused one and 106 for text
 * that is not a number. ReadSize changes how the same bytes are cut into reads, which must not
 * change the lines.
 */
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "console/files/TextFile.h"
#include "support/ReadSize.h"
#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

class TextFileTest : public ConsoleTest {
 protected:
  // Every line of a file as the readers see it.
  std::vector<std::string> Lines(const std::string& name) {
    // AtEnd is asked before each line, because ReadLine at the end also gives 0 with an empty text
    // and so could not end the loop.
    TextFile file(name, FileRole::Bank);
    EXPECT_EQ(file.OpenForRead(), 0);
    std::vector<std::string> lines;
    for (;;) {
      const Io<bool> atEnd = file.AtEnd();
      EXPECT_EQ(atEnd.error, 0);
      if (atEnd.value) break;
      std::string line;
      EXPECT_EQ(file.ReadLine(line), 0);
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(TextFileTest, WritesCrLfAndCreatingEmpties) {
  WriteFile("f.dat", "old contents");
  TextFile file("f.dat", FileRole::Bank);
  ASSERT_EQ(file.Create(), 0);
  ASSERT_EQ(file.WriteLine("one"), 0);
  // Write adds no line end, so "tw" and the "o" after it make one line.
  ASSERT_EQ(file.Write("tw"), 0);
  ASSERT_EQ(file.WriteLine("o"), 0);
  EXPECT_EQ(ReadFile("f.dat"), "") << "nothing is written before a flush or close";
  ASSERT_EQ(file.Flush(), 0);
  EXPECT_EQ(ReadFile("f.dat"), "one\r\ntwo\r\n");
  ASSERT_EQ(file.Close(), 0);
}

// One file's raw bytes and the lines they must be read as; the name also becomes the test's name.
struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

class ReadLines : public TextFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadLines, EndLinesAndTheFileByTheTextRules) {
  WriteFile("f.dat", GetParam().bytes);
  // Small reads put a block boundary between every pair of bytes.
  for (std::size_t size : {0, 1, 2, 3}) {
    ReadSize reads(size);
    EXPECT_EQ(Lines("f.dat"), GetParam().lines) << GetParam().name << ", reads of " << size;
  }
}

// In "a\r\r\nb" the first CR ends "a" and the CR LF ends an empty line. The literals are split
// after \x1a where a hex digit follows, which would otherwise join the escape. The length 7 keeps
// the bytes after the NUL.
INSTANTIATE_TEST_SUITE_P(Files, ReadLines, ::testing::Values(
    ReadCase{"crlf", "a\r\nb\r\n", {"a", "b"}},
    ReadCase{"lone lf", "a\nb\n", {"a", "b"}},
    ReadCase{"lone cr", "a\rb\r", {"a", "b"}},
    ReadCase{"cr cr lf", "a\r\r\nb", {"a", "", "b"}},
    ReadCase{"last line without line end", "a\r\nb", {"a", "b"}},
    ReadCase{"empty file", "", {}},
    ReadCase{"ctrl-z ends the file", "a\r\nb\x1a" "c\r\njunk", {"a", "b"}},
    ReadCase{"ctrl-z at line start", "a\r\n\x1a" "b\r\n", {"a"}},
    ReadCase{"nul and high bytes kept", std::string("x\0y\xff\x7f\r\n", 7), {std::string("x\0y\xff\x7f", 5)}},
    ReadCase{"long line cut at 255", std::string(300, 'x') + "\r\nnext", {std::string(255, 'x'), "next"}}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "cr cr lf" becomes
      // "cr_cr_lf".
      std::string n = info.param.name;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(TextFileTest, MegabyteLineIsSkippedAcrossBuffers) {
  // One "a" and 254 of the "y" make the 255 characters kept; the rest of the line must be dropped,
  // not returned as further lines.
  WriteFile("f.dat", "a" + std::string(1 << 20, 'y') + "\r\nnext\r\n");
  EXPECT_EQ(Lines("f.dat"), (std::vector<std::string>{"a" + std::string(254, 'y'), "next"}));
}

// What a read gives: the error number, then the value read.
template <class T>
std::pair<int, T> Got(const Io<T>& io) {
  return {io.error, io.value};
}

TEST_F(TextFileTest, SkippedLinesEndByTheRulesWhereverTheReadsCutThem) {
  WriteFile("f.dat", "a\r\nb\nc\rd\r\r\ne");
  const std::vector<std::string> lines = {"a", "b", "c", "d", "", "e"};
  for (std::size_t size : {1, 2, 3, 4, 5, 0}) {
    ReadSize reads(size);
    // Goes to one more than the six lines, so that count 7 shows SkipLines giving 6, the lines
    // there were. "e" counts although no line end follows it.
    for (std::uint64_t count = 0; count <= lines.size() + 1; ++count) {
      const std::string context = "reads of " + std::to_string(size) + ", " + std::to_string(count) + " skipped";
      TextFile file("f.dat", FileRole::Bank);
      ASSERT_EQ(file.OpenForRead(), 0);
      const Io<std::uint64_t> skipped = file.SkipLines(count);
      ASSERT_EQ(skipped.error, 0);
      EXPECT_EQ(skipped.value, std::min<std::uint64_t>(count, lines.size())) << context;
      const Io<bool> atEnd = file.AtEnd();
      EXPECT_EQ(atEnd.value, count >= lines.size()) << context;
      if (count < lines.size()) {
        std::string line;
        ASSERT_EQ(file.ReadLine(line), 0);
        EXPECT_EQ(line, lines[count]) << context;
      }
    }
  }
}

TEST_F(TextFileTest, ACrLfAcrossTwoOfTheProgramsOwnReadsIsOneLineEnd) {
  // The CR ends the first read, its LF starts the second; the lines before
  // are long enough for the wide steps to run up to the CR.
  std::string first;
  while (first.size() < 256 * 1024 - 200) first += std::string(90, 'x') + "\r\n";
  // Padding to 262143 bytes makes the CR that follows the last byte of the first 256 KiB, and its
  // LF the first byte after them.
  first.resize(256 * 1024 - 1, 'y');
  const std::uint64_t before = static_cast<std::uint64_t>(std::count(first.begin(), first.end(), '\r'));
  WriteFile("f.dat", first + "\r\nnext\r\n");
  TextFile file("f.dat", FileRole::Bank);
  ASSERT_EQ(file.OpenForRead(), 0);
  // The extra one is the line of "y" padding. Were the LF taken as a line end of its own, the
  // ReadLine below would give an empty line instead of "next".
  EXPECT_EQ(Got(file.SkipLines(before + 1)), std::make_pair(0, before + 1));
  std::string line;
  ASSERT_EQ(file.ReadLine(line), 0);
  EXPECT_EQ(line, "next");
  ASSERT_EQ(file.Rewind(), 0);
  // Five more are asked for but only two are there: the padding line and "next".
  EXPECT_EQ(Got(file.SkipLines(before + 5)), std::make_pair(0, before + 2));
}

TEST_F(TextFileTest, ReadCharGivesCtrlZAtTheEndAndABlankAtALineEnd) {
  WriteFile("f.dat", "T\r\n");
  TextFile file("f.dat", FileRole::Bank);
  ASSERT_EQ(file.OpenForRead(), 0);
  EXPECT_EQ(Got(file.ReadChar()), std::make_pair(0, std::uint8_t{'T'}));
  EXPECT_EQ(Got(file.ReadChar()), std::make_pair(0, std::uint8_t{' '}));
  // Starts as "x" so that a ReadLine leaving it untouched would show.
  std::string rest = "x";
  ASSERT_EQ(file.ReadLine(rest), 0);
  EXPECT_EQ(rest, "");
  EXPECT_EQ(Got(file.ReadChar()), std::make_pair(0, std::uint8_t{26}));
  ASSERT_EQ(file.ReadLine(rest), 0);
  EXPECT_EQ(rest, "");
}

// The number is found past a blank line and a leading blank, and reading stops right after its
// digits: the blank between "4" and "b" is still there for ReadChar.
TEST_F(TextFileTest, ReadIntegerSkipsBlanksAndLineEnds) {
  WriteFile("f.dat", "  \r\n 4 b\r\nx3 \r\n");
  TextFile file("f.dat", FileRole::Bank);
  ASSERT_EQ(file.OpenForRead(), 0);
  EXPECT_EQ(Got(file.ReadInteger()), std::make_pair(0, std::int16_t{4}));
  EXPECT_EQ(Got(file.ReadChar()), std::make_pair(0, std::uint8_t{' '}));
  ASSERT_EQ(file.SkipLine(), 0);
  // The line is now "x3 ": a letter where the number should start gives 106 and the value 0.
  EXPECT_EQ(Got(file.ReadInteger()), std::make_pair(106, std::int16_t{0}));
  ASSERT_EQ(file.SkipLine(), 0);
  EXPECT_EQ(Got(file.ReadInteger()), std::make_pair(0, std::int16_t{0})) << "at the end of the file: 0, no error";
}

TEST_F(TextFileTest, OnlyRegularFilesOpen) {
  std::filesystem::create_directory("dir.dat");
  ASSERT_EQ(::mkfifo("fifo.dat", 0600), 0);
  for (const char* name : {"dir.dat", "fifo.dat"}) {
    TextFile file(name, FileRole::Bank);
    // An ordinary open of a FIFO for reading waits for a writer, and there is none here, so
    // getting 5 also shows that the call does not block.
    EXPECT_EQ(file.OpenForRead(), 5) << name;
    EXPECT_EQ(file.Create(), 5) << name;
  }
  TextFile missing("nothere.dat", FileRole::Bank);
  EXPECT_EQ(missing.OpenForRead(), 2);
  TextFile noDirectory("nothere/f.dat", FileRole::Bank);
  EXPECT_EQ(noDirectory.OpenForRead(), 2);
}

// Root reads every file: as root, the open is made by a child that has
// become nobody.
TEST_F(TextFileTest, UnreadableFileIsRefused) {
  WriteFile("f.dat", "T x\r\n");
  ASSERT_EQ(::chmod("f.dat", 0200), 0);
  // Lets the child into the folder after it has become nobody, so that the refusal comes from the
  // file's own mode.
  ASSERT_EQ(::chmod(".", 0777), 0);
  // The user is changed in a child because a process that has given up root cannot take it back
  // for the tests that follow.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Groups go first and the user last, since setuid takes away the right to change the others.
    // Exit code 125 tells a failed change from the 5 expected below.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(125);
    }
    // The error number comes back to the parent as the exit code, and _exit leaves out the exit
    // handlers copied from the parent.
    TextFile file("f.dat", FileRole::Bank);
    ::_exit(file.OpenForRead());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 5);
}

TEST_F(TextFileTest, SymbolicLinksAreFollowedOnlyForBanksAndOnlyWhenTheyAreTheUsers) {
  WriteFile("target.txt", "someone else's notes\r\n");
  ASSERT_EQ(::symlink("target.txt", "link.dat"), 0);
  ASSERT_EQ(::symlink("missing.txt", "dangling.dat"), 0);
  TextFile own("link.dat", FileRole::Own);
  EXPECT_EQ(own.Create(), 5) << "a scratch file is never opened through a link";
  TextFile dangling("dangling.dat", FileRole::Own);
  EXPECT_EQ(dangling.Create(), 5);
  EXPECT_FALSE(FileExists("missing.txt")) << "nor is the target of a dangling link created";
  EXPECT_EQ(ReadFile("target.txt"), "someone else's notes\r\n");
  EXPECT_EQ(Lines("link.dat"), std::vector<std::string>{"someone else's notes"}) << "a bank link of this user";

  // The same link made by another user is refused.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  // lchown changes the owner of the link itself; chown would follow it and change target.txt.
  ASSERT_EQ(::lchown("link.dat", 65534, 65534), 0);
  TextFile foreign("link.dat", FileRole::Bank);
  EXPECT_EQ(foreign.OpenForRead(), 5);
  EXPECT_EQ(foreign.Create(), 5);
  EXPECT_EQ(ReadFile("target.txt"), "someone else's notes\r\n");
}

TEST_F(TextFileTest, RewindReadsFromTheFirstLineAgain) {
  WriteFile("f.dat", "one\r\ntwo\r\n");
  TextFile file("f.dat", FileRole::Bank);
  ASSERT_EQ(file.OpenForRead(), 0);
  std::string line;
  ASSERT_EQ(file.ReadLine(line), 0);
  ASSERT_EQ(file.ReadLine(line), 0);
  // Both lines are used up, so "one" can only come from starting over.
  ASSERT_EQ(file.Rewind(), 0);
  ASSERT_EQ(file.ReadLine(line), 0);
  EXPECT_EQ(line, "one");
}

}  // namespace
}  // namespace morva::test
