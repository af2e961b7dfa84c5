// What the page may call: one game object with its frame, taps, driving input and
// view. Everything else stays inside the module.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "app/web/web_game.h"
#include "game/levels.h"

namespace {

// The frame's view goes out as bytes seen in place in the module's memory, so a running
// level allocates nothing for it; the page decodes them before its next call in.
emscripten::val bytes_of(const std::string& text) {
  return emscripten::val(
      emscripten::typed_memory_view(text.size(), reinterpret_cast<const unsigned char*>(text.data())));
}
emscripten::val frame_view(web::WebGame& g, double frame_time) { return bytes_of(g.frame(frame_time)); }
// The live ground's samples, seen in place: the page copies them into its mesh at once.
emscripten::val terrain_heights(web::WebGame& g) {
  const auto h = g.terrain_heights();
  return emscripten::val(emscripten::typed_memory_view(h.size(), h.data()));
}
emscripten::val terrain_surfaces(web::WebGame& g) {
  const auto s = g.terrain_surfaces();
  return emscripten::val(emscripten::typed_memory_view(s.size(), s.data()));
}
emscripten::val terrain_rut_versions(web::WebGame& g) {
  const auto v = g.terrain_rut_versions();
  return emscripten::val(emscripten::typed_memory_view(v.size(), v.data()));
}
// For tools and tests: the view as a string, a copy.
std::string current_view(web::WebGame& g) { return g.view(); }

}  // namespace

EMSCRIPTEN_BINDINGS(trailbound) {
  // How many levels the game has: the page's ?level=N takes 1 to this.
  emscripten::constant("levelCount", game::level_count);
  emscripten::class_<web::WebGame>("WebGame")
      .constructor<std::string>()
      .function("error", &web::WebGame::error)
      .function("warnings", &web::WebGame::warnings)
      .function("startScene", &web::WebGame::start_scene)
      .function("startLevel", &web::WebGame::start_level)
      .function("startReplay", &web::WebGame::start_replay)
      .function("replayText", &web::WebGame::replay_text)
      .function("tap", &web::WebGame::tap)
      .function("drive", &web::WebGame::drive)
      .function("frame", &frame_view)
      .function("view", &current_view)
      .function("storedInt", &web::WebGame::stored_int)
      .function("terrainInfo", &web::WebGame::terrain_info)
      .function("terrainHeights", &terrain_heights)
      .function("terrainSurfaces", &terrain_surfaces)
      .function("terrainRutVersions", &terrain_rut_versions)
      .function("objectPosition", &web::WebGame::object_position);
}
