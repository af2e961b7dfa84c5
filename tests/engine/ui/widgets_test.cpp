// Text, slider and image widgets: authored values, limits, and a journal of real
// changes only.
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <cmath>
#include <limits>

#include "tests/engine/render/effects_fixture.h"

namespace {

// Widgets are loaded from authored data, so the tests also cover what loading does to a value: the
// slider's 1.5 is out of range on purpose. Journal lines are looked up by the object's name, not
// its path.
struct UiWidgets : test::EffectsFixture {
  UiWidgets() {
    load(R"({"name": "Canvas", "children": [
      {"name": "changeTxt", "components": [{"type": "Text", "text": "Find the way"}]},
      {"name": "slider", "components": [{"type": "Slider", "value": 1.5}]},
      {"name": "img", "components": [{"type": "Image", "color": "#FFFFFF"}]}]})");
  }
};

TEST_F(UiWidgets, TextJournalsOnlyChanges) {
  tb::Text& t = get<tb::Text>("Canvas/changeTxt");
  EXPECT_EQ(t.text(), "Find the way");
  // The first text equals the authored one and the second "1" repeats the first, so five calls
  // leave three events. Emptying the text counts as a change like any other.
  for (const char* s : {"Find the way", "1", "1", "2", ""}) t.set_text(s);
  const auto events = journal.of("text", "changeTxt");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["text"], "1");
  EXPECT_EQ(events[1]["text"], "2");
  EXPECT_EQ(events[2]["text"], "");
}

struct SliderCase {
  float set;
  float shown;
  bool journaled;
};

TEST_F(UiWidgets, SliderStaysWithinZeroToOneAndJournalsOnlyChanges) {
  tb::Slider& s = get<tb::Slider>("Canvas/slider");
  EXPECT_EQ(s.value(), 1.0f) << "the authored 1.5 is limited at load";
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The order of the rows matters, as each starts from the value the previous one left. NaN is
  // taken as 0: after -0.2 the slider is already at 0, so nothing is journaled, but after 2.0 it
  // stands at 1 and the same NaN is a change.
  const SliderCase cases[] = {
      {1.0f, 1.0f, false}, {0.5f, 0.5f, true}, {0.5f, 0.5f, false}, {-0.2f, 0.0f, true},
      {nan, 0.0f, false},  {2.0f, 1.0f, true}, {nan, 0.0f, true},
  };
  for (const SliderCase& c : cases) {
    SCOPED_TRACE(c.set);
    const std::size_t before = journal.of("slider", "slider").size();
    s.set_value(c.set);
    EXPECT_EQ(s.value(), c.shown);
    const auto events = journal.of("slider", "slider");
    ASSERT_EQ(events.size(), before + (c.journaled ? 1u : 0u));
    if (c.journaled) {
      EXPECT_NEAR(events.back()["value"].get<double>(), static_cast<double>(c.shown), 1e-6);
    }
  }
}

TEST_F(UiWidgets, ImageJournalsOnlyColourChanges) {
  tb::Image& img = get<tb::Image>("Canvas/img");
  const tb::Vec4 tint{181.0f / 255.0f, 18.0f / 255.0f, 18.0f / 255.0f, 1.0f};
  // White is already the authored colour, so this call leaves no event; neither does the repeated
  // tint. The tint itself and then the change of alpha alone make two.
  img.set_color(tb::Vec4(1.0f));
  img.set_color(tint);
  img.set_color(tint);
  img.set_color(tb::Vec4(tint.r, tint.g, tint.b, 0.5f));
  EXPECT_EQ(img.color().a, 0.5f);
  const auto events = journal.of("image", "img");
  ASSERT_EQ(events.size(), 2u);
  // 181/255 is 0.709804 and 18/255 is 0.070588. Alpha is journaled in a field of its own, "a",
  // beside the colour in "value".
  EXPECT_NEAR(events[0]["value"][0].get<double>(), 0.709804, 1e-6);
  EXPECT_NEAR(events[0]["value"][1].get<double>(), 0.070588, 1e-6);
  EXPECT_EQ(events[0]["a"], 1);
  EXPECT_EQ(events[1]["a"], 0.5);
}

}  // namespace
