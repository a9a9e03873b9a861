// Text layout over the game's real font: wrapping a label whose text is one long unbreakable word
// (a pasted address, a photo's long file name), at a few lengths, to show the cost grows with the
// length and not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/text_raster.h"
#include "engine/ui/text.h"
#include "support/test_fonts.h"

namespace jig {
namespace {

void BM_WrapLongWord(benchmark::State& state) {
  TextStyle style;
  style.fontPath = std::string(JIGSWAP_ASSETS_DIR) + "/" + Text::kDefaultFont;
  style.pixelSize = 40;
  style.wrapWidth = 900;
  const std::string word(static_cast<size_t>(state.range(0)), 'w');
  FontLibrary& fonts = test::SharedTestFonts();
  for (auto _ : state) benchmark::DoNotOptimize(MeasureText(fonts, style, word));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WrapLongWord)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jig
