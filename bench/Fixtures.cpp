/*
 * Makes the question banks the benchmarks read, and works out how many bytes of each bank file a
 * fetch has to cross. Banks come from a seeded generator, stay on disk between runs, and are made
 * again when their stamp does not match. The byte counts travel as Crossing values, a path and a
 * length from the file's start, which both line-counting references take: CountLineEnds inside
 * this process and WcLines through /usr/bin/wc. The rest builds the keys of a scripted test and a
 * scratch file for the printer.
 */
#include "Fixtures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string_view>

#ifndef MORVA_BENCH_FIXTURES
#error "MORVA_BENCH_FIXTURES names the default fixture directory"
#endif

namespace morva::bench {
namespace {

namespace fs = std::filesystem;

// Bump when the generated banks change, so that old fixtures are made again.
constexpr std::string_view kFixtureVersion = "morva bench fixtures 1";

// The index is the number of choices less 3, so questions with 4 choices keep theirs in
// mcchoice.002.
constexpr const char* kChoiceFiles[3] = {"mcchoice.001", "mcchoice.002", "mcchoice.003"};

// A small fixed generator, so that every machine gets the same banks.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    // The state moves by a fixed step and only a copy is mixed, so the sequence depends on the
    // seed alone.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Both ends are included: Between(3, 5) adds 0, 1 or 2 to 3. high must not be less than low, or
  // the modulus is no longer a valid span.
  int Between(int low, int high) { return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1)); }

 private:
  std::uint64_t state_;
};

// The order and number of these words shape every generated text, so a change here calls for a new
// kFixtureVersion.
constexpr std::string_view kWords[] = {
    "the",     "water",   "boils",   "at",       "degrees", "of",      "a",       "river",   "is",
    "which",   "planet",  "nearest", "sun",      "capital", "city",    "country", "largest", "animal",
    "ocean",   "how",     "many",    "sides",    "does",    "hexagon", "have",    "who",     "wrote",
    "first",   "modern",  "novel",   "in",       "language", "what",   "colour",  "when",    "light",
    "passes",  "through", "prism",   "number",   "prime",   "between", "and",     "cell",    "plants",
    "energy",  "from",    "gravity", "pulls",    "objects", "towards", "earth",   "history", "war",
    "ended",   "year",    "sound",   "travels",  "faster",  "air",     "than",    "metal",   "solid",
};

// Words to exactly `length` characters, ending in a letter or a stop.
std::string Text(Random& random, int length) {
  // length must be at least 1, since the last character is looked at after the cut.
  std::string text;
  while (static_cast<int>(text.size()) < length) {
    if (!text.empty()) text.push_back(' ');
    text += kWords[random.Next() % std::size(kWords)];
  }
  // The loop may overshoot, and the cut can land on a blank: "the water" cut to 4 leaves "the ",
  // which becomes "the.".
  text.resize(static_cast<std::size_t>(length));
  if (text.back() == ' ') text.back() = '.';
  return text;
}

// Buffered output to a file; any failure ends the benchmark run.
class Output {
 public:
  explicit Output(const fs::path& path) : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot create " + path.string());
  }
  void Line(std::string_view text) {
    buffer_.append(text);
    buffer_.append("\r\n");
    // Lines gather until about 1 MB is waiting, which keeps the number of writes small.
    if (buffer_.size() >= (1u << 20)) Drain();
  }
  // Must be called once the last line is in: no destructor drains the buffer, and a failed write
  // is only noticed here.
  void Close() {
    Drain();
    out_.close();
    if (!out_) throw std::runtime_error("cannot write " + path_.string());
  }

 private:
  void Drain() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }
  fs::path path_;
  std::ofstream out_;
  std::string buffer_;
};

void Generate(const fs::path& dir, int questions) {
  std::fprintf(stderr, "morva_bench: generating banks of %d questions in %s\n", questions, dir.c_str());
  // The same seeds at every size: a smaller bank is the start of a larger one.
  Random tf(1), mc(2);
  Output tfBank(dir / "tfquest.dat");
  Output mcBank(dir / "mcquest.dat");
  std::array<std::unique_ptr<Output>, 3> choices;
  for (int i = 0; i < 3; ++i) choices[static_cast<std::size_t>(i)] = std::make_unique<Output>(dir / kChoiceFiles[i]);
  std::string line;
  for (int q = 0; q < questions; ++q) {
    // The two banks draw from separate generators, so a change to one bank's draws leaves the
    // other as it was.
    line.assign(tf.Next() % 2 ? "T " : "F ");
    line += Text(tf, tf.Between(30, 120));
    tfBank.Line(line);

    // The order of the draws from mc is part of the bank's contents: count, answer, length and
    // text, then each choice. An extra draw anywhere shifts all that follows.
    const int count = mc.Between(3, 5);
    line.assign(1, static_cast<char>('0' + count));
    line += ' ';
    // The answer letter stays within the choices: a count of 4 gives a to d, and the line starts
    // like "4 c ".
    line += static_cast<char>('a' + mc.Between(0, count - 1));
    line += ' ';
    line += Text(mc, mc.Between(30, 120));
    mcBank.Line(line);
    // The choices go in question order with no mark between questions, so a question's place
    // follows from how many of the same count came before it. MultipleChoiceCrossings relies on
    // this.
    for (int c = 0; c < count; ++c) choices[static_cast<std::size_t>(count - 3)]->Line(Text(mc, mc.Between(3, 40)));
  }
  tfBank.Close();
  mcBank.Close();
  for (auto& file : choices) file->Close();
}

