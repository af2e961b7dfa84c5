// The device: which addresses may be opened, quality and anti-aliasing, the sleep
// time-out, and the journal of each.
#include "engine/services/device.h"

#include <string>

#include "tests/support/world_fixture.h"

namespace {

using ServicesDevice = test::WorldFixture;

TEST(ServicesDeviceAddresses, OnlyHttpAndHttpsAddressesMayBeOpened) {
  struct Case {
    std::string url;
    bool accepted;
  };
  const Case cases[] = {
      {"https://example.com", true},
      {"http://example.com/privacy?lang=en#top", true},
      {"HTTP://x", true},
      {"HtTpS://play.google.com/store/apps/details?id=com.example.jeep", true},
      {"https://user@host.example:8443/a%20b", true},
      {"http://[::1]:8080/", true},
      {"", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"data:text/html,<b>hi</b>", false},
      {"https://x\n--flag", false},
      {"https://x\r", false},
      {std::string("https://x\0y", 11), false},
      {"https://x\x7f", false},
      {"ftp://example.com", false},
      {"httpx://example.com", false},
      {"http:example.com", false},   // no "//"
      {"http//example.com", false},  // no scheme
      {"https://", false},           // no host
      {"http:///etc/passwd", false},
      {"https://:443/", false},
      {"https://user@/", false},
      {"https://[::1/", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\"quoted\"", false},
      {"https://example.com\\@evil.example", false},
      {"https://ex\xc3\xa4mple.com", false},  // bytes past ASCII
      {"https://example.com/%zz", false},
      {"https://example.com/%2", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tb::is_openable_url(c.url), c.accepted) << '"' << c.url << '"';
  }
}

TEST_F(ServicesDevice, EveryAddressRequestIsJournaledAndRefusalsSaySo) {
  tb::Device& device = tb::device_of(world);
  ASSERT_TRUE(device.headless());  // nothing in a test opens a browser
  EXPECT_EQ(device.open_url("HTTPS://example.com/rate"), tb::OpenUrlResult::journaled);
  EXPECT_EQ(device.open_url("https://example.com/rate"), tb::OpenUrlResult::journaled);  // again: again
  EXPECT_EQ(device.open_url("javascript:alert(1)"), tb::OpenUrlResult::refused);
  EXPECT_EQ(device.open_url("https://x\n--flag"), tb::OpenUrlResult::refused);
  const auto events = journal.of("open_url");
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["url"], "HTTPS://example.com/rate");  // as given, not rewritten
  EXPECT_FALSE(events[1].contains("refused"));
  EXPECT_EQ(events[2]["url"], "javascript:alert(1)");
  EXPECT_EQ(events[2]["refused"], true);
  EXPECT_EQ(events[3]["url"], "https://x\n--flag");
  EXPECT_EQ(events[3]["refused"], true);
}

TEST_F(ServicesDevice, QualityAndAntiAliasingJournalRealChanges) {
  // As the app makes it: without a journal, found later through device_of.
  world.add_service(std::make_unique<tb::Device>(3000));
  tb::Device& device = tb::device_of(world);
  ASSERT_EQ(device.quality(), tb::Device::default_quality);
  struct Step {
    int quality;  // -100: set the anti-aliasing instead
    int aa;
    int level_after, aa_after;
    bool journaled;
  };
  const Step steps[] = {
      {1, 0, 1, 0, true},      // the menu's rule on a small device...
      {-100, 2, 1, 2, true},   // ...with 2 samples
      {1, 0, 1, 2, false},     // the level's rule again: the same level, aa kept
      {-100, 3, 1, 2, false},  // 3 samples round down to 2
      {-100, 1, 1, 0, true},   // 1 sample is off
      {-100, 64, 1, 8, true},  // more than 8 is 8
      {9, 0, 5, 8, true},      // levels clamp to the range
      {-4, 0, 0, 8, true},     // at both ends
  };
  std::size_t seen = 0;
  for (const Step& s : steps) {
    if (s.quality == -100) {
      device.set_anti_aliasing(s.aa);
    } else {
      device.set_quality(s.quality, true);
    }
    EXPECT_EQ(device.quality(), s.level_after);
    EXPECT_EQ(device.anti_aliasing(), s.aa_after);
    const auto events = journal.of("quality");
    EXPECT_EQ(events.size() > seen, s.journaled) << "step " << &s - steps;
    if (events.size() > seen) {
      EXPECT_EQ(events.back()["level"], s.level_after);
      EXPECT_EQ(events.back()["aa"], s.aa_after);
    }
    seen = events.size();
  }
}

TEST_F(ServicesDevice, SleepTimeOutJournalsRealChanges) {
  tb::Device& device = tb::device_of(world);
  EXPECT_EQ(device.sleep_timeout(), tb::SleepTimeout::system);
  device.set_sleep_timeout(tb::SleepTimeout::never);
  device.set_sleep_timeout(tb::SleepTimeout::never);  // every level start asks again
  device.set_sleep_timeout(tb::SleepTimeout::system);
  std::vector<std::string> values;
  for (const auto& e : journal.of("sleep")) values.push_back(e["value"]);
  EXPECT_EQ(values, (std::vector<std::string>{"never", "system"}));
}

TEST(ServicesDeviceMemory, TheOverrideWinsAndTheSystemIsReadOtherwise) {
  EXPECT_EQ(tb::Device(3499).memory_mb(), 3499);
  EXPECT_EQ(tb::Device(0).memory_mb(), 0);  // a device that does not tell
#if defined(TRAILBOUND_NATIVE)
  EXPECT_GT(tb::Device().memory_mb(), 0);
#endif
}

}  // namespace
