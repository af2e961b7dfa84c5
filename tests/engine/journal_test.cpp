// What the journal records, and that it records only real changes.
#include "tests/support/world_fixture.h"

namespace {

// Adds nothing to the fixture; it gives these tests their own suite name.
struct JournalEvents : test::WorldFixture {};

// Five calls on the panel make two changes. The first hide() and the second show() find the flag
// already as asked and must leave no line.
TEST_F(JournalEvents, ShowAndHideOnlyOnRealChanges) {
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
  // Fatal checks, since indexing an empty list below would be undefined.
  ASSERT_EQ(shows.size(), 1u);
  ASSERT_EQ(hides.size(), 1u);
  EXPECT_EQ(shows[0]["path"], "Canvas/winPanel");
  EXPECT_EQ(shows[0]["scene"], "Test");
  EXPECT_EQ(shows[0]["frame"], 0);
  EXPECT_EQ(hides[0]["frame"], 2);
  // Two frames of 1/60 s make 0.0333 s; the journal keeps three decimals.
  EXPECT_DOUBLE_EQ(hides[0]["t"].get<double>(), 0.033);
}

TEST_F(JournalEvents, SceneChangesAndTextAreEscaped) {
  scene([](tb::Scene&) {}, "A \"quoted\" scene");
  ASSERT_EQ(journal.of("scene").size(), 1u);
  EXPECT_EQ(journal.of("scene")[0]["name"], "A \"quoted\" scene");
  // The fixture's scene is given a name but no index of its own, which the journal shows as -1.
  EXPECT_EQ(journal.of("scene")[0]["index"], -1);
}

TEST_F(JournalEvents, EveryLineIsValidJsonWhateverBytesATextHolds) {
  scene([](tb::Scene&) {});
  const std::string replacement = "\xef\xbf\xbd";  // U+FFFD
  // Bad input costs one U+FFFD per byte, not per sequence: the two bytes left of a cut three-byte
  // character become two marks, as do the two of the overlong slash. Control characters come back
  // unchanged after parsing.
  const std::pair<std::string, std::string> cases[] = {
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // valid UTF-8 is kept
      {"bad \xff end", "bad " + replacement + " end"},              // a stray byte
      {"cut \xe2\x82", "cut " + replacement + replacement},          // a sequence cut short
      {"over\xc0\xaf", "over" + replacement + replacement},          // an overlong '/'
      {"tab\tquote\"nl\n\x01", "tab\tquote\"nl\n\x01"},
  };
  for (const auto& [text, expected] : cases) {
    // Drops the lines of the scene load and of earlier cases, so that lines[0] belongs to this
    // text.
    journal.lines.clear();
    world.journal().event("text").str("text", text);  // the sink parses: bad JSON throws
    ASSERT_EQ(journal.lines.size(), 1u);
    EXPECT_EQ(journal.lines[0]["text"].get<std::string>(), expected);
  }
}

TEST_F(JournalEvents, NothingIsWrittenWithoutASink) {
  // Detached before the scene is made, because both the scene change and the real hide() below
  // would otherwise write a line.
  world.journal().attach(nullptr);
  tb::SceneObject* o = nullptr;
  scene([&](tb::Scene& s) { o = &s.add_object("a"); });
  o->hide();
  EXPECT_TRUE(journal.lines.empty());
}

}  // namespace
