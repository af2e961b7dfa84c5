// The browser's preference store, run under node with a stand-in localStorage that
// behaves as the browser's does (string values, setItem that may throw).
#include "engine/services/web/local_storage_prefs_store.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// A Map-backed localStorage with the browser's surface; refuse_writes makes setItem
// throw as a full or private-mode storage does.
// JavaScript inside: clang-format would read it as C++.
// clang-format off
EM_JS(void, fake_storage_install, (), {
  const items = new Map();
  globalThis.tbRefuseWrites = false;
  globalThis.localStorage = {
    get length() { return items.size; },
    key(i) { return i < items.size ? Array.from(items.keys())[i] : null; },
    getItem(k) { return items.has(k) ? items.get(k) : null; },
    setItem(k, v) {
      // Thrown before the map is touched, so a refused write leaves the old value, or no value, in
      // place.
      if (globalThis.tbRefuseWrites) throw new Error("QuotaExceededError");
      items.set(k, String(v));
    },
    removeItem(k) { items.delete(k); },
  };
});
// Deleting a property that is already gone is no error in JavaScript, so a test may call this
// itself and the fixture's destructor may call it again.
EM_JS(void, fake_storage_remove, (), {
  delete globalThis.localStorage;
  delete globalThis.tbRefuseWrites;
});
EM_JS(void, fake_storage_refuse_writes, (), { globalThis.tbRefuseWrites = true; });
// Goes through setItem, so it throws as well once writes are refused; values must be planted
// before that.
EM_JS(void, fake_storage_put, (const char* key, const char* value), {
  globalThis.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
});
// First half of a two-step read: the text is parked in a global and its UTF-8 length, without the
// terminator, is returned so that the caller can size a buffer. A missing key becomes "<absent>",
// which tells it apart from a key holding an empty string.
EM_JS(int, fake_storage_get_size, (const char* key), {
  const v = globalThis.localStorage.getItem(UTF8ToString(key));
  globalThis.tbRaw = v === null ? "<absent>" : v;
  return lengthBytesUTF8(globalThis.tbRaw);
});
// Must follow fake_storage_get_size for the same key. stringToUTF8 counts the terminating NUL in
// its limit, hence size + 1; the extra byte lands on the terminator std::string already keeps
// after its last character.
EM_JS(void, fake_storage_get_copy, (char* out, int size), { stringToUTF8(globalThis.tbRaw, out, size + 1); });
// clang-format on

namespace {

// Each test gets a new, empty storage, and the destructor takes it away again.
struct ServicesLocalStoragePrefsStore : ::testing::Test {
  ServicesLocalStoragePrefsStore() { fake_storage_install(); }
  ~ServicesLocalStoragePrefsStore() override { fake_storage_remove(); }

  // The warning callback holds this fixture's address, so a store must not outlive the test that
  // opened it. Every store opened on the same fixture adds to the same list.
  std::unique_ptr<tb::PrefsStore> open() {
    return tb::open_local_storage_prefs_store("trailbound.", [this](std::string_view l) { warnings.emplace_back(l); });
  }
  static std::string raw(const char* key) {
    const int size = fake_storage_get_size(key);
    std::string out(static_cast<std::size_t>(size), '\0');
    fake_storage_get_copy(out.data(), size);
    return out;
  }
  static void put(const char* key, const char* value) { fake_storage_put(key, value); }

