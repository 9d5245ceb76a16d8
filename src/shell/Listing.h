#pragma once

#include <string>
#include <string_view>

namespace morva {

class Console;

// A bank as the question listing reads it; each bank says how its heading
// and its lines look.
class ListingBank {
 public:
  virtual ~ListingBank() = default;
  virtual bool Open() = 0;
  virtual bool AtEnd() = 0;
  virtual bool ReadNext() = 0;  // false: what was left was no question
  virtual std::string_view Heading() const = 0;  // the printer test
  virtual std::string_view Ruler() const = 0;
  virtual std::string PrintedLine(long code) const = 0;
  virtual const std::string& text() const = 0;  // the question text as read
  virtual void Close() = 0;
};

// Prints the whole bank with the question codes, and shows it on the screen.
void RunListing(Console& console, ListingBank& bank);

}  // namespace morva
