/*
 * Measures the memory and time of the PDF maker on two printouts, one a hundred times as long as
 * the other. For each, RunPdfFigures writes a made-up printout, then forks and executes its own
 * program again with --pdf-child, which leads to RunPdfChild, and takes the peak resident size
 * from wait4. Input and PDF are scratch files removed after each round; the two peaks are compared
 * at the end.
 */
#include "PdfFigures.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "Fixtures.h"
#include "pdf/PdfCommand.h"

namespace morva::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kLines[] = {2000, 200000};

// A printed test as MORVA writes it: a spacer line and five lines a
// question, every other question in UTF-8 with accents and box glyphs.
fs::path Printout(int lines) {
  const fs::path path = ScratchDirectory() / ("printout-" + std::to_string(lines) + ".txt");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::string buffer;
  // The count rises by six and the loop ends on a whole question, so 2000 lines asked for give 334
  // questions and 2004 lines.
  for (int line = 0, question = 1; line < lines; ++question) {
    buffer += "  \r\n";
    if (question % 2 == 0) {
      // The literal is split after \x9f because the e that follows is a hex digit and would be
      // read as part of the escape.
      buffer += std::to_string(question) + ", Welche Gr\xc3\xb6\xc3\x9f" "e hat das Caf\xc3\xa9 \xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90 am Markt?\r\n";
    } else {
      buffer += std::to_string(question) + ", Which gas do plants take in? \xda\xc4\xbf caf\x82\r\n";
    }
    for (const char* choice : {"   a) Oxygen\r\n", "   b) Carbon dioxide\r\n", "   c) Nitrogen\r\n", "   d) Helium\r\n"}) {
      buffer += choice;
    }
    line += 6;
    if (buffer.size() > (1u << 20)) {
      out << buffer;
      buffer.clear();
    }
  }
  out << buffer;
  return path;
}

}  // namespace

int RunPdfChild(const char* output, const char* input) {
  pdf::PdfOptions options;
  options.output = output;
  options.input = input;
  options.paper = pdf::Paper::A4;
  return pdf::RunPdf(options, stdin, std::cerr);
}

int RunPdfFigures(const char* self) {
  std::printf("morva pdf, each printout in a fresh process (peak resident size from ru_maxrss)\n\n");
  std::printf("%9s %10s %8s %9s %10s\n", "lines", "peak MB", "exit", "seconds", "PDF MB");
  long peaks[2] = {};
  bool ok = true;
  for (int i = 0; i < 2; ++i) {
    const fs::path input = Printout(kLines[i]);
    const fs::path output = ScratchDirectory() / ("printout-" + std::to_string(kLines[i]) + ".pdf");
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    // If exec fails the child leaves by _exit, which does not flush its copy of the parent's
    // buffered table, so nothing is printed twice. The exit column then shows 127.
    if (pid == 0) {
      ::execl(self, self, "--pdf-child", output.c_str(), input.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child ended by a signal has no exit status; it shows as -1 and fails the run like any
    // nonzero code.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::error_code ignored;
    const auto bytes = fs::file_size(output, ignored);
    std::printf("%9d %10.2f %8d %9.2f %10.2f\n", kLines[i], static_cast<double>(usage.ru_maxrss) / 1024.0, code,
                seconds, static_cast<double>(bytes) / (1024.0 * 1024.0));
    peaks[i] = usage.ru_maxrss;
    ok = ok && code == 0;
    fs::remove(input, ignored);
    fs::remove(output, ignored);
  }
  std::printf("\ngrowth from %d to %d lines: %+.2f MB\n", kLines[0], kLines[1],
              static_cast<double>(peaks[1] - peaks[0]) / 1024.0);
  return ok ? 0 : 1;
}

}  // namespace morva::bench
