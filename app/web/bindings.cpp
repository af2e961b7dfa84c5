// What the page may call: one game object with its frame, taps, driving input and
// view. Everything else stays inside the module.
#include <emscripten/bind.h>

#include "app/web/web_game.h"

namespace {

// embind copies strings out; the view is a fresh JS string each frame.
std::string frame_view(web::WebGame& g, double frame_time) { return g.frame(frame_time); }
std::string current_view(web::WebGame& g) { return g.view(); }

}  // namespace

EMSCRIPTEN_BINDINGS(trailbound) {
  emscripten::class_<web::WebGame>("WebGame")
      .constructor<std::string>()
      .function("error", &web::WebGame::error)
      .function("warnings", &web::WebGame::warnings)
      .function("startScene", &web::WebGame::start_scene)
      .function("startLevel", &web::WebGame::start_level)
      .function("tap", &web::WebGame::tap)
      .function("drive", &web::WebGame::drive)
      .function("frame", &frame_view)
      .function("view", &current_view)
      .function("storedInt", &web::WebGame::stored_int)
      .function("objectPosition", &web::WebGame::object_position);
}
