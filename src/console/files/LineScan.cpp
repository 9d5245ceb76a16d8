/*
 * Counts line ends, or lines led by one of three digits, in a block of bytes. Each scan takes its
 * first byte by the byte rule, then alternates between wide vector steps and one chunk by the byte
 * rule, until it is done or the block runs out. The wide steps come from one include compiled
 * twice, over the small vector wrappers of each namespace. A carry owned by the caller links one
 * block to the next; the only shared state is the step limit.
 */
#include "console/files/LineScan.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__)
#include <immintrin.h>
#define MORVA_WIDE_STEPS 1
#else
#define MORVA_WIDE_STEPS 0
#endif

namespace morva::linescan {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kEndMark = 26;

// The wide steps look for where to stop once a chunk.
constexpr std::size_t kChunk = 256;

// Relaxed order is enough for it: the limit guards no other data.
std::atomic<Steps> stepLimit{Steps::Avx2};

bool IsLineEnd(char c) { return c == kCr || c == kLf; }

#if MORVA_WIDE_STEPS

namespace sse2 {
using Vec = __m128i;
constexpr std::size_t kWidth = 16;
inline Vec Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline Vec Splat(char c) { return _mm_set1_epi8(c); }
inline Vec Zero() { return _mm_setzero_si128(); }
inline Vec Equal(Vec a, Vec b) { return _mm_cmpeq_epi8(a, b); }
inline Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
inline Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
inline Vec AndNot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }  // b without a
inline Vec Max(Vec a, Vec b) { return _mm_max_epu8(a, b); }
inline Vec Add(Vec a, Vec b) { return _mm_add_epi8(a, b); }
inline Vec Subtract(Vec a, Vec b) { return _mm_sub_epi8(a, b); }
inline bool Any(Vec v) { return _mm_movemask_epi8(v) != 0; }
inline std::uint64_t SumBytes(Vec v) {
  // Adds the eight bytes of each half into a 64-bit sum, so nothing overflows: sixteen bytes of
  // 255 give 2040 in each half, 4080 together.
  const __m128i sums = _mm_sad_epu8(v, _mm_setzero_si128());
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
         static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}
#define MORVA_VECTOR_TARGET
#include "console/files/LineScanSteps.inc"
#undef MORVA_VECTOR_TARGET
}  // namespace sse2

namespace avx2 {
// Lets these functions use AVX2 in a program built for plain x86-64. They may run only where
// Widest() has found AVX2, otherwise the processor stops at an illegal instruction.
#define MORVA_VECTOR_TARGET __attribute__((target("avx2")))
using Vec = __m256i;
constexpr std::size_t kWidth = 32;
MORVA_VECTOR_TARGET inline Vec Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
MORVA_VECTOR_TARGET inline Vec Splat(char c) { return _mm256_set1_epi8(c); }
MORVA_VECTOR_TARGET inline Vec Zero() { return _mm256_setzero_si256(); }
MORVA_VECTOR_TARGET inline Vec Equal(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
MORVA_VECTOR_TARGET inline Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
MORVA_VECTOR_TARGET inline Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
MORVA_VECTOR_TARGET inline Vec AndNot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }  // b without a
MORVA_VECTOR_TARGET inline Vec Max(Vec a, Vec b) { return _mm256_max_epu8(a, b); }
MORVA_VECTOR_TARGET inline Vec Add(Vec a, Vec b) { return _mm256_add_epi8(a, b); }
MORVA_VECTOR_TARGET inline Vec Subtract(Vec a, Vec b) { return _mm256_sub_epi8(a, b); }
// testz gives 1 when no bit is set, hence the comparison with 0.
MORVA_VECTOR_TARGET inline bool Any(Vec v) { return _mm256_testz_si256(v, v) == 0; }
MORVA_VECTOR_TARGET inline std::uint64_t SumBytes(Vec v) {
  const __m256i sums = _mm256_sad_epu8(v, _mm256_setzero_si256());
  const __m128i pair = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(pair)) +
         static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(pair, pair)));
}
#include "console/files/LineScanSteps.inc"
#undef MORVA_VECTOR_TARGET
}  // namespace avx2

#endif

// Every x86-64 processor has SSE2, so only AVX2 is asked about, and only once.
Steps Widest() {
#if MORVA_WIDE_STEPS
  static const Steps widest = __builtin_cpu_supports("avx2") ? Steps::Avx2 : Steps::Sse2;
  return widest;
#else
  return Steps::Bytes;
#endif
}

// Gives the offset where the wide steps stopped. With Steps::Bytes that is `at` itself, and the
// caller then takes the whole block by the byte rule, a chunk at a time.
std::size_t WideLineEnds(const char* bytes, std::size_t at, std::size_t size, std::uint64_t most,
                         std::uint64_t& counted) {
  switch (StepsInUse()) {
#if MORVA_WIDE_STEPS
    case Steps::Avx2: return avx2::LineEndChunks(bytes, at, size, most, counted);
    case Steps::Sse2: return sse2::LineEndChunks(bytes, at, size, most, counted);
#endif
    default: return at;
  }
}

std::size_t WideLedLines(const char* bytes, std::size_t at, std::size_t size, std::uint64_t most, char lowest,
                         std::uint64_t& counted, std::uint64_t (&tally)[3]) {
  switch (StepsInUse()) {
#if MORVA_WIDE_STEPS
    case Steps::Avx2: return avx2::LedLineChunks(bytes, at, size, most, lowest, counted, tally);
    case Steps::Sse2: return sse2::LedLineChunks(bytes, at, size, most, lowest, counted, tally);
#endif
    default: return at;
  }
}

