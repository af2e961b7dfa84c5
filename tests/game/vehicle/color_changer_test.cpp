// The colour fader: the frame on which a blend ends, and the flag/t state table as
// the mud colouring and the bus drive it (flags set directly) and as a tap does.
#include "game/vehicle/ColorChanger.h"

#include <functional>
#include <ostream>
#include <vector>

#include "tests/game/vehicle/props_fixture.h"

namespace {
namespace color_changer_test {

using game::ColorChanger;
using tb::Vec4;

constexpr const char* faders = R"({"objects": [
  {"name": "body", "components": [
    {"type": "Renderer", "mesh": "jeep", "color": [0.9, 0.8, 0.7, 1], "emissionColor": [0, 0, 0, 1]},
    {"type": "ColorChanger",
     "startAlbedoColor": [1, 1, 1, 1], "endAlbedoColor": [0.25, 0.125, 0.0625, 1],
     "startEmissionColor": [0, 0, 0, 1], "endEmissionColor": [0.5, 0.375, 0.25, 0.75]}]}
]})";

const Vec4 start_albedo{1, 1, 1, 1};
const Vec4 end_albedo{0.25f, 0.125f, 0.0625f, 1};
const Vec4 start_emission{0, 0, 0, 1};
const Vec4 end_emission{0.5f, 0.375f, 0.25f, 0.75f};

struct VehicleColorChanger : props_test::PropsFixture {
  VehicleColorChanger() {
    load(faders);
    frames(1);  // the fader starts
  }
  ColorChanger& fader() { return get<ColorChanger>("body"); }
  tb::Renderer& renderer() { return get<tb::Renderer>("body"); }

  // The colours shown are q of the way from the start colours to the end colours;
  // 0 and 1 must be met exactly.
  void expect_look(float q) {
    const tb::MaterialColors c = renderer().colors();
    const Vec4 albedo = start_albedo + (end_albedo - start_albedo) * q;
    const Vec4 emission = start_emission + (end_emission - start_emission) * q;
    if (q == 0.0f || q == 1.0f) {
      EXPECT_EQ(c.albedo, albedo);
      EXPECT_EQ(c.emission, emission);
      return;
    }
    for (glm::length_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(c.albedo[i], albedo[i], 1e-5) << "albedo " << i;
      EXPECT_NEAR(c.emission[i], emission[i], 1e-5) << "emission " << i;
    }
  }
};

struct EndCase {
  const char* name;
  float duration;
  double fps;
  double time_scale;
  int frames;  // the frame, counted from the trigger's, on which the end colours show
};

TEST_F(VehicleColorChanger, ChangeEndsOnTheFrameItsSummedTimeReachesTheDurationThenRests) {
  const EndCase cases[] = {
      {"3 s at 60 fps", 3.0f, 60.0, 1.0, 180},   {"3 s at 30 fps", 3.0f, 30.0, 1.0, 90},
      {"0.5 s at 60 fps", 0.5f, 60.0, 1.0, 30},  {"1 s at 50 fps", 1.0f, 50.0, 1.0, 50},
      {"10 s at 60 fps", 10.0f, 60.0, 1.0, 600}, {"1 s at half speed", 1.0f, 60.0, 0.5, 120},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    world.set_time_scale(c.time_scale);
    fader().duration = c.duration;
    const double dt = 1.0 / c.fps;
    tap([&] { fader().TriggerColorChange(); }, dt);
    frames(c.frames / 2 - 1, dt);
    expect_look(0.5f);
    frames(c.frames / 2 - 1, dt);
    EXPECT_TRUE(fader().isChanging);
    EXPECT_NE(renderer().colors().albedo, end_albedo);

    frames(1, dt);
    expect_look(1.0f);
    EXPECT_FALSE(fader().isChanging);
    EXPECT_EQ(fader().t, 0.0);

    const std::size_t events = journal.of("color").size();
    frames(60, dt);
    EXPECT_EQ(journal.of("color").size(), events) << "a finished change goes on colouring";
    expect_look(1.0f);
    // The authored look, shared with other objects drawn alike, is untouched.
    EXPECT_EQ(renderer().shared_material().albedo, Vec4(0.9f, 0.8f, 0.7f, 1.0f));

    // Back to the start colours for the next case.
    fader().isReverting = true;
    frames(c.frames, dt);
    expect_look(0.0f);
  }
}

