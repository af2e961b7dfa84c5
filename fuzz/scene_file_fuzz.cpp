// Arbitrary bytes as a scene file. The file sits in a private copy of the content's
// scenes folder, so includes of the real level files resolve, and nothing outside
// that folder is read. A rejected file must give one line naming the file; a loaded
// one no error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "fuzz/fuzz_world.h"

namespace {

namespace fs = std::filesystem;

// The run's private folder (made in LLVMFuzzerInitialize).
const std::string& folder() { return fuzz::run_folder("trailbound-fuzz-scene-"); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::error_code ec;
  fs::copy(fs::path(TRAILBOUND_CONTENT_DIR) / "scenes", folder(), fs::copy_options::recursive, ec);
  if (ec) fuzz::broken("cannot copy the scenes: " + ec.message());
  fuzz::game_world();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = folder() + "/fuzzed.json";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) fuzz::broken("cannot write " + path);
  }
  std::string error;
  const std::unique_ptr<tb::Scene> scene = tb::load_scene_file(fuzz::game_world(), path, "Fuzzed", -1, error);
  if (scene != nullptr) {
    if (!error.empty()) fuzz::broken("a loaded scene came with an error: " + error);
  } else {
    if (!fuzz::one_line(error)) fuzz::broken("a refused scene needs one line of error, got '" + error + "'");
    if (error.rfind(folder() + "/", 0) != 0) fuzz::broken("the error names no file of the scene: " + error);
  }
  return 0;
}
