#include "versions/VersionRandom.h"

namespace morva {

std::size_t VersionRandom::Below(std::size_t n) {
  const std::uint64_t bound = n;
  // 2^64 mod n: the draws below it are the surplus that would make the low
  // remainders more likely.
  const std::uint64_t surplus = (0 - bound) % bound;
  for (;;) {
    const std::uint64_t draw = engine_();
    if (draw >= surplus) return static_cast<std::size_t>(draw % bound);
  }
}

std::uint64_t ChooseSeed() {
  std::random_device device;
  const std::uint64_t wide = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  return wide % 1'000'000'000ULL;
}

}  // namespace morva
