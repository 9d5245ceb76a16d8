#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morva::pdf {

// Glyphs across a page; a longer line goes on over the next rows.
constexpr int kColumns = 80;

// Where laid-out pages go.
class PageSink {
 public:
  virtual ~PageSink() = default;
  // One row of UTF-8 text, at most kColumns glyphs, `row` rows from the top.
  virtual void ShowRow(int row, std::string_view text) = 0;
  // The page is complete; `number` (from 1) goes in its foot.
  virtual void EndPage(int number) = 0;
};

// Lays rows out on pages of a fixed number of rows. A question, its spacer
// line and the rows up to the next spacer line or form feed, is held back
// until it ends, and starts a new page when it would not fit on what is
// left of this one but fits on a page of its own; one taller than a page
// is let through as it comes. At most a page of rows is ever held.
class Paginator {
 public:
  Paginator(int rowsPerPage, PageSink& sink);

  // The spacer line of a question is next.
  void StartQuestion();
  void AddRow(std::string_view text);
  // A form feed: the page ends here, even an empty one.
  void FormFeed();
  // The end of the input: the last page ends if it holds anything.
  void Finish();

 private:
  void EndQuestion();
  void Place(std::string_view text);
  void EndPage();

  const int rowsPerPage_;
  PageSink& sink_;
  int page_ = 1;
  int used_ = 0;  // rows on the current page
  bool holding_ = false;
  std::vector<std::string> held_;
};

}  // namespace morva::pdf
