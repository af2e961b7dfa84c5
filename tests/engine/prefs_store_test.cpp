// The memory store: what every store promises, checked where no disk is needed.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/prefs_store.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

// A missing key and a stored 0 look the same through read(), so the test stores 7 under one key
// and probes its near misses.
TEST(PrefsStore, UnwrittenKeysReadZeroEvenBesideStoredOnes) {
  const auto store = tb::make_memory_prefs_store();
  EXPECT_EQ(store->read("volume"), 0);
  store->write("volume", 7);
  // Prefixes, extensions and a key with an embedded NUL are all other keys.
  for (const std::string_view other : {std::string_view("volum"), std::string_view("volume2"), std::string_view(""),
                                       std::string_view("volume\0x", 8)}) {
    // The four lengths 5, 7, 0 and 8 differ, so the printed size tells which key failed, even the
    // one a NUL would cut short. That key needs its explicit length of 8: built from the bare
    // literal it would end at the NUL and become "volume", which holds 7.
    EXPECT_EQ(store->read(other), 0) << other.size();
  }
  EXPECT_EQ(store->read("volume"), 7);
}

TEST(PrefsStore, WritesReplaceAndEntriesSortByBytes) {
  const auto store = tb::make_memory_prefs_store();
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
  // Seven writes leave six entries, because the second "b" replaces the first. The lowest and
  // highest values cover the ends of the 32-bit range, and the empty string is a key like the
  // others.
  const Entries writes = {{"b", 1}, {"\xc3\xa9t\xc3\xa9", 2}, {"a.b", 3}, {"ab", 4}, {"", lowest}, {"b", highest}, {"a", -1}};
  // write() must also return true when it replaces a value, as the second "b" does.
  for (const auto& [key, value] : writes) EXPECT_TRUE(store->write(key, value)) << key;
  // Bytes above 0x7f sort after ASCII: a comparison through signed char would put "été" first.
  const Entries expected = {{"", lowest}, {"a", -1}, {"a.b", 3}, {"ab", 4}, {"b", highest}, {"\xc3\xa9t\xc3\xa9", 2}};
  EXPECT_EQ(store->entries(), expected);
  EXPECT_EQ(store->read("b"), highest);
}

TEST(PrefsStore, ClearForgetsEverythingAndTheStoreGoesOn) {
  const auto store = tb::make_memory_prefs_store();
  store->write("level.1.stars", 3);
  store->write("music", 1);
  EXPECT_TRUE(store->clear());
  EXPECT_EQ(store->entries(), Entries{});
  EXPECT_EQ(store->read("music"), 0);
  EXPECT_TRUE(store->write("music", 5));
  EXPECT_EQ(store->entries(), (Entries{{"music", 5}}));
}

TEST(PrefsStore, MemoryPathKeepsNothingAndWarnsNothing) {
  std::vector<std::string> warnings;
  const tb::PrefsWarning warn = [&](std::string_view line) { warnings.emplace_back(line); };
  // This store is a temporary, destroyed at the end of the statement, so the 5 is gone before the
  // second store opens.
  tb::open_prefs_store(":memory:", warn)->write("music", 5);
  const auto again = tb::open_prefs_store(":memory:", warn);
  EXPECT_EQ(again->location(), ":memory:");
  EXPECT_EQ(again->read("music"), 0);
  EXPECT_EQ(warnings, std::vector<std::string>{});
}

}  // namespace
