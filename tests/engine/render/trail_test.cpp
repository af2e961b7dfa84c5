// Trails: points only while emitting and live, gaps between dashes, minimum spacing,
// fading out to the frame, a full ring, and the journal of emitting.
#include "engine/render/trail.h"

#include "tests/engine/render/effects_fixture.h"

namespace {

// Drives a jeep along x with a trail on a child object and checks which points are kept, where
// they lie and when they end. tyre() loads a fresh scene, drive() moves the jeep and then runs one
// frame per step, and trail() finds the component again on each call. As the move comes before the
// frame, the first point lies one step from the start, not at the origin.
struct RenderTrail : test::EffectsFixture {
  void tyre(const std::string& fields) {
    load(R"({"name": "Jeep", "children": [{"name": "tyremark", "transform": {"position": [0, 0, 1]},
              "components": [{"type": "TrailRenderer")" +
         fields + "}]}]}");
  }
  tb::TrailRenderer& trail() { return get<tb::TrailRenderer>("Jeep/tyremark"); }
  // n frames, the jeep moving dx metres along x before each.
  void drive(int n, float dx) {
    for (int i = 0; i < n; ++i) {
      tb::SceneObject& jeep = at("Jeep");
      jeep.set_local_position(jeep.local_position() + tb::Vec3(dx, 0.0f, 0.0f));
      frames(1);
    }
  }
  // Indices of the points that start a segment.
  std::vector<std::size_t> segment_starts() {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < trail().count(); ++i) {
      if (trail().point(i).starts_segment) out.push_back(i);
    }
    return out;
  }
};

TEST_F(RenderTrail, RecordPointsOnlyWhileEmittingAndLeaveAGapBetweenDashes) {
  tyre(R"(, "time": 100)");
  drive(5, 1.0f);
  trail().set_emitting(false);
  drive(5, 1.0f);
  trail().set_emitting(true);
  drive(3, 1.0f);
  // Points lie at x = 1 to 5, none at 6 to 10 while emitting is off, then at 11 to 13: eight in
  // all, with the second segment starting at index 5.
  ASSERT_EQ(trail().count(), 8u);
  EXPECT_EQ(trail().point(0).position, tb::Vec3(1.0f, 0.0f, 1.0f)) << "world position of the tyre";
  EXPECT_EQ(trail().point(4).position.x, 5.0f);
  EXPECT_EQ(trail().point(5).position.x, 11.0f);
  EXPECT_EQ(segment_starts(), (std::vector<std::size_t>{0, 5}));
}

TEST_F(RenderTrail, HidingClearsTheTrailAndRecordsNothing) {
  tyre(R"(, "time": 100)");
  drive(5, 1.0f);
  at("Jeep").hide();
  EXPECT_EQ(trail().count(), 0u);
  drive(5, 1.0f);
  EXPECT_EQ(trail().count(), 0u);
  at("Jeep").show();
  drive(2, 1.0f);
  EXPECT_EQ(trail().count(), 2u);
  // The old points went when the jeep was hidden, so the first point after showing starts the only
  // segment.
  EXPECT_EQ(segment_starts(), (std::vector<std::size_t>{0}));
}

struct SpacingCase {
  float step;          // metres a frame
  std::size_t points;  // after 10 frames, with a minimum distance of 0.1 m
};

TEST_F(RenderTrail, ANewPointNeedsTheMinimumDistance) {
  // Distance is measured from the last recorded point, not from the last frame. At 0.04 m a frame,
  // 0.12 m has passed after three frames, so points come on frames 1, 4, 7 and 10. At 0.06 m it
  // takes two frames, giving five points. Standing still records only the first.
  const SpacingCase cases[] = {{0.0f, 1}, {0.04f, 4}, {0.06f, 5}, {0.11f, 10}, {0.3f, 10}};
  for (const SpacingCase& c : cases) {
    SCOPED_TRACE(c.step);
    tyre(R"(, "time": 100, "minDistance": 0.1)");
    drive(10, c.step);
    EXPECT_EQ(trail().count(), c.points);
  }
}

TEST_F(RenderTrail, PointsFadeAndEndOnTheFrameTheirTimeHasPassed) {
  tyre(R"(, "time": 0.5)");
  drive(1, 1.0f);
  // Switched off after one frame, so a single point ages alone while the jeep drives on.
  trail().set_emitting(false);
  ASSERT_EQ(trail().count(), 1u);
  EXPECT_EQ(trail().fade(trail().point(0)), 1.0f);
  drive(15, 1.0f);
  // 15 frames are 0.25 s, half of the 0.5 s the point lasts.
  EXPECT_NEAR(trail().fade(trail().point(0)), 0.5f, 1e-5);
  drive(14, 1.0f);
  ASSERT_EQ(trail().count(), 1u) << "29 frames: still there";
  drive(1, 1.0f);
  EXPECT_EQ(trail().count(), 0u) << "30 frames of 1/60 s: gone";
}

TEST_F(RenderTrail, AFullRingDropsTheOldestPoint) {
  tyre(R"(, "time": 100, "maxPoints": 4)");
  drive(6, 1.0f);
  ASSERT_EQ(trail().count(), 4u);
  // Six points at x = 1 to 6 in a ring of four leave 3 to 6, with index 0 still the oldest.
  EXPECT_EQ(trail().point(0).position.x, 3.0f);
  EXPECT_EQ(trail().point(3).position.x, 6.0f);
}

TEST_F(RenderTrail, OnlyChangesOfEmittingAreJournaled) {
  tyre("");
  trail().set_emitting(true);  // authored on
  trail().set_emitting(false);
  trail().set_emitting(false);
  trail().set_emitting(true);
  const auto events = journal.of("trail", "tyremark");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["emitting"], false);
  EXPECT_EQ(events[1]["emitting"], true);
}

}  // namespace
