/*
 * Spreads rows over pages and passes them to a sink, keeping a question together where it fits.
 * Rows of a question wait in held_ until EndQuestion decides on the page; other rows go straight
 * to Place.
 */
#include "pdf/Pagination.h"

namespace morva::pdf {

Paginator::Paginator(int rowsPerPage, PageSink& sink) : rowsPerPage_(rowsPerPage), sink_(sink) {
  // One more than a page, as AddRow stores the row that overflows before letting all of them go.
  held_.reserve(static_cast<std::size_t>(rowsPerPage) + 1);
}

void Paginator::StartQuestion() {
  EndQuestion();
  holding_ = true;
}

void Paginator::AddRow(std::string_view text) {
  if (!holding_) {
    Place(text);
    return;
  }
  held_.emplace_back(text);
  if (static_cast<int>(held_.size()) > rowsPerPage_) {
    // Taller than a page: it is split wherever it falls, so nothing more is held.
    for (const std::string& row : held_) Place(row);
    held_.clear();
    holding_ = false;
  }
}

void Paginator::FormFeed() {
  EndQuestion();
  EndPage();
}

void Paginator::Finish() {
  EndQuestion();
  if (used_ > 0) EndPage();
}

void Paginator::EndQuestion() {
  if (!holding_) return;
  holding_ = false;
  // With 50 rows a page and 45 used, 5 held rows still fit, while 6 start a new page.
  if (used_ > 0 && used_ + static_cast<int>(held_.size()) > rowsPerPage_) EndPage();
  for (const std::string& row : held_) Place(row);
  held_.clear();
}

void Paginator::Place(std::string_view text) {
  // A full page ends only when another row arrives, so no empty page follows it.
  if (used_ == rowsPerPage_) EndPage();
  sink_.ShowRow(used_++, text);
}

void Paginator::EndPage() {
  sink_.EndPage(page_++);
  used_ = 0;
}

}  // namespace morva::pdf
