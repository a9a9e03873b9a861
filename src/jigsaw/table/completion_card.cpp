/*
 * Builds the card's text line by line, ending early when there is no best time to show.
 */
#include "jigsaw/table/completion_card.h"

#include "jigsaw/table/play_time.h"

namespace jig {

std::string CompletionCardText(const CompletionCardTexts& texts, int seconds, const PlayResult* result) {
  std::string text = texts.solved + "\n\n" + texts.timeLabel + " " + FormatPlayTime(seconds);
  if (!result) return text;
  if (result->newBestTime) return text + "\n" + texts.newBest;
  std::string best = texts.bestFormat;
  const size_t at = best.find("{0}");
  const std::string shown = FormatPlayTime(result->after.bestSeconds);
  // A format without "{0}" gets the time appended; otherwise its three characters are replaced, so
  // "BEST {0}" becomes "BEST 3:12".
  if (at == std::string::npos) return text + "\n" + best + " " + shown;
  return text + "\n" + best.replace(at, 3, shown);
}

}  // namespace jig