fs::path FixtureRoot() {
  const char* setting = std::getenv("MORVA_BENCH_DIR");
  // A variable that is set but empty counts as not set.
  return (setting != nullptr && *setting != '\0') ? fs::path(setting) : fs::path(MORVA_BENCH_FIXTURES);
}

// Holds both the version and the size, so a change of either makes the stamp in an old directory
// fail to match.
std::string Stamp(int questions) { return std::string(kFixtureVersion) + " " + std::to_string(questions) + "\n"; }

// Reads a file in large blocks, handing each block to `take`.
template <typename Take>
void Scan(const std::string& path, Take take) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  auto block = std::make_unique<char[]>(1 << 20);
  std::uint64_t offset = 0;
  for (;;) {
    ssize_t n = ::read(fd, block.get(), 1 << 20);
    if (n < 0) {
      ::close(fd);
      throw std::runtime_error("cannot read " + path);
    }
    if (n == 0) break;
    // The third argument is the file offset of the block's first byte. take has no way to stop the
    // scan, so the file is read to its end.
    take(block.get(), static_cast<std::size_t>(n), offset);
    offset += static_cast<std::uint64_t>(n);
  }
  ::close(fd);
}

// The offset just past the line end of line k of a file (0 for k = 0), for
// each k asked for.
std::vector<std::uint64_t> OffsetsAfterLines(const std::string& path, const std::vector<std::uint64_t>& lines) {
  // The requests are visited in rising line order through an index, so one pass over the file
  // serves them all while the results keep the caller's order. Duplicates are allowed.
  std::vector<std::size_t> order(lines.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lines[a] < lines[b]; });
  // A line past the end of the file keeps the offset 0.
  std::vector<std::uint64_t> offsets(lines.size(), 0);
  std::size_t next = 0;
  std::uint64_t seen = 0;
  while (next < order.size() && lines[order[next]] == 0) ++next;
  // For the lines {2, 0, 2} of a file holding "a\r\nbc\r\n", the second line feed is at offset 6,
  // so the result is {7, 0, 7}.
  Scan(path, [&](const char* block, std::size_t n, std::uint64_t base) {
    for (std::size_t i = 0; i < n && next < order.size(); ++i) {
      if (block[i] != '\n') continue;
      ++seen;
      while (next < order.size() && lines[order[next]] == seen) offsets[order[next++]] = base + i + 1;
    }
  });
  return offsets;
}

std::vector<std::uint64_t> AsLines(const std::vector<int>& codes) {
  return std::vector<std::uint64_t>(codes.begin(), codes.end());
}

std::uint64_t FileSize(const fs::path& path) { return static_cast<std::uint64_t>(fs::file_size(path)); }

// A pipe whose ends close with it.
struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int ends[2];
    // Close-on-exec keeps the spawned wc from inheriting these ends. A write end left open in wc
    // would keep it from ever seeing the end of its own input.
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    read = ends[0];
    write = ends[1];
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void CloseRead() {
    if (read >= 0) ::close(read);
    // The -1 makes a second close do nothing, so the destructor can follow an explicit close.
    read = -1;
  }
  void CloseWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
};

// The first `bytes` of a file into a pipe, without copying them through
// this process.
void SpliceInto(const Crossing& file, int pipe) {
  int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + file.path);
  loff_t offset = 0;
  std::uint64_t left = file.bytes;
  while (left > 0) {
    // One call may move less than was asked, hence the loop. The kernel advances offset itself.
    ssize_t n = ::splice(fd, &offset, pipe, nullptr, static_cast<std::size_t>(left), SPLICE_F_MORE);
    if (n < 0 && errno == EINTR) continue;
    // Zero here means the file ended before the wanted bytes were fed, which is an error like any
    // other, as the count would be short.
    if (n <= 0) {
      ::close(fd);
      throw std::runtime_error("cannot feed wc from " + file.path);
    }
    left -= static_cast<std::uint64_t>(n);
  }
  ::close(fd);
}

}  // namespace

