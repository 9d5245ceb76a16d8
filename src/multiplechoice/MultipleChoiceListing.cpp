#include "multiplechoice/MultipleChoiceListing.h"

#include "bank/MultipleChoiceBank.h"
#include "shell/Listing.h"

namespace morva {
namespace {

// Only mcquest.dat is read: the listing shows no choices.
class MultipleChoiceListingBank final : public ListingBank {
 public:
  bool Open() override { return reader_.Open(false); }
  bool AtEnd() override { return reader_.AtEnd(); }
  bool ReadNext() override { return reader_.ReadQuestionLine(question_); }
  std::string_view Heading() const override { return "                    MORVA -- Questions listing "; }
  std::string_view Ruler() const override { return "                 --------------------------------"; }
  std::string PrintedLine(long code) const override {
    return std::to_string(code) + "," + question_.text + "  Choices:" + std::to_string(question_.count) +
           "   Ans:" + static_cast<char>(question_.answer);
  }
  const std::string& text() const override { return question_.text; }
  void Close() override { reader_.Close(); }

 private:
  MultipleChoiceReader reader_;
  MultipleChoiceQuestion question_;
};

}  // namespace

void MultipleChoiceListing(Console& console) {
  MultipleChoiceListingBank bank;
  RunListing(console, bank);
}

}  // namespace morva
