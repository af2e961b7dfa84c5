// A ghost's poses: taken at the interval's multiples of run time whatever the frames,
// played back between them, and stored so that what comes back is what went in, or
// nothing with a word on what is wrong.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/fnv.h"
#include "game/records/ghost_track.h"

namespace {
namespace ghost_track_test {

using game::GhostPose;
using game::GhostTrack;

// A jeep driving a curve: 8 m/s along x, climbing, turning 40 degrees a second.
GhostPose drive(double t) {
  const auto f = static_cast<float>(t);
  return {tb::Vec3(8.0f * f, 0.3f * f, 2.0f * f * f),
          glm::angleAxis(glm::radians(40.0f * f), glm::normalize(tb::Vec3(0.1f, 1.0f, 0.0f)))};
}

void expect_near(const GhostPose& a, const GhostPose& b, float metres, const char* what) {
  EXPECT_LT(glm::length(a.position - b.position), metres) << what;
  EXPECT_GT(std::abs(glm::dot(a.rotation, b.rotation)), 1.0f - 1e-6f) << what;
}

// A stored ghost of level 3 (content 0xfeed) whose poses change by the given steps,
// seven a pose (x, y, z, then the rotation's x, y, z, w), with a check that matches:
// what a crafted file holds, past the check that catches damage.
std::string crafted(const std::vector<std::int64_t>& steps) {
  std::string out = "TBG1";
  const auto put = [&out](std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  put(3, 1);
  put(200, 2);
  put(0xfeed, 8);
  put(1000, 4);
  put(steps.size() / 7, 4);
  for (const std::int64_t s : steps) {
    auto z = (static_cast<std::uint64_t>(s) << 1) ^ static_cast<std::uint64_t>(s >> 63);
    for (; z >= 0x80; z >>= 7) out.push_back(static_cast<char>((z & 0x7f) | 0x80));
    out.push_back(static_cast<char>(z));
  }
  put(tb::fnv1a32(out), 4);
  return out;
}

GhostTrack recorded(double seconds, double frame) {
  GhostTrack track;
  track.reset();
  track.begin(drive(0.0));
  for (double t = frame; t <= seconds + 1e-9; t += frame) track.advance(t, drive(t));
  return track;
}

TEST(RecordsGhostTrack, PosesFallOnTheIntervalWhateverTheFramesAndPlayBackBetween) {
  // 60 frames a second, and a slow device whose frames leap past several poses at once.
  for (const double frame : {1.0 / 60.0, 0.45}) {
    SCOPED_TRACE(frame);
    const GhostTrack track = recorded(9.0, frame);
    ASSERT_EQ(track.size(), 46u);  // 0 to 9 s
    // Each pose lies between the frames around it, on the chord of the curve.
    const float chord = frame > 0.1 ? 0.25f : 1e-3f;
    for (std::size_t k = 0; k < track.size(); ++k) {
      expect_near(track.poses()[k], drive(static_cast<double>(k) * GhostTrack::interval), chord, "pose");
    }
    expect_near(track.at(4.1), drive(4.1), chord + 0.02f, "between poses");
    expect_near(track.at(-1.0), drive(0.0), 1e-4f, "before the start");
    expect_near(track.at(30.0), track.poses().back(), 1e-4f, "after the end");
  }
}

TEST(RecordsGhostTrack, TheStoredFormGivesBackItsPosesOrSaysWhatIsWrong) {
  const GhostTrack track = recorded(60.0, 1.0 / 60.0);
  std::string bytes;
  track.encode(3, 0xfeedULL, 61867, bytes);
  EXPECT_LT(bytes.size(), 4000u) << "a minute's run takes a few kilobytes";

  GhostTrack back;
  std::int32_t ms = 0;
  std::string error;
  ASSERT_TRUE(back.decode(bytes, 3, 0xfeedULL, ms, error)) << error;
  EXPECT_EQ(ms, 61867);
  ASSERT_EQ(back.size(), track.size());
  for (std::size_t k = 0; k < track.size(); ++k) expect_near(back.poses()[k], track.poses()[k], 0.01f, "stored pose");

  std::string flipped = bytes;
  flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x10);
  const struct {
    const char* name;
    std::string bytes;
    std::int32_t level;
    std::uint64_t content;
    const char* says;
  } cases[] = {
      {"cut short", bytes.substr(0, bytes.size() - 100), 3, 0xfeed, "damaged or truncated"},
      {"cut to its first bytes", bytes.substr(0, 2), 3, 0xfeed, "truncated (2 bytes)"},
      {"a byte changed", flipped, 3, 0xfeed, "damaged or truncated"},
      {"of another level", bytes, 4, 0xfeed, "made on level 3"},
      {"of other content", bytes, 3, 0xbeef, "made with other content (000000000000feed"},
      {"something else", "{\"poses\": []}", 3, 0xfeed, "not a ghost"},
      {"nothing", "", 3, 0xfeed, "truncated (0 bytes)"},
      // Checked as a whole, then step by step: a sum past the 64 bits is refused, not wrapped.
      {"a step of the largest int, then one more", crafted({INT64_MAX, 0, 0, 0, 0, 0, 32767, 1, 0, 0, 0, 0, 0, 0}), 3,
       0xfeed, "pose 1 is out of range"},
      {"a step of the smallest int", crafted({0, INT64_MIN, 0, 0, 0, 0, 32767}), 3, 0xfeed, "pose 1 is out of range"},
      {"steps that walk past the limit", crafted({2000000000, 0, 0, 0, 0, 0, 32767, 1, 0, 0, 0, 0, 0, 0}), 3, 0xfeed,
       "pose 2 is out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GhostTrack t;
    std::string why;
    EXPECT_FALSE(t.decode(c.bytes, c.level, c.content, ms, why));
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    EXPECT_TRUE(t.empty());
  }
}

}  // namespace ghost_track_test
}  // namespace
