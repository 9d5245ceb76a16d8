/*
 * Hands each fuzzer input to the import checks as Moodle XML.
 */
#include "ImportFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  morva::exchange::fuzzing::FuzzImport(morva::exchange::Format::MoodleXml, data, size);
  return 0;
}
