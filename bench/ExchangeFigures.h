#pragma once

namespace morva::bench {

// The real program's export and import of the benchmark banks in each
// format, timed beside `iconv -f CP437 -t UTF-8` over the same bank files,
// with each run's peak resident size. Prints a table; returns the exit code.
int RunExchangeFigures();

}  // namespace morva::bench