  std::vector<std::string> warnings;
};

TEST_F(ServicesLocalStoragePrefsStore, ValuesSurviveReopeningAndOtherKeysAreLeftAlone) {
  // Lacks the store's prefix; it has to survive the clear() at the end.
  put("someone.else", "7");
  {
    // The inner scope destroys the first store, so the second one can only know what reached
    // localStorage.
    auto s = open();
    EXPECT_EQ(s->read("Level3"), 0);
    EXPECT_TRUE(s->write("Level3", 1));
    // The lowest 32-bit integer, written as a subtraction because 2147483648 alone does not fit an
    // int.
    EXPECT_TRUE(s->write("Controls", -2147483647 - 1));
    EXPECT_TRUE(s->write("", 5));  // the empty key is a key like any other
    // A record beside them, bytes of every value: stored as text, read back as bytes.
    EXPECT_TRUE(s->write_record("Ghost3", std::string("TBG1\0\xff\x80", 7)));
  }
  // Planted from outside the store, under the name it gives records: prefix, then "record/", then
  // the key.
  put("trailbound.record/Ghost4", "not base64!");
  auto s = open();
  ASSERT_NE(s->read_record("Ghost3"), nullptr);
  EXPECT_EQ(*s->read_record("Ghost3"), std::string("TBG1\0\xff\x80", 7));
  // The integer key "record/Ghost3" would have the same storage name as the record. It reads 0
  // and, as the warning count below shows, without a complaint; the one warning belongs to Ghost4.
  EXPECT_EQ(s->read("record/Ghost3"), 0) << "a record is no integer key";
  EXPECT_EQ(s->read_record("Ghost4"), nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("'trailbound.record/Ghost4' is not base64"), std::string::npos) << warnings[0];
  warnings.clear();
  EXPECT_EQ(s->read("Level3"), 1);
  EXPECT_EQ(s->read("Controls"), -2147483647 - 1);
  EXPECT_EQ(s->read(""), 5);
  EXPECT_EQ(s->read("else"), 0);
  EXPECT_EQ(raw("trailbound.Level3"), "1");
  EXPECT_TRUE(s->clear());
  EXPECT_EQ(raw("trailbound.Level3"), "<absent>");
  EXPECT_EQ(raw("trailbound.record/Ghost3"), "<absent>");
  EXPECT_EQ(raw("someone.else"), "7");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ServicesLocalStoragePrefsStore, ValuesThatAreNotIntegersReadAsZeroAreNamedAndKept) {
  struct Case {
    const char* value;
    bool valid;
    std::int32_t reads;
  };
  // The whole text must be a decimal integer that fits 32 bits: 2147483648 is one past the
  // highest, while " 3" and "3x" fail on a single stray character.
  const Case cases[] = {{"12", true, 12},         {"-4", true, -4}, {"", false, 0},   {"1.5", false, 0},
                        {"2147483648", false, 0}, {" 3", false, 0}, {"3x", false, 0}, {"true", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    warnings.clear();
    put("trailbound.Music", c.value);
    auto s = open();
    EXPECT_EQ(s->read("Music"), c.reads);
    ASSERT_EQ(warnings.size(), c.valid ? 0u : 1u);
    if (!c.valid) EXPECT_NE(warnings[0].find("trailbound.Music"), std::string::npos) << warnings[0];
    EXPECT_EQ(raw("trailbound.Music"), c.value);  // never thrown away on reading
  }
}

TEST_F(ServicesLocalStoragePrefsStore, ARefusedWriteIsKeptForTheVisitAndWarnedOnce) {
  auto s = open();
  fake_storage_refuse_writes();
  // False says the value did not reach the storage, yet the store still holds it, so the reads
  // below give 1. The second refusal fails the same way but adds no second warning.
  EXPECT_FALSE(s->write("Level0", 1));
  EXPECT_FALSE(s->write("Level1", 1));
  EXPECT_EQ(s->read("Level0"), 1);
  EXPECT_EQ(s->read("Level1"), 1);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(raw("trailbound.Level0"), "<absent>");
}

TEST_F(ServicesLocalStoragePrefsStore, WithoutLocalStorageTheGameRunsOnFromMemory) {
  // Must come before open(), which is where the missing storage is noticed and the one warning
  // given.
  fake_storage_remove();
  auto s = open();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(s->location(), ":memory:");
  EXPECT_FALSE(s->write("Controls", 1));
  EXPECT_EQ(s->read("Controls"), 1);
}

}  // namespace