WcLines::WcLines(std::vector<Crossing> files) : files_(std::move(files)) {
  // wc can open whole files by name, but it cannot stop partway through one. A single file crossed
  // in part therefore sends all of them through the pipe.
  for (const Crossing& file : files_) piped_ = piped_ || file.bytes != FileSize(file.path);
}

std::uint64_t WcLines::Run() const {
  static char wc[] = "/usr/bin/wc";
  static char lines[] = "-l";
  std::vector<char*> argv = {wc, lines};
  std::vector<std::string> paths;
  if (!piped_) {
    for (const Crossing& file : files_) paths.push_back(file.path);
    // The pointers are taken only after paths is complete, because growing the vector could move
    // the strings.
    for (std::string& path : paths) argv.push_back(path.data());
  }
  argv.push_back(nullptr);

  Pipe output;
  std::optional<Pipe> input;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (piped_) {
    input.emplace();
    ::fcntl(input->write, F_SETPIPE_SZ, 1 << 20);  // fewer turns between the two processes
    // The duplicate on descriptor 0 does not carry the close-on-exec flag, so it survives into wc
    // while the pipe's own descriptors do not.
    posix_spawn_file_actions_adddup2(&actions, input->read, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, output.write, 1);
  pid_t pid;
  const int spawned = ::posix_spawn(&pid, wc, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot run /usr/bin/wc");
  // This process must drop its write end, or the read loop below would never reach the end of the
  // output.
  output.CloseWrite();
  if (input) {
    input->CloseRead();
    // Feeding everything before reading cannot block on the output, since wc prints its count only
    // after its input ends.
    for (const Crossing& file : files_) SpliceInto(file, input->write);
    // Closing the last write end is what tells wc that the input is over.
    input->CloseWrite();
  }

  std::string text;
  char block[256];
  for (;;) {
    ssize_t n = ::read(output.read, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(block, static_cast<std::size_t>(n));
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("/usr/bin/wc failed");
  // Its last line holds the total (or the one count).
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // With output such as "12 a", "18 b", "30 total", the number is read from the last line.
  // strtoull skips the leading blanks and stops at the name.
  const std::size_t last = text.rfind('\n');
  return std::strtoull(text.c_str() + (last == std::string::npos ? 0 : last + 1), nullptr, 10);
}

fs::path BankDirectory(int questions) {
  const fs::path dir = FixtureRoot() / std::to_string(questions);
  const fs::path stamp = dir / "complete";
  {
    std::ifstream in(stamp);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text == Stamp(questions)) return dir;
  }
  fs::create_directories(dir);
  // The stamp goes first and is written again last, so a run interrupted while generating leaves
  // no stamp and the bank is made anew.
  fs::remove(stamp);
  Generate(dir, questions);
  std::ofstream(stamp) << Stamp(questions);
  return dir;
}

fs::path ScratchDirectory() {
  const fs::path dir = FixtureRoot() / "scratch";
  fs::create_directories(dir);
  return dir;
}

std::vector<std::vector<Crossing>> TrueFalseCrossings(const fs::path& dir, const std::vector<int>& codes) {
  const std::string bank = (dir / "tfquest.dat").string();
  std::vector<std::uint64_t> ends = OffsetsAfterLines(bank, AsLines(codes));
  std::vector<std::vector<Crossing>> crossings;
  // A fetch is taken to read from the start of the bank through the line of its question, so each
  // code gives one crossing that ends there.
  for (std::uint64_t end : ends) crossings.push_back({{bank, end}});
  return crossings;
}

std::vector<std::vector<Crossing>> MultipleChoiceCrossings(const fs::path& dir, const std::vector<int>& codes) {
  const std::string bank = (dir / "mcquest.dat").string();
  // For each code: how many questions of each count lie up to it.
  const int highest = *std::max_element(codes.begin(), codes.end());
  // Entry k holds the running totals after k questions, and entry 0 stays at zero. codes must not
  // be empty, since highest is read from its largest element.
  std::vector<std::array<std::uint64_t, 3>> upTo(static_cast<std::size_t>(highest) + 1, {0, 0, 0});
  std::array<std::uint64_t, 3> running = {0, 0, 0};
  std::uint64_t line = 0;
  bool atLineStart = true;
  Scan(bank, [&](const char* block, std::size_t n, std::uint64_t) {
    for (std::size_t i = 0; i < n && line < static_cast<std::uint64_t>(highest); ++i) {
      // Only the first character of a line is the count; digits further along are text.
      // atLineStart lives outside the callback because a line may run across two blocks.
      if (atLineStart && block[i] >= '3' && block[i] <= '5') ++running[static_cast<std::size_t>(block[i] - '3')];
      atLineStart = block[i] == '\n';
      if (atLineStart) upTo[++line] = running;
    }
  });
  std::vector<std::uint64_t> questionEnds = OffsetsAfterLines(bank, AsLines(codes));
  std::array<std::vector<std::uint64_t>, 3> choiceEnds;
  for (std::size_t f = 0; f < 3; ++f) {
    std::vector<std::uint64_t> lines;
    // Each question of a count adds that many lines to its file. If the first three questions have
    // 3, 5 and 3 choices, code 3 gives 6, 0 and 5 lines for the three files.
    for (int code : codes) lines.push_back(upTo[static_cast<std::size_t>(code)][f] * (f + 3));
    choiceEnds[f] = OffsetsAfterLines((dir / kChoiceFiles[f]).string(), lines);
  }
  std::vector<std::vector<Crossing>> crossings;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // All three choice files are listed for each code, with 0 bytes for one that has no questions
    // up to it.
    std::vector<Crossing> files = {{bank, questionEnds[i]}};
    for (std::size_t f = 0; f < 3; ++f) files.push_back({(dir / kChoiceFiles[f]).string(), choiceEnds[f][i]});
    crossings.push_back(files);
  }
  return crossings;
}

std::vector<Crossing> WholeTrueFalseBank(const fs::path& dir) {
  return {{(dir / "tfquest.dat").string(), FileSize(dir / "tfquest.dat")}};
}

std::vector<Crossing> WholeMultipleChoiceBank(const fs::path& dir) {
  // mcquest.dat must stay first, because the listing benchmark takes the front element as the
  // question file.
  std::vector<Crossing> files = {{(dir / "mcquest.dat").string(), FileSize(dir / "mcquest.dat")}};
  for (const char* name : kChoiceFiles) files.push_back({(dir / name).string(), FileSize(dir / name)});
  return files;
}

std::uint64_t TotalBytes(const std::vector<Crossing>& files) {
  std::uint64_t total = 0;
  for (const Crossing& file : files) total += file.bytes;
  return total;
}

std::uint64_t CountLineEnds(const Crossing& file) {
  // A fixed 64 KB block, whatever block the program's reader takes.
  static char block[64 * 1024];
  int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + file.path);
  std::uint64_t left = file.bytes;
  std::uint64_t ends = 0;
  while (left > 0) {
    // The last read is cut to the bytes left, so line ends past the crossing are not counted.
    ssize_t n = ::read(fd, block, static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof block)));
    if (n <= 0) break;
    left -= static_cast<std::uint64_t>(n);
    const char* p = block;
    const char* end = block + n;
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      ++ends;
      // The search goes on just past the line feed found. At the end of the block the length is 0
      // and memchr returns null, which ends the loop.
      p = static_cast<const char*>(lf) + 1;
    }
  }
  ::close(fd);
  return ends;
}

