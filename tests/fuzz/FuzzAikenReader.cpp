/*
 * Passes the fuzzer's bytes to FuzzImport as an Aiken file.
 */
#include "ImportFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  morva::exchange::fuzzing::FuzzImport(morva::exchange::Format::Aiken, data, size);
  return 0;
}
