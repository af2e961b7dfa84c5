// What the journal records, and that it records only real changes.
#include <cmath>
#include <limits>

#include "tests/support/world_fixture.h"

namespace {

struct CoreJournal : test::WorldFixture {};

TEST_F(CoreJournal, ShowAndHideOnlyOnRealChanges) {
  tb::SceneObject* panel = nullptr;
  scene([&](tb::Scene& s) {
    auto& canvas = s.add_object("Canvas");
    panel = &s.add_object("winPanel", &canvas, false);
  });
  panel->hide();  // already hidden: nothing
  panel->show();
  panel->show();
  frames(2);
  panel->hide();
  auto shows = journal.of("show", "winPanel");
  auto hides = journal.of("hide", "winPanel");
  ASSERT_EQ(shows.size(), 1u);
  ASSERT_EQ(hides.size(), 1u);
  EXPECT_EQ(shows[0]["path"], "Canvas/winPanel");
  EXPECT_EQ(shows[0]["scene"], "Test");
  EXPECT_EQ(shows[0]["frame"], 0);
  EXPECT_EQ(hides[0]["frame"], 2);
  EXPECT_DOUBLE_EQ(hides[0]["t"].get<double>(), 0.033);
}

TEST_F(CoreJournal, SceneChangesAndTextAreEscaped) {
  scene([](tb::Scene&) {}, "A \"quoted\" scene");
  ASSERT_EQ(journal.of("scene").size(), 1u);
  EXPECT_EQ(journal.of("scene")[0]["name"], "A \"quoted\" scene");
  EXPECT_EQ(journal.of("scene")[0]["index"], -1);
}

TEST_F(CoreJournal, EveryLineIsValidJsonWhateverBytesATextHolds) {
  scene([](tb::Scene&) {});
  const std::string replacement = "\xef\xbf\xbd";  // U+FFFD
  const std::pair<std::string, std::string> cases[] = {
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // valid UTF-8 is kept
      {"bad \xff end", "bad " + replacement + " end"},           // a stray byte
      {"cut \xe2\x82", "cut " + replacement + replacement},      // a sequence cut short
      {"over\xc0\xaf", "over" + replacement + replacement},      // an overlong '/'
      {"tab\tquote\"nl\n\x01", "tab\tquote\"nl\n\x01"},
  };
  for (const auto& [text, expected] : cases) {
    journal.lines.clear();
    world.journal().event("text").str("text", text);  // the sink parses: bad JSON throws
    ASSERT_EQ(journal.lines.size(), 1u);
    EXPECT_EQ(journal.lines[0]["text"].get<std::string>(), expected);
  }
}

TEST_F(CoreJournal, TheSceneTimeIsAValidNumberHoweverLargeTheClock) {
  // A replay's clock blown up, say: the time no longer fits as milliseconds.
  for (const double t : {1.5, 1e300, -1e300, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(t);
    journal.lines.clear();
    world.journal().clock().scene_time = t;
    world.journal().event("text").str("text", "after");  // the sink parses: bad JSON throws
    ASSERT_EQ(journal.lines.size(), 1u);
    EXPECT_EQ(journal.lines[0]["text"], "after");
    if (std::isfinite(t)) {
      EXPECT_EQ(journal.lines[0]["t"].get<double>(), t);
    } else {
      EXPECT_TRUE(journal.lines[0]["t"].is_null());
    }
  }
}

TEST_F(CoreJournal, NothingIsWrittenWithoutASink) {
  world.journal().attach(nullptr);
  tb::SceneObject* o = nullptr;
  scene([&](tb::Scene& s) { o = &s.add_object("a"); });
  o->hide();
  EXPECT_TRUE(journal.lines.empty());
}

}  // namespace

TEST(CoreJournalNumbers, EveryNumberIsValidJsonWhateverItsSize) {
  struct Case {
    double value;
    const char* expected;  // nullptr: any text that reads back as the value
  };
  const double denormal = std::numeric_limits<double>::denorm_min();
  const Case cases[] = {
      {0.3, "0.3"},
      {-2.5, "-2.5"},
      {0.0, "0"},
      {-0.0000001, "0"},  // rounds to zero: never "-0"
      {denormal, "0"},
      {-denormal, "0"},
      {1e14, "100000000000000"},
      {1e15, nullptr},
      {1e35, nullptr},  // a colour a damaged scene file blew up
      {-1e38, nullptr},
      {static_cast<double>(std::numeric_limits<float>::max()), nullptr},
      {std::numeric_limits<double>::max(), nullptr},
      {-std::numeric_limits<double>::max(), nullptr},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string out = "[";
    tb::append_json_number(out, c.value);
    out += "]";
    const nlohmann::json parsed = nlohmann::json::parse(out);  // throws on bad JSON
    ASSERT_EQ(parsed.size(), 1u);
    if (c.expected != nullptr) {
      EXPECT_EQ(out, std::string("[") + c.expected + "]");
    } else {
      EXPECT_EQ(parsed[0].get<double>(), c.value) << out;
      EXPECT_LE(out.size(), 26u) << out;
    }
  }
}
