// The advertising service: banner states, the journal of every request, and its
// life across scene loads.
#include "engine/services/ads.h"

#include <functional>
#include <string>

#include "engine/services/register.h"
#include "tests/support/world_fixture.h"

namespace {

using ServicesAds = test::WorldFixture;

// Sends one service through a table of requests and compares all three banners after each step, so
// a request that moved the wrong banner would show at once. Steps build on each other: each row
// gives the full state left by the rows above it, so inserting or reordering rows means updating
// those below.
TEST_F(ServicesAds, EveryRequestIsJournaledButOnlyChangesMoveBanners) {
  struct Step {
    const char* op;  // as journaled
    // A pointer to a member function, so a row can name its request directly; only requests that
    // take no arguments and return nothing fit.
    void (tb::AdService::*request)();
    bool top_right, top_left, rect;  // banners up after the step
  };
  const Step steps[] = {
      {"rect_hide", &tb::AdService::hide_rect_banner, false, false, false},  // hiding a hidden one
      {"banner_top_right", &tb::AdService::show_banner_top_right, true, false, false},
      {"banner_top_left", &tb::AdService::show_banner_top_left, true, true, false},
      {"banner_top_right", &tb::AdService::show_banner_top_right, true, true, false},  // again: nothing moves
      {"rect_show", &tb::AdService::show_rect_banner, true, true, true},
      {"rect_show", &tb::AdService::show_rect_banner, true, true, true},
      {"interstitial", &tb::AdService::show_interstitial, true, true, true},
      {"rect_hide", &tb::AdService::hide_rect_banner, true, true, false},
      {"interstitial", &tb::AdService::show_interstitial, true, true, false},
  };
  tb::AdService& ads = tb::ads_of(world);
  std::vector<std::string> expected_ops;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string("after ") + s.op + " #" + std::to_string(expected_ops.size()));
    (ads.*s.request)();
    // Added for each step, whether or not a banner moved, because repeats and requests without
    // effect are journaled too.
    expected_ops.push_back(s.op);
    EXPECT_EQ(ads.shown(tb::Banner::top_right), s.top_right);
    EXPECT_EQ(ads.shown(tb::Banner::top_left), s.top_left);
    EXPECT_EQ(ads.shown(tb::Banner::bottom_left_rect), s.rect);
  }
  std::vector<std::string> ops;
  for (const auto& e : journal.of("ad")) ops.push_back(e["op"]);
  // Compares the order as well as the number of journaled requests.
  EXPECT_EQ(ops, expected_ops);
  EXPECT_EQ(ads.interstitial_requests(), 2);
  // Counts repeats, hides and interstitials alike: nine steps, nine requests.
  EXPECT_EQ(ads.requests(), static_cast<std::int64_t>(std::size(steps)));
}

// Banner state belongs to the service in the world, not to a scene, so replacing the scene twice
// must leave it alone. The banner nobody asked for must stay down as well.
TEST_F(ServicesAds, BannersStayUpAcrossSceneLoads) {
  tb::install_services(world);
  scene([](tb::Scene& s) { s.add_object("Splash"); }, "Splash");
  tb::AdService& ads = tb::ads_of(world);
  ads.show_banner_top_right();
  ads.show_rect_banner();
  frames(3);
  scene([](tb::Scene& s) { s.add_object("Menu"); }, "MainMenu");
  frames(3);
  scene([](tb::Scene& s) { s.add_object("Level"); }, "SampleScene");
  // The same service, with the banners as they were left.
  EXPECT_EQ(&tb::ads_of(world), &ads);
  EXPECT_TRUE(ads.shown(tb::Banner::top_right));
  EXPECT_FALSE(ads.shown(tb::Banner::top_left));
  EXPECT_TRUE(ads.shown(tb::Banner::bottom_left_rect));
}

}  // namespace
