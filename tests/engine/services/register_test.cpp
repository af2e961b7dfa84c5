// The services' set-up: a world gets stored preferences of its own, and a store the
// app opened first (the player's) is never swapped for an empty one.
#include "engine/services/register.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/register.h"
#include "engine/services/preferences.h"
#include "engine/services/prefs_store.h"
#include "tests/support/world_fixture.h"

namespace {

// Four set-ups are run: each installer once on a bare world and once on a world that already holds
// preferences. Each case has its own world and journal, so nothing carries over.
TEST(ServicesRegister, AWorldKeepsThePreferencesItWasGivenAndOtherwiseGetsItsOwn) {
  struct Case {
    const char* what;
    bool given_first;
    void (*install)(tb::World&);
  };
  const Case cases[] = {
      {"services alone, nothing given", false, tb::install_services},
      {"the whole engine, nothing given", false, tb::install_engine},
      {"services alone, a store given first", true, tb::install_services},
      {"the whole engine, a store given first", true, tb::install_engine},
  };
  for (const Case& c : cases) {
    tb::World world;
    test::RecordingSink journal;
    world.journal().attach(&journal);
    tb::Preferences* given = nullptr;
    if (c.given_first) {
      auto store = tb::make_memory_prefs_store();
      // Written straight to the store, before any Preferences wraps it, so it is a mark the
      // journal does not see. An empty store would read 0 here, so reading 1 after the install
      // proves the contents survived too.
      store->write("Level0", 1);
      auto prefs = std::make_unique<tb::Preferences>(world.journal(), std::move(store));
      // Taken before the move: the world owns the object from then on, and this pointer only
      // serves to compare addresses.
      given = prefs.get();
      world.set_prefs(std::move(prefs));
    }
    c.install(world);
    ASSERT_TRUE(world.has_prefs()) << c.what;
    if (given != nullptr) {
      EXPECT_EQ(&world.prefs(), given) << c.what;
    }
    EXPECT_EQ(world.prefs().read_int("Level0"), c.given_first ? 1 : 0) << c.what;
    world.prefs().write_int("Music", 1);
    EXPECT_EQ(world.prefs().read_int("Music"), 1) << c.what;
    EXPECT_EQ(journal.of("pref").size(), 1u) << c.what << ": the write is journaled once";
    // The sink is declared after the world and so destroyed before it; detaching keeps the world
    // from holding a dead pointer during its own teardown.
    world.journal().attach(nullptr);
  }
}

}  // namespace
