// Story content shown during a level allocates nothing: a hidden group of scripts,
// zones and a body going live (created, started, joining the zone contacts), and the
// timed sequences its scripts start, small or large, are all sized as the scene loads.
// The sequence frames in flight at once stay within what the pool keeps warm for each
// size: a dozen small ones, two of about 3 KiB.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/allocations.h"

namespace {

// Holds n bytes across a wait, so its sequence frame is at least that large.
template <std::size_t N>
tb::Sequence hold(tb::Script& s, int& finished) {
  std::array<char, N> bytes;
  bytes.fill(1);
  co_await s.wait(0.05);
  finished += bytes[N - 1];
}

// A script of the story: starts a short sequence as it starts.
class Story : public tb::Script {
 public:
  TB_COMPONENT(Story)
  static void describe(tb::Describe<Story>&) {}
  void on_start() override { begin(); }
  void on_zone_enter(tb::Collider&) override { ++entered; }
  void begin() { start(hold<64>(*this, finished)); }
  int finished = 0;
  int entered = 0;
};

// The level's controller: shows the story when asked, as the game's handlers do.
class Director : public tb::Script {
 public:
  TB_COMPONENT(Director)
  static void describe(tb::Describe<Director>& d) {
    d.handler("ShowStory", &Director::ShowStory);
    d.handler("Replay", &Director::Replay);
  }
  void ShowStory() { story->set_shown(true); }
  // The story again, with the level's own larger sequences.
  void Replay() {
    for (Story* s : stories) s->begin();
    for (int i = 0; i < 2; ++i) {
      start(hold<700>(*this, finished));
      start(hold<3000>(*this, finished));
    }
  }
  tb::SceneObject* story = nullptr;
  int finished = 0;
  std::vector<Story*> stories;
};

struct PhysicsLiveChangeAllocation : physics_test::PhysicsFixture {
  PhysicsLiveChangeAllocation() {
    world.registry().add<Story>();
    world.registry().add<Director>();
    scene([&](tb::Scene& s) {
      auto& level = s.add_object("level");
      director = &level.add<Director>();
      jeep = &s.add_object("jeep");
      jeep->set_tag("Player");
      jeep->set_local_position({0, 0.5f, 0});
      auto& body = jeep->add<tb::PhysicsBody>();
      body.set_friction_scale(0.0f);  // slides like a vehicle on its wheels
      body.set_feels_hits(true);      // as the game's jeep: its hits are journaled
      physics_test::add_box(*jeep, {1, 1, 1});
      // Hidden story content: zones with scripts ahead of the jeep, and a body with
      // solids of its own.
      auto& story = s.add_object("story", nullptr, false);
      director->story = &story;
      for (int i = 0; i < 12; ++i) {
        auto& z = s.add_object("zone" + std::to_string(i), &story);
        z.set_local_position({3.0f + 2.0f * static_cast<float>(i), 0.5f, 0.0f});
        physics_test::add_box(z, {1, 2, 2}, true);
        director->stories.push_back(&z.add<Story>());
      }
      auto& cart = s.add_object("cart", &story);
      cart.set_local_position({0, 0.5f, 6.0f});
      cart.add<tb::PhysicsBody>();
      physics_test::add_box(cart, {1, 1, 1});
      auto& wheel = s.add_object("wheel", &cart);
      physics_test::add_sphere(wheel, 0.3f);
    });
    world.journal().attach(nullptr);  // the game runs without a journal
    steps(3);                         // the level's own scripts started
  }
  ~PhysicsLiveChangeAllocation() override { world.journal().attach(&journal); }

  Director* director = nullptr;
  tb::SceneObject* jeep = nullptr;
};

TEST_F(PhysicsLiveChangeAllocation, ShowingAHiddenGroupAndPlayingItAllocatesNothing) {
  jeep->find<tb::PhysicsBody>()->set_velocity({10, 0, 0});
  long allocated = 0;
  {
    test::CountAllocations counter;
    EXPECT_TRUE(world.call_handler("Director.ShowStory", std::nullopt));
    steps(150);  // created, started, their sequences run out, the jeep crosses every zone
    allocated = counter.count();
  }
  EXPECT_EQ(allocated, 0);
  // The paths under test ran: every story script started its sequences and saw the jeep.
  for (const Story* s : director->stories) {
    EXPECT_EQ(s->finished, 1);
    EXPECT_EQ(s->entered, 1);
  }
}

TEST_F(PhysicsLiveChangeAllocation, StartingSequencesMidLevelAllocatesNothing) {
  world.call_handler("Director.ShowStory", std::nullopt);
  steps(10);  // the first runs are over
  long allocated = 0;
  {
    test::CountAllocations counter;
    // Called from a directed scene's signal or a button, between frames here.
    tap([&] { world.call_handler("Director.Replay", std::nullopt); }, physics_test::step);
    steps(10);
    tap([&] { world.call_handler("Director.Replay", std::nullopt); }, physics_test::step);
    steps(10);
    allocated = counter.count();
  }
  EXPECT_EQ(allocated, 0);
  for (const Story* s : director->stories) EXPECT_EQ(s->finished, 3);
  EXPECT_EQ(director->finished, 8);
  EXPECT_EQ(world.sequences().alive(), 0u);
}

}  // namespace
