// The ring under particles and trails: oldest first across the wrap, room kept by
// clear, and a new room empties it.
#include "engine/core/ring_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> contents(const tb::RingBuffer<int>& ring) {
  std::vector<int> out;
  for (std::size_t i = 0; i < ring.size(); ++i) out.push_back(ring[i]);
  return out;
}

// A script of steps on a ring of room 3: a number pushes it, '-' drops the oldest,
// 'c' clears.
struct RingCase {
  const char* name;
  std::vector<std::string> steps;
  std::vector<int> expected;  // oldest first
};

class CoreRingBufferSteps : public testing::TestWithParam<RingCase> {};

TEST_P(CoreRingBufferSteps, KeepTheOldestFirst) {
  tb::RingBuffer<int> ring;
  ring.make_room(3);
  for (const std::string& step : GetParam().steps) {
    if (step == "-") {
      ring.pop_front();
    } else if (step == "c") {
      ring.clear();
    } else {
      ring.push_back(std::stoi(step));
    }
  }
  EXPECT_EQ(contents(ring), GetParam().expected);
  EXPECT_EQ(ring.full(), ring.size() == 3u);
  if (!ring.empty()) {
    EXPECT_EQ(ring.front(), GetParam().expected.front());
    EXPECT_EQ(ring.back(), GetParam().expected.back());
  }
}

INSTANTIATE_TEST_SUITE_P(
    RingBuffer, CoreRingBufferSteps,
    testing::Values(RingCase{"Filled", {"1", "2", "3"}, {1, 2, 3}},
                    // The head has moved: the newest lands in front of it in storage.
                    RingCase{"WrappedOnce", {"1", "2", "3", "-", "4"}, {2, 3, 4}},
                    RingCase{"WrappedTwice", {"1", "2", "3", "-", "-", "4", "5", "-", "6"}, {4, 5, 6}},
                    RingCase{"DrainedAfterTheWrap", {"1", "2", "-", "-", "3", "4", "-"}, {4}},
                    // After a clear the ring starts again from its first place.
                    RingCase{"ClearedMidWrap", {"1", "2", "3", "-", "4", "c", "7", "8", "9"}, {7, 8, 9}},
                    RingCase{"ClearedToEmpty", {"1", "2", "c"}, {}}),
    [](const testing::TestParamInfo<RingCase>& p) { return std::string(p.param.name); });

TEST(CoreRingBuffer, ForEachChangesEveryItemInPlaceOldestFirst) {
  tb::RingBuffer<int> ring;
  ring.make_room(3);
  for (int v : {1, 2, 3}) ring.push_back(v);
  ring.pop_front();
  ring.push_back(4);
  std::vector<int> seen;
  ring.for_each([&seen](int& v) {
    seen.push_back(v);
    v *= 10;
  });
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(contents(ring), (std::vector<int>{20, 30, 40}));
}

TEST(CoreRingBuffer, NewRoomEmptiesTheRing) {
  tb::RingBuffer<int> ring;
  EXPECT_FALSE(ring.has_room());
  ring.make_room(2);
  ring.push_back(1);
  ring.push_back(2);
  ring.pop_front();
  ring.make_room(4);
  EXPECT_TRUE(ring.empty());
  EXPECT_EQ(ring.capacity(), 4u);
  for (int v : {5, 6, 7, 8}) ring.push_back(v);
  EXPECT_EQ(contents(ring), (std::vector<int>{5, 6, 7, 8}));
}

}  // namespace
