#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <utility>

namespace morva {

// The random source of the versions. The engine's sequence is fixed by the
// C++ standard; the draw of an index below is our own, because the standard
// library's distributions and std::shuffle differ between implementations.
// So one seed gives the same versions on every machine and compiler.
class VersionRandom {
 public:
  explicit VersionRandom(std::uint64_t seed) : engine_(seed) {}

  // A whole number from 0 to n - 1, each equally likely; n > 0. Draws that
  // would favour the low numbers are thrown away and drawn again.
  std::size_t Below(std::size_t n);

  // Fisher-Yates from the front: the first `count` places receive a random
  // choice, in random order, of all the items, each place drawn in turn from
  // the items not yet placed. count >= size shuffles them all; a last item
  // left alone takes no draw.
  template <typename T>
  void ShuffleFront(std::span<T> items, std::size_t count) {
    for (std::size_t i = 0; i < count && i + 1 < items.size(); ++i) {
      std::swap(items[i], items[i + Below(items.size() - i)]);
    }
  }

  template <typename T>
  void Shuffle(std::span<T> items) {
    ShuffleFront(items, items.size());
  }

 private:
  std::mt19937_64 engine_;
};

// A seed for a run given none: small enough (at most nine digits) to be
// typed again from the key.
std::uint64_t ChooseSeed();

}  // namespace morva
