// Particle systems: emission only while live, playback speed, particle ends, a full
// buffer, and the journal of start size and speed.
#include "engine/render/particles.h"

#include "tests/engine/render/effects_fixture.h"

namespace {

// Runs particle systems authored as JSON inside a live world and checks counts, ages and sizes
// after an exact number of frames. spray() loads a fresh scene with a jeep and a child carrying
// the system, frames() advances time by 1/60 s a frame, and ps() looks the component up again on
// each call, so it follows the scene loaded last. Setters are called between frames, and their
// effect is read from the particles or from the journal.
struct RenderParticles : test::EffectsFixture {
  void spray(const std::string& fields, bool shown = true) {
    load(R"({"name": "Jeep", "children": [{"name": "spray", "shown": )" + std::string(shown ? "true" : "false") +
         R"(, "components": [{"type": "ParticleSystem", )" + fields + "}]}]}");
  }
  tb::ParticleSystem& ps() { return get<tb::ParticleSystem>("Jeep/spray"); }
};

TEST_F(RenderParticles, EmitOnlyWhileLive) {
  spray(R"("rate": 10, "lifetime": 100)", false);
  frames(60);
  EXPECT_EQ(ps().count(), 0u);
  at("Jeep/spray").show();
  frames(60);
  // 60 frames make one second, and at a rate of 10 that gives 10 particles; the hidden second
  // before it left nothing owed.
  EXPECT_EQ(ps().count(), 10u);
  at("Jeep").hide();
  EXPECT_EQ(ps().count(), 0u) << "hiding clears the particles";
  frames(60);
  EXPECT_EQ(ps().count(), 0u);
  at("Jeep").show();
  frames(30);
  EXPECT_EQ(ps().count(), 5u) << "emission starts afresh when shown again";
}

struct SpeedCase {
  float speed;
  int frames;
  std::size_t count;  // with rate 10 a second of playback
  float oldest_age;   // seconds of playback
};

TEST_F(RenderParticles, PlaybackSpeedScalesEmissionAndAgeing) {
  // At speed 3, 60 frames are 3 s of playback: 30 particles, the oldest emitted at 0.1 s and so
  // aged 2.9. Speed 0 stops emission altogether.
  const SpeedCase cases[] = {{1.0f, 60, 10, 0.9f}, {3.0f, 60, 30, 2.9f}, {0.5f, 60, 5, 0.4f}, {0.0f, 60, 0, 0.0f}};
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.speed);
    spray(R"("rate": 10, "lifetime": 100)");
    ps().set_playback_speed(c.speed);
    frames(c.frames);
    ASSERT_EQ(ps().count(), c.count);
    if (c.count > 0) {
      EXPECT_NEAR(ps().particle(0).age, c.oldest_age, 1e-4);
    }
  }
}

TEST_F(RenderParticles, ParticlesEndAtTheirLifetime) {
  spray(R"("rate": 60, "lifetime": 0.5)");  // one particle a frame at 60 fps
  for (int f = 0; f < 120; ++f) {
    frames(1);
    ASSERT_GT(ps().count(), 0u);
    EXPECT_LT(ps().particle(0).age, 0.5f) << "frame " << f;
  }
  EXPECT_EQ(ps().count(), 30u) << "steady: half a second of particles";
}

TEST_F(RenderParticles, AFullBufferEmitsAgainOnceTheOldestEnd) {
  spray(R"("rate": 60, "lifetime": 0.25, "maxParticles": 4)");  // one a frame, each lasting 15 frames
  frames(4);
  EXPECT_EQ(ps().count(), 4u);
  frames(11);
  ASSERT_EQ(ps().count(), 4u) << "never more than the buffer";
  EXPECT_NEAR(ps().particle(3).age, 11.0f / 60.0f, 1e-5) << "nothing emitted while full";
  frames(1);  // the first particle ends: room for one more
  ASSERT_EQ(ps().count(), 4u);
  // After 15 frames the ages are 14, 13, 12 and 11 frames. On the 16th the oldest reaches 15
  // frames, its lifetime, and leaves; the next becomes particle 0 at 14 frames, and a new one
  // joins at age 0.
  EXPECT_NEAR(ps().particle(0).age, 14.0f / 60.0f, 1e-5);
  EXPECT_EQ(ps().particle(3).age, 0.0f);
}

TEST_F(RenderParticles, StartSizeAppliesToParticlesEmittedFromThenOn) {
  spray(R"("rate": 60, "lifetime": 100, "startSize": 1.3)");
  frames(3);
  ps().set_start_size(0.8f);
  frames(2);
  ASSERT_EQ(ps().count(), 5u);
  EXPECT_FLOAT_EQ(ps().particle(0).size, 1.3f);
  EXPECT_FLOAT_EQ(ps().particle(2).size, 1.3f);
  EXPECT_FLOAT_EQ(ps().particle(4).size, 0.8f);
}

TEST_F(RenderParticles, OnlyChangesAreJournaled) {
  spray(R"("startSize": 1.3, "speed": 1)");
  for (int step = 0; step < 5; ++step) ps().set_start_size(0.8f);  // a zone sets it every physics step
  for (int frame = 0; frame < 5; ++frame) ps().set_playback_speed(3.0f);
  ps().set_playback_speed(-2.0f);
  ps().set_playback_speed(0.0f);
  const auto events = journal.of("particles", "spray");
  // Size 1.3 to 0.8, speed 1 to 3, then 3 to 0. The last call asks for the 0 that -2 already
  // became, so it adds no event.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_NEAR(events[0]["start_size"].get<double>(), 0.8, 1e-6);
  EXPECT_EQ(events[0]["speed"], 1);
  EXPECT_EQ(events[1]["speed"], 3);
  EXPECT_EQ(events[2]["speed"], 0) << "a negative speed counts as 0";
}

}  // namespace
