#pragma once

#include <cstddef>
#include <cstdint>

namespace morva::linescan {

// The readers' line rule, taken over a file read in blocks, in wide vector
// steps: a line ends at a CR (an LF right after it belongs to it) or at a
// lone LF, and the first Ctrl-Z ends the file. Pure functions over bytes in
// memory; what a scan must know of the bytes before a block comes in a carry.

// The widest steps the scans may take: they take the widest of those the
// processor has, AVX2 where it can, otherwise SSE2. The benchmarks limit
// them to SSE2 to time those steps on the same machine; the tests try each.
enum class Steps : std::uint8_t { Bytes, Sse2, Avx2 };
void LimitSteps(Steps widest);
Steps StepsInUse();

// What a scan took of a block.
struct Scanned {
  std::size_t used = 0;     // bytes taken
  std::uint64_t count = 0;  // line ends (or lines) taken with them
  bool done = false;        // it needs no more bytes: stopped where it was asked to, or at a Ctrl-Z
  bool endMark = false;     // stopped at a Ctrl-Z, which is at bytes[used]
};

// The line ends of bytes[0, size) up to `most` of them: taken just past the
// last one wanted and the LF of its CR LF. `carry` starts value-initialized
// at the start of a file; a scan stopped by `most` may go on with a larger
// one from where it stopped.
struct LineCarry {
  bool afterCr = false;  // the byte before was a CR
  bool inLine = false;   // bytes of a line whose end has not come yet
};
Scanned SkipLineEnds(const char* bytes, std::size_t size, std::uint64_t most, LineCarry& carry);

// Lines led by a count: a line whose first byte is a digit from `lowest` to
// `lowest` + 2 with a blank or control byte after it is taken whole and
// tallied by its digit, as a whole-number read and a line skip would take it.
// Empty lines are taken too. The scan stops (done) at the start of the line
// after the `most`-th one taken, and at the start of any other line: one led
// by anything else, or whose second byte lies beyond the block. Those are the
// caller's to read by the slower rules; `carry` is then at a line start.
struct LedCarry {
  bool atLineStart = true;
};
Scanned SkipLedLines(const char* bytes, std::size_t size, std::uint64_t most, char lowest, std::uint64_t (&tally)[3],
                     LedCarry& carry);

}  // namespace morva::linescan
