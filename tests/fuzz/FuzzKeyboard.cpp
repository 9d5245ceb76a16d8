// Hostile typing: terminal bytes through the key decoder into the keyboard
// reads (number read, text read, line editor, single keys), with the line
// buffer switched between its two sizes.
#include <cstdint>
#include <vector>

#include "console/Console.h"
#include "console/keyboard/KeyDecoder.h"
#include "support/ScriptedTerminal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  morva::KeyDecoder decoder(data[0] & 1);
  std::vector<morva::KeyEvent> keys;
  std::int64_t now = 0;
  for (std::size_t i = 1; i < size; ++i) {
    decoder.Feed(data[i], now, keys);
    now += data[i] % 7 == 0 ? morva::KeyDecoder::kEscapeWaitMs : 1;
    decoder.Tick(now, keys);
  }
  decoder.Tick(now + morva::KeyDecoder::kEscapeWaitMs, keys);

  morva::test::ScriptedTerminal terminal;
  for (const morva::KeyEvent& key : keys) terminal.Push(key);
  morva::test::FakePrinter printer;
  morva::Console console(terminal, printer);
  try {
    for (std::uint8_t op = data[0];; op = static_cast<std::uint8_t>(op * 31 + 7)) {
      switch (op % 5) {
        case 0: (void)console.ReadNumber(); break;
        case 1: console.ReadText(op % 2 ? 255 : 79, morva::Console::LineRest::Keep); break;
        case 2: console.ReadText(255, morva::Console::LineRest::Discard); break;
        case 3: console.ReadKey(); break;
        case 4:
          console.SetLineBufferSize(op & 8 ? morva::Console::kFastPrintingLineBuffer
                                           : morva::Console::kStandardLineBuffer);
          break;
      }
    }
  } catch (const morva::test::ScriptExhausted&) {
  } catch (const morva::ProgramEnd&) {
    // The break key.
  }
  return 0;
}