std::vector<int> FastPrintingCodes() {
  std::vector<int> codes;
  // Spreads 100 codes evenly up to 32767, rounded to the nearest: the first is 32817 / 100 = 328,
  // the second 655, the last exactly 32767.
  for (int i = 1; i <= 100; ++i) codes.push_back(static_cast<int>((32767LL * i + 50) / 100));
  return codes;
}

std::string FastPrintingKeys(const std::vector<int>& codes) {
  // For the codes 328 and 655 the keys are "2", a return, "328 655", a return and "n".
  std::string keys = std::to_string(codes.size());
  keys += '\r';
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i > 0) keys += ' ';
    keys += std::to_string(codes[i]);
  }
  keys += "\rn";
  return keys;
}

PrinterFile::PrinterFile() : path_((ScratchDirectory() / "printer.txt").string()) {
  // A file left by an earlier run is removed first, so the printer starts with an empty one.
  fs::remove(path_);
  if (OpenPrinterDestination({path_.c_str(), nullptr}, printer_).error != 0) throw std::runtime_error("cannot open " + path_);
}

PrinterFile::~PrinterFile() {
  // The printer is let go before its file is removed.
  printer_.reset();
  fs::remove(path_);
}

void PrinterFile::Empty() {
  // Cuts the file by its path, so the same printer object serves every iteration.
  if (::truncate(path_.c_str(), 0) != 0) throw std::runtime_error("cannot empty " + path_);
}

std::string PrinterFile::Bytes() const {
  std::ifstream in(path_, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace morva::bench
