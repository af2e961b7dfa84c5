// The memory store: what every store promises, checked where no disk is needed.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/prefs_store.h"
#include "tests/support/allocations.h"

namespace {
namespace prefs_store_test {

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

TEST(ServicesPrefsStore, UnwrittenKeysReadZeroEvenBesideStoredOnes) {
  const auto store = tb::make_memory_prefs_store();
  EXPECT_EQ(store->read("volume"), 0);
  store->write("volume", 7);
  // Prefixes, extensions and a key with an embedded NUL are all other keys.
  for (const std::string_view other : {std::string_view("volum"), std::string_view("volume2"), std::string_view(""),
                                       std::string_view("volume\0x", 8)}) {
    EXPECT_EQ(store->read(other), 0) << other.size();
  }
  EXPECT_EQ(store->read("volume"), 7);
}

TEST(ServicesPrefsStore, WritesReplaceAndEntriesSortByBytes) {
  const auto store = tb::make_memory_prefs_store();
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
  const Entries writes = {{"b", 1},     {"\xc3\xa9t\xc3\xa9", 2}, {"a.b", 3}, {"ab", 4},
                          {"", lowest}, {"b", highest},           {"a", -1}};
  for (const auto& [key, value] : writes) EXPECT_TRUE(store->write(key, value)) << key;
  // Bytes above 0x7f sort after ASCII: a comparison through signed char would put "été" first.
  const Entries expected = {{"", lowest}, {"a", -1}, {"a.b", 3}, {"ab", 4}, {"b", highest}, {"\xc3\xa9t\xc3\xa9", 2}};
  EXPECT_EQ(store->entries(), expected);
  EXPECT_EQ(store->read("b"), highest);
}

// A level's finish stores a key never written before; short keys cost no allocation,
// longer ones are kept whole, and either kind keeps the byte order.
TEST(ServicesPrefsStore, NewShortKeysAllocateNothingAndLongKeysAreKeptWhole) {
  const auto store = tb::make_memory_prefs_store();
  const std::string inline_most(32, 'k');  // the longest key kept inline
  const std::string longer = inline_most + "k";
  const std::string nul_key("Level\0", 6);
  long allocated = 0;
  {
    test::CountAllocations counter;
    char level[] = "LevelN";
    for (char digit = '9'; digit >= '0'; --digit) {  // each new key goes in front of the others
      level[5] = digit;
      store->write(level, digit - '0');
    }
    store->write("", -1);
    store->write(nul_key, -2);
    store->write(inline_most, -3);
    store->write("Level3", 30);  // replaced
    allocated = counter.count();
  }
  EXPECT_EQ(allocated, 0);
  store->write(longer, -4);
  store->write("kz", -5);
  Entries expected = {{"", -1}, {nul_key, -2}};
  for (int i = 0; i < 10; ++i) expected.emplace_back("Level" + std::to_string(i), i == 3 ? 30 : i);
  expected.insert(expected.end(), {{inline_most, -3}, {longer, -4}, {"kz", -5}});
  EXPECT_EQ(store->entries(), expected);
  EXPECT_EQ(store->read(longer), -4);
  EXPECT_EQ(store->read(longer + "k"), 0);
  EXPECT_EQ(store->read(inline_most), -3);
}

TEST(ServicesPrefsStore, ClearForgetsEverythingAndTheStoreGoesOn) {
  const auto store = tb::make_memory_prefs_store();
  store->write("level.1.stars", 3);
  store->write("music", 1);
  EXPECT_TRUE(store->clear());
  EXPECT_EQ(store->entries(), Entries{});
  EXPECT_EQ(store->read("music"), 0);
  EXPECT_TRUE(store->write("music", 5));
  EXPECT_EQ(store->entries(), (Entries{{"music", 5}}));
}

TEST(ServicesPrefsStore, MemoryPathKeepsNothingAndWarnsNothing) {
  std::vector<std::string> warnings;
  const tb::PrefsWarning warn = [&](std::string_view line) { warnings.emplace_back(line); };
  tb::open_prefs_store(":memory:", warn)->write("music", 5);
  const auto again = tb::open_prefs_store(":memory:", warn);
  EXPECT_EQ(again->location(), ":memory:");
  EXPECT_EQ(again->read("music"), 0);
  EXPECT_EQ(warnings, std::vector<std::string>{});
}

}  // namespace prefs_store_test
}  // namespace
