// A damaged content folder, played: the first line names one file of the content
// ("scenes/levels/level3.json", "scenes.json", ...) and a level index, the rest is that
// file's new text. The folder is a private copy of the real content with just that
// file replaced. A refused folder gives one line naming a file of it; an accepted one
// is played for a few seconds of game time by the autopilot (from the gameplay scene
// at that level, or from the menu or splash scene when one of those is damaged), and
// must not crash, fail a load, write a journal line that is not JSON or leave the ten
// levels.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/autopilot.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_play.h"

namespace {

namespace fs = std::filesystem;

constexpr double play_seconds = 4.0;

const std::string& folder() { return fuzz::run_folder("trailbound-fuzz-play-"); }

// The real text of every file that may be damaged, by its path in the folder.
std::map<std::string, std::string>& originals() {
  static std::map<std::string, std::string> files;
  return files;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const std::string& name, const std::string& text) { fuzz::write_file(folder() + "/" + name, text); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::copy_folder(TRAILBOUND_CONTENT_DIR, folder());
  originals()["scenes.json"] = slurp(fs::path(folder()) / "scenes.json");
  for (const auto& f : fs::recursive_directory_iterator(fs::path(folder()) / "scenes")) {
    if (f.path().extension() == ".json") originals()[f.path().lexically_relative(folder()).string()] = slurp(f.path());
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t eol = input.find('\n');
  if (eol == std::string::npos) return 0;
  const std::string head = input.substr(0, eol);
  const std::size_t space = head.find(' ');
  const std::string name = head.substr(0, space);
  auto file = originals().find(name);
  if (file == originals().end()) return 0;
  int level = 0;
  if (space != std::string::npos && space + 1 < head.size() && head[space + 1] >= '0' && head[space + 1] <= '9')
    level = head[space + 1] - '0';

  put(name, input.substr(eol + 1));
  std::string error;
  if (std::unique_ptr<app::Game> game = fuzz::open_game(folder(), error)) {
    const bool menus = name == "scenes/Splash.json" || name == "scenes/MainMenu.json";
    const int first = menus ? game->scenes().index_of(name == "scenes/Splash.json" ? "Splash" : "MainMenu")
                            : game->scenes().index_of("SampleScene");
    app::Autopilot pilot;
    fuzz::play(*game, first < 0 ? 0 : first, level, play_seconds, nullptr, &pilot);
  }
  put(name, file->second);
  return 0;
}
