#pragma once

namespace morva::bench {

// `morva pdf` on printouts of 2,000 and 200,000 lines, each in a fresh
// process: its peak resident size, time and pages. Prints a table and
// returns the exit code for the run.
int RunPdfFigures(const char* self);

// The child's part: the PDF of one printout.
int RunPdfChild(const char* output, const char* input);

}  // namespace morva::bench
