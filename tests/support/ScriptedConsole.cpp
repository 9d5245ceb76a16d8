/*
 * Gives each test a console and a temporary directory of its own, and turns the way a function
 * stops into a value. The constructor enters the directory and the destructor leaves and deletes
 * it, so relative file names used by the program and by the file helpers meet there. The console
 * outlives Run, which lets the screen getters examine what a stopped function left.
 */
#include "support/ScriptedConsole.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "text/Cp437.h"

namespace morva::test {

ConsoleTest::ConsoleTest() {
  previousDirectory_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "morva-test-XXXXXX").string();
  // mkdtemp writes the unique name over the X characters, so it needs a buffer it may change.
  directory_ = ::mkdtemp(pattern.data());
  std::filesystem::current_path(directory_);
}

ConsoleTest::~ConsoleTest() {
  // Leaves the directory before deleting it.
  std::filesystem::current_path(previousDirectory_);
  std::error_code ignored;
  // A test may have taken rights away; the directory gets them back first, because it cannot be
  // listed without them.
  std::filesystem::permissions(directory_, std::filesystem::perms::owner_all, ignored);
  for (auto& entry : std::filesystem::recursive_directory_iterator(directory_, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
  }
  std::filesystem::remove_all(directory_, ignored);
}

void ConsoleTest::StartAsFromABankMenu() {
  console_.SetBackground(LightGrey);
  console_.SetTextColour(Cyan);
  console_.MoveTo(1, 3);
}

RunResult ConsoleTest::Run(const std::function<void(Console&)>& body) {
  RunResult result;
  try {
    body(console_);
  } catch (const ScriptExhausted&) {
    result.kind = RunResult::WaitingForKey;
  } catch (const ProgramEnd& end) {
    result.kind = RunResult::Ended;
    result.exitCode = end.exitCode;
    result.message = end.message;
    // Puts the closing message on the screen too, so tests can check it there.
    if (!end.message.empty()) console_.WriteLastLine(end.message);
  }
  return result;
}

std::string ConsoleTest::Row(int row) const { return console_.screen().RowText(row); }
std::string ConsoleTest::RowBytes(int row) const { return console_.screen().RowBytes(row); }
int ConsoleTest::TextColourAt(int column, int row) const { return console_.screen().at(column, row).fg; }
int ConsoleTest::BackgroundAt(int column, int row) const { return console_.screen().at(column, row).bg; }

std::string ConsoleTest::ScreenDump() const {
  std::ostringstream out;
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    out << (row < 10 ? " " : "") << row << "|" << Row(row) << "|\n";
  }
  out << "cursor " << console_.screen().column() << "," << console_.screen().row() << "\n";
  return out.str();
}

// A file that cannot be opened reads as empty; FileExists tells the two apart.
std::string ConsoleTest::ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void ConsoleTest::WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool ConsoleTest::FileExists(const std::string& name) { return std::filesystem::exists(name); }

std::string Padded(std::string_view text) {
  std::string out(text);
  // Pads by glyphs, not bytes: the text may hold box-drawing characters.
  std::size_t glyphs = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the three bytes of "╔"
  // count once.
  for (unsigned char c : out) glyphs += (c & 0xC0) != 0x80;
  if (glyphs < 80) out.append(80 - glyphs, ' ');
  return out;
}

std::string Glyphs(const char* glyph, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += glyph;
  return s;
}

}  // namespace morva::test
