// Hostile typing: terminal bytes through the key decoder into the keyboard
// reads (number read, text read, line editor, single keys), with the line
// buffer switched between its two sizes.
#include <cstdint>
#include <deque>
#include <vector>

#include "console/Console.h"
#include "console/keyboard/KeyDecoder.h"

namespace {

struct Exhausted {};

class FuzzTerminal final : public morva::Terminal {
 public:
  explicit FuzzTerminal(std::vector<morva::KeyEvent> keys) : keys_(keys.begin(), keys.end()) {}
  void Present(const morva::ScreenBuffer&) override {}
  void ReadInput(int timeoutMs, std::vector<morva::KeyEvent>& out) override {
    if (timeoutMs >= 0) {
      now_ += timeoutMs;
      return;
    }
    if (keys_.empty()) throw Exhausted{};
    out.push_back(keys_.front());
    keys_.pop_front();
  }
  std::int64_t NowMs() override { return now_; }

 private:
  std::deque<morva::KeyEvent> keys_;
  std::int64_t now_ = 0;
};

class NullPrinter final : public morva::Printer {
 public:
  int Write(std::string_view bytes, std::size_t& taken) override {
    taken = bytes.size();
    return 0;
  }
};

}  // namespace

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

  FuzzTerminal terminal(keys);
  NullPrinter printer;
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
  } catch (const Exhausted&) {
  } catch (const morva::ProgramEnd&) {
    // The break key.
  }
  return 0;
}
