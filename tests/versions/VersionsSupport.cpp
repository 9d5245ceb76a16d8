/*
 * Runs the versions printing on a bank in memory and reads the printout back into structures that
 * tests can compare. RunOn collects paper, messages and exit code; ReadPrintout splits the lines
 * into sheets at form feeds, reads the last sheet as the key and those before it as one version
 * each. Layout errors are recorded as test failures while reading, so a caller may get a partly
 * filled result in a test that has already failed.
 */
#include "versions/VersionsSupport.h"

#include <sstream>

namespace morva::test {

VersionsRun RunOn(const VersionsOptions& options, MemoryBank& bank) {
  VersionsRun run;
  std::ostringstream err;
  run.code = RunVersions(options, bank, run.paper, err);
  run.err = err.str();
  return run;
}

namespace {

using Sheet = std::vector<std::string>;

std::vector<Sheet> Sheets(const std::vector<std::string>& lines) {
  std::vector<Sheet> sheets;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The form feed is the first byte of a sheet's first line; it is cut off below so that later
    // checks see the text alone.
    const bool fed = !lines[i].empty() && lines[i][0] == kFormFeed;
    if (i == 0) {
      EXPECT_FALSE(fed) << "the first sheet is not fed";
    }
    // The first line opens a sheet even though it is not fed, so back() has one to work on.
    if (fed || i == 0) sheets.emplace_back();
    sheets.back().push_back(fed ? lines[i].substr(1) : lines[i]);
    EXPECT_EQ(sheets.back().back().find(kFormFeed), std::string::npos) << "a form feed starts a sheet's first line only";
  }
  return sheets;
}

// "12, text" as number and text.
bool SplitNumbered(const std::string& line, std::string_view separator, int& number, std::string& rest) {
  const std::size_t at = line.find(separator);
  // A separator at position 0 would mean no number. The first separator decides, so "12, Rome,
  // Paris" gives 12 and "Rome, Paris".
  if (at == std::string::npos || at == 0) return false;
  for (std::size_t i = 0; i < at; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
  }
  number = std::stoi(line.substr(0, at));
  rest = line.substr(at + separator.size());
  return true;
}

PrintedVersion ReadVersion(const Sheet& sheet, std::size_t headings, bool multipleChoice) {
  PrintedVersion version;
  if (sheet.size() < headings + 1) {
    ADD_FAILURE() << "a version sheet of " << sheet.size() << " lines";
    return version;
  }
  version.headings.assign(sheet.begin(), sheet.begin() + static_cast<std::ptrdiff_t>(headings));
  const std::string& name = sheet[headings];
  EXPECT_TRUE(name.size() == 9 && name.rfind("Version ", 0) == 0) << name;
  version.letter = name.back();
  for (std::size_t i = headings + 1; i < sheet.size();) {
    EXPECT_EQ(sheet[i], " ") << "the spacer line before item " << version.items.size() + 1;
    if (++i == sheet.size()) {
      ADD_FAILURE() << "a spacer line ends the sheet";
      break;
    }
    PrintedItem item;
    EXPECT_TRUE(SplitNumbered(sheet[i], ", ", item.number, item.text)) << sheet[i];
    ++i;
    // Choice lines start with a label, so a line of one space is taken as the spacer before the
    // next item.
    while (i < sheet.size() && sheet[i] != " ") {
      const std::string& line = sheet[i++];
      // The label follows from the choices read so far: the third one must start with "c,".
      const char label = static_cast<char>('a' + item.choices.size());
      EXPECT_TRUE(multipleChoice && line.size() >= 2 && line[0] == label && line[1] == ',') << line;
      // substr throws when the start lies beyond the end, so a line shorter than 2 yields an empty
      // choice instead.
      item.choices.push_back(line.substr(std::min<std::size_t>(2, line.size())));
    }
    version.items.push_back(std::move(item));
  }
  return version;
}

void ReadKey(const Sheet& sheet, std::size_t headings, Printout& out) {
  if (sheet.size() < headings + 1) {
    ADD_FAILURE() << "a key sheet of " << sheet.size() << " lines";
    return;
  }
  out.keyHeadings.assign(sheet.begin(), sheet.begin() + static_cast<std::ptrdiff_t>(headings));
  out.keyTitle = sheet[headings];
  for (std::size_t i = headings + 1; i < sheet.size();) {
    EXPECT_EQ(sheet[i], "") << "an empty line before each version's key";
    if (i + 2 >= sheet.size()) {
      ADD_FAILURE() << "a version's key without its titles";
      return;
    }
    const std::string& name = sheet[i + 1];
    // The letter comes from the number of keys read before, so the keys must stand in the order A,
    // B, C.
    const std::string expected = std::string("Version ") + static_cast<char>('A' + out.key.size()) + ", seed ";
    EXPECT_EQ(name.rfind(expected, 0), 0u) << name;
    out.keySeeds.push_back(std::stoull(name.substr(expected.size())));
    EXPECT_NE(sheet[i + 2].find("Item  "), std::string::npos) << sheet[i + 2];
    EXPECT_EQ(sheet[i + 2].substr(sheet[i + 2].size() - 12), "Code  Answer");
    out.key.emplace_back();
    // Steps over the empty line, the name and the column titles, then reads up to the empty line
    // that opens the next version's key.
    for (i += 3; i < sheet.size() && !sheet[i].empty(); ++i) {
      std::istringstream fields(sheet[i]);
      KeyLine line;
      std::string answer;
      fields >> line.item >> line.code >> answer;
      EXPECT_TRUE(fields && answer.size() == 1) << sheet[i];
      line.answer = answer.empty() ? 0 : answer[0];
      out.key.back().push_back(line);
    }
  }
}

}  // namespace

Printout ReadPrintout(const std::vector<std::string>& lines, std::size_t headings, bool multipleChoice) {
  Printout out;
  const std::vector<Sheet> sheets = Sheets(lines);
  // The smallest printout is one version and the key.
  if (sheets.size() < 2) {
    ADD_FAILURE() << "a printout of " << sheets.size() << " sheets";
    return out;
  }
  for (std::size_t s = 0; s + 1 < sheets.size(); ++s) out.versions.push_back(ReadVersion(sheets[s], headings, multipleChoice));
  ReadKey(sheets.back(), headings, out);
  return out;
}

}  // namespace morva::test
