#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "versions/VersionRandom.h"

namespace morva {

// Choices that refer to other choices.
//
// A choice that names other choices by their letters keeps the whole
// question in the bank's order, since after a shuffle its letters would
// point at other choices. A choice names choices by letter when it holds at
// least one of the letters a to e and otherwise only linking words and
// words of place ("Both a and b", "a, c", "Only d", "All except b", "A and
// B are correct", "All of the above but c"), when it holds two letters
// joined only by "and", "or", "nor", a comma, "&", "+" or "/" ("Both a and b
// are mammals"), or a letter right after "except", "but", "not" or "only".
// A choice with the word "previous", "preceding", "former" or "latter" keeps
// the question in order too, as it may mean the one choice next to it. A
// choice that speaks of the others by place or as a whole keeps its own
// place: one with a word of place, which are "above", "below", "following",
// "foregoing", "these", "those", "them" and "others" ("All of the above",
// "None of these"), or one made only of linking words with "all", "none",
// "no", "any", "both", "either" or "neither" among them ("None", "Both are
// correct"). The other choices then move only within the runs that the
// choices kept in place delimit, so "the above" still means the same
// choices. The linking words are: all, also, and, answer, answers, any, are,
// both, but, choice, choices, correct, either, except, false, incorrect, is,
// letter, letters, neither, no, none, nor, not, of, only, option, options,
// or, right, statement, statements, the, to, true, wrong. Words are compared
// without regard to case. In doubt a question keeps more of its order, never
// less: a choice "A" or "Vitamins A and C" keeps its question's choices in
// the bank's order.
enum class ChoiceReference {
  None,      // moves freely
  Place,     // keeps its place; the others move within the runs it delimits
  Letters,   // names choices by letter: no choice of the question moves
};

ChoiceReference ReferenceOf(std::string_view choice);

// The order a question's choices are printed in: entry i is the index in
// the bank of the choice printed as the i-th (a, b, c ...), drawn by the
// rule above. Every choice moves freely when none refers to others.
std::vector<std::size_t> ShuffledChoiceOrder(const std::vector<std::string>& choices, VersionRandom& random);

}  // namespace morva
