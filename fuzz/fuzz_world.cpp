/*
 * Builds one world on the first call and hands the same one to every later call, so the content is
 * read once and whatever an input changes in the world is still there for the next.
 */
#include "fuzz/fuzz_world.h"

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/register.h"
#include "engine/services/device.h"
#include "game/level/ground_tags.h"
#include "game/register.h"

namespace fuzz {

tb::World& game_world() {
  static tb::World* world = [] {
    auto* w = new tb::World();  // never freed: the fuzzer ends the process without unwinding
    w->add_service(std::make_unique<tb::Device>(2048));
    tb::install_engine(*w);
    game::register_game_scripts(w->registry());
    game::install_ground_tags(*w);
    std::string error;
    if (!tb::load_engine_content(*w, TRAILBOUND_CONTENT_DIR, error)) broken("cannot read the content: " + error);
    return w;
  }();
  return *world;
}

}  // namespace fuzz
