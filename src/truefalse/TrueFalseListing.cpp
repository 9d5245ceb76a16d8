#include "truefalse/TrueFalseListing.h"

#include "bank/TrueFalseBank.h"
#include "shell/Listing.h"

namespace morva {
namespace {

class TrueFalseListingBank final : public ListingBank {
 public:
  bool Open() override { return reader_.Open(); }
  bool AtEnd() override { return reader_.AtEnd(); }
  bool ReadNext() override {
    reader_.ReadNext(question_);
    return true;
  }
  std::string_view Heading() const override { return "   MORVA -- Questions listing "; }
  std::string_view Ruler() const override { return "--------------------------------"; }
  std::string PrintedLine(long code) const override {
    return std::to_string(code) + "," + question_.text + "   Ans:" + static_cast<char>(question_.answer);
  }
  const std::string& text() const override { return question_.text; }
  void Close() override { reader_.Close(); }

 private:
  TrueFalseReader reader_;
  TrueFalseQuestion question_;
};

}  // namespace

void TrueFalseListing(Console& console) {
  TrueFalseListingBank bank;
  RunListing(console, bank);
}

}  // namespace morva
