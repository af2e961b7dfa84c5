#pragma once
// A world set up as the game runs it (every engine system installed, every game
// script registered), with a recording journal and frame stepping.
#include "game/level/ground_tags.h"
#include "game/register.h"
#include "tests/support/world_fixture.h"

namespace test {

struct GameFixture : WorldFixture {
  GameFixture() : WorldFixture(true) {
    game::register_game_scripts(world.registry());
    game::install_ground_tags(world);
  }
};

}  // namespace test
