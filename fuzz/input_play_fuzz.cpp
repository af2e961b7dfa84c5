// An input script, played on the real content: an optional first line "# level N"
// picks the level (0 by default). A refused script is the parser's target's concern;
// an accepted one is played from the level's start for a few seconds of game time
// and must not crash, fail a load, write a journal line that is not JSON or leave
// the ten levels, whatever it taps or calls and whenever.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_play.h"

namespace {
constexpr double play_seconds = 4.0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int level = 0;
  const std::string tag = "# level ";
  if (text.rfind(tag, 0) == 0 && text.size() > tag.size() && text[tag.size()] >= '0' && text[tag.size()] <= '9')
    level = text[tag.size()] - '0';
  std::string error;
  std::unique_ptr<app::Game> game = fuzz::open_game(TRAILBOUND_CONTENT_DIR, error);
  if (game == nullptr) fuzz::broken("cannot open the real content: " + error);
  std::vector<app::InputLine> lines;
  if (!app::parse_input_script(text, "fuzzed.txt", game->world().registry(), lines, error)) return 0;
  app::InputPlayer input(std::move(lines));
  fuzz::play(*game, game->scenes().index_of("SampleScene"), level, play_seconds, &input, nullptr);
  return 0;
}