// The line rule byte by byte, over bytes[from, to):
// the definition that the wide steps keep to, for the bytes they leave.
void LineEndsFrom(const char* bytes, std::size_t from, std::size_t to, std::uint64_t most, Scanned& scan,
                  LineCarry& carry) {
  std::size_t at = from;
  for (; at < to; ++at) {
    const char c = bytes[at];
    // Comes before the test of `most`, so that the LF of the last CR LF wanted is still taken. In
    // "a\r\nb" with `most` 1 the CR makes the count 1, the LF is passed over, and the scan stops
    // at b with used 3. The carry makes this work across two blocks too.
    if (carry.afterCr) {
      carry.afterCr = false;
      if (c == kLf) continue;  // the second half of a CR LF
    }
    if (scan.count == most) {
      scan.done = true;
      break;
    }
    // Tested after `most`: a scan that already has its count stops without reporting the mark.
    if (c == kEndMark) {
      scan.done = scan.endMark = true;
      break;
    }
    carry.inLine = !IsLineEnd(c);
    if (IsLineEnd(c)) {
      ++scan.count;
      carry.afterCr = c == kCr;
    }
  }
  // The byte that stopped the loop is not taken; without a stop this is `to`.
  scan.used = at;
  // Just past the last end wanted, unless the LF of a CR LF may come next.
  if (scan.count == most && !carry.afterCr) scan.done = true;
}

void LedLinesFrom(const char* bytes, std::size_t from, std::size_t to, std::size_t size, std::uint64_t most,
                  char lowest, std::uint64_t (&tally)[3], Scanned& scan, LedCarry& carry) {
  // At offset 0 the byte before lies in the previous block, so the carry answers for it.
  const auto lineStart = [&](std::size_t at) { return at == 0 ? carry.atLineStart : IsLineEnd(bytes[at - 1]); };
  std::size_t at = from;
  for (; at < to; ++at) {
    const char c = bytes[at];
    if (c == kEndMark) {
      scan.done = scan.endMark = true;
      break;
    }
    // An empty line, and the LF of a CR LF, pass here without being counted or tallied.
    if (!lineStart(at) || IsLineEnd(c)) continue;
    // A byte below `lowest` wraps round to a huge number, so one comparison checks both ends: with
    // `lowest` '1', '3' gives 2 and is taken, '4' gives 3 and '0' gives 4294967295.
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(c) - static_cast<unsigned char>(lowest));
    // Looks as far as `size`, not `to`: the second byte may lie past this chunk, but not past the
    // block.
    const bool led = digit < 3 && at + 1 < size && static_cast<unsigned char>(bytes[at + 1]) <= ' ';
    if (!led || scan.count == most) {
      scan.done = true;  // a line for the caller
      break;
    }
    ++scan.count;
    ++tally[digit];
  }
  scan.used = at;
  carry.atLineStart = lineStart(at);
}

}  // namespace

void LimitSteps(Steps widest) { stepLimit.store(widest, std::memory_order_relaxed); }

// The minimum works because Steps is declared from narrowest to widest; a limit above what the
// processor has changes nothing.
Steps StepsInUse() { return std::min(stepLimit.load(std::memory_order_relaxed), Widest()); }

// Both scans: the first byte by the rule, so that every wide step has the
// byte before it; then wide steps as far as they go, and the chunk they stop
// at by the rule, over and over.
Scanned SkipLineEnds(const char* bytes, std::size_t size, std::uint64_t most, LineCarry& carry) {
  Scanned scan;
  // An empty block gives an empty range here, and the loop below is not entered.
  LineEndsFrom(bytes, 0, std::min<std::size_t>(size, 1), most, scan, carry);
  for (std::size_t at = scan.used; !scan.done && at < size;) {
    // The count goes in by reference, so `most` stays the total for this call, not for one round.
    const std::size_t wide = WideLineEnds(bytes, at, size, most, scan.count);
    if (wide > at) {
      // The wide steps do not touch the carry, so it is rebuilt from the last byte they took. When
      // they took none, the carry left by the byte rule still holds.
      carry.afterCr = bytes[wide - 1] == kCr;
      carry.inLine = !IsLineEnd(bytes[wide - 1]);
    }
    // Going on from `wide` for up to a chunk moves the scan forward in each round, even when the
    // wide steps take nothing.
    at = std::min(size, wide + kChunk);
    LineEndsFrom(bytes, wide, at, most, scan, carry);
  }
  return scan;
}

Scanned SkipLedLines(const char* bytes, std::size_t size, std::uint64_t most, char lowest, std::uint64_t (&tally)[3],
                     LedCarry& carry) {
  Scanned scan;
  LedLinesFrom(bytes, 0, std::min<std::size_t>(size, 1), size, most, lowest, tally, scan, carry);
  for (std::size_t at = scan.used; !scan.done && at < size;) {
    const std::size_t wide = WideLedLines(bytes, at, size, most, lowest, scan.count, tally);
    at = std::min(size, wide + kChunk);
    // The carry needs no repair after the wide steps here: past offset 0 a line start is read from
    // the byte before.
    LedLinesFrom(bytes, wide, at, size, most, lowest, tally, scan, carry);
  }
  return scan;
}

}  // namespace morva::linescan
