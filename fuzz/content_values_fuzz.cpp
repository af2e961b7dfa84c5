// The real content with a few of its numbers changed, played: each line of the input
// is "FILE INDEX VALUE", and sets the INDEX-th number (counted through the file's JSON
// in order, modulo how many it holds) of that scene file to VALUE. A refused folder
// gives one line naming a file of it; an accepted one is played by the autopilot for
// a second of game time on the level of the file (the gameplay scene's own file on
// the first level), under the sanitizers: no crash, no hang in a physics step, no
// journal line that is not JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_play.h"
#include "game/levels.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double play_seconds = 1.0;
constexpr int max_changes = 8;

const std::string& folder() { return fuzz::run_folder("trailbound-fuzz-values-"); }

struct File {
  std::string text;  // as the content has it
  json doc;
  int level = 0;  // where it is played
};

std::map<std::string, File>& files() {
  static std::map<std::string, File> all;
  return all;
}

void numbers_of(json& node, std::vector<json*>& out) {
  if (node.is_number()) {
    out.push_back(&node);
  } else if (node.is_structured()) {
    for (json& child : node) numbers_of(child, out);
  }
}

void put(const std::string& name, const std::string& text) { fuzz::write_file(folder() + "/" + name, text); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::copy_folder(TRAILBOUND_CONTENT_DIR, folder());
  const auto add = [](const std::string& name, int level) {
    std::ifstream in(folder() + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    File f{s.str(), json::parse(s.str()), level};
    files().emplace(name, std::move(f));
  };
  add("scenes/SampleScene.json", 0);
  for (int i = 1; i <= game::level_count; ++i) add("scenes/levels/level" + std::to_string(i) + ".json", i - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::map<std::string, json> changed;
  const File* played = nullptr;
  int changes = 0;
  for (std::string line; std::getline(lines, line) && changes < max_changes;) {
    std::istringstream words(line);
    std::string name;
    std::string index_text;
    std::string value_text;
    if (!(words >> name >> index_text >> value_text)) continue;
    const auto file = files().find(name);
    if (file == files().end()) continue;
    char* end = nullptr;
    const unsigned long long index = std::strtoull(index_text.c_str(), &end, 10);
    if (*end != '\0') continue;
    const double value = std::strtod(value_text.c_str(), &end);
    if (*end != '\0') continue;
    auto [doc, fresh] = changed.try_emplace(name, file->second.doc);
    std::vector<json*> numbers;
    numbers_of(doc->second, numbers);
    if (numbers.empty()) continue;
    // A whole number stays one where it fits, so that an index or a count is reached too.
    json& at = *numbers[index % numbers.size()];
    if (at.is_number_integer() && value > -9e18 && value < 9e18 &&
        value == static_cast<double>(static_cast<long long>(value))) {
      at = static_cast<long long>(value);
    } else {
      at = value;  // not finite: written as null, a value of the wrong type
    }
    if (played == nullptr) played = &file->second;
    ++changes;
  }
  for (const auto& [name, doc] : changed) put(name, doc.dump(1));
  std::string error;
  if (std::unique_ptr<app::Game> game = fuzz::open_game(folder(), error)) {
    const int first = game->scenes().index_of("SampleScene");
    app::Autopilot pilot({true});
    fuzz::play(*game, first < 0 ? 0 : first, played != nullptr ? played->level : 0, play_seconds, nullptr, &pilot);
  }
  for (const auto& [name, doc] : changed) put(name, files()[name].text);
  return 0;
}