// One move of a scenario: something done between frames, then frames, then the state.
struct Move {
  const char* what;
  std::function<void(ColorChanger&)> act;
  int frames;
  bool changing;
  bool reverting;
  double t;
  float look;  // fraction of the way from the start colours to the end colours
};

struct Scenario {
  const char* name;
  std::vector<Move> moves;
  friend void PrintTo(const Scenario& c, std::ostream* os) { *os << c.name; }
};

const auto nothing = [](ColorChanger&) {};
const auto set_changing = [](ColorChanger& f) { f.isChanging = true; };
const auto clear_changing = [](ColorChanger& f) { f.isChanging = false; };
const auto set_reverting = [](ColorChanger& f) { f.isReverting = true; };
const auto set_both = [](ColorChanger& f) { f.isChanging = f.isReverting = true; };
const auto trigger = [](ColorChanger& f) { f.TriggerColorChange(); };

// Frames at 60 fps of a 3 s fader: 180 frames make one blend.
constexpr double step = 1.0 / 180.0;

struct VehicleColorChangerStates : VehicleColorChanger, ::testing::WithParamInterface<Scenario> {};

TEST_P(VehicleColorChangerStates, FlagsAndProgressFollowTheStateTable) {
  for (const Move& m : GetParam().moves) {
    SCOPED_TRACE(m.what);
    m.act(fader());
    frames(m.frames);
    EXPECT_EQ(fader().isChanging, m.changing);
    EXPECT_EQ(fader().isReverting, m.reverting);
    EXPECT_NEAR(fader().t, m.t, 1e-9);
    expect_look(m.look);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, VehicleColorChangerStates,
    ::testing::Values(
        Scenario{"ColouringAfterAWashOffJumpsToTheEnd",
                 {{"mud colouring, a frame short", set_changing, 179, true, false, 179 * step, 179 / 180.0f},
                  {"mud colouring done", nothing, 1, false, false, 0.0, 1.0f},
                  {"rests", nothing, 60, false, false, 0.0, 1.0f},
                  {"wash-off, first frame", set_reverting, 1, false, true, step, 179 / 180.0f},
                  {"wash-off done, t kept", nothing, 179, false, false, 1.0, 0.0f},
                  {"colouring again: done at once", set_changing, 1, false, false, 0.0, 1.0f}}},
        Scenario{"ChangeUnderARevertHoldsThenTheRevertCompletesAtOnce",
                 {{"both flags, change done", set_both, 180, true, true, 1.0, 1.0f},
                  {"holds the end colours, t grows", nothing, 60, true, true, 240 * step, 1.0f},
                  {"change cleared: revert done at once", clear_changing, 1, false, false, 241 * step, 0.0f}}},
        Scenario{"RevertAfterAHalfwayStopStartsFromThatProgress",
                 {{"half a colouring", set_changing, 90, true, false, 0.5, 0.5f},
                  {"stopped halfway", clear_changing, 30, false, false, 0.5, 0.5f},
                  {"revert from t 0.5", set_reverting, 1, false, true, 91 * step, 89 / 180.0f},
                  {"revert done after the other half", nothing, 89, false, false, 1.0, 0.0f}}},
        Scenario{"TriggerDuringARevertRestartsTheChange",
                 {{"colouring done", set_changing, 180, false, false, 0.0, 1.0f},
                  {"a third of a wash-off", set_reverting, 60, false, true, 60 * step, 120 / 180.0f},
                  {"trigger: change from t 0", trigger, 1, true, false, step, 1 / 180.0f},
                  {"change done", nothing, 179, false, false, 0.0, 1.0f}}},
        Scenario{"TriggerTwiceRestartsFromTheStart",
                 {{"two thirds of a change", trigger, 120, true, false, 120 * step, 120 / 180.0f},
                  {"trigger again", trigger, 1, true, false, step, 1 / 180.0f}}}),
    props_test::CaseName());

}  // namespace color_changer_test
}  // namespace
