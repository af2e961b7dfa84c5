// Every advertising call point of the menus and the levels, each in its handler's
// order among the panel changes around it, and the banners' state across loads.
#include <optional>

#include "engine/services/ads.h"
#include "game/level/GamePlay.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {
namespace ad_call_points_test {

using frontend_test::FrontEnd;

// Calls menu and gameplay handlers by name in the real front-end scenes and checks the exact order
// of advertising requests, scene loads and panel changes that follow. Each table row starts a
// scene, runs its setup steps, sets a mark in the journal, makes one call and compares the
// filtered events after the mark. A separate test follows the banners through Splash, the menu, a
// level and back. The chosen level number is static state shared by the whole program, so it must
// be set at the right moment in each case.
struct Step {
  const char* handler;
  std::optional<std::int32_t> arg = std::nullopt;
  int frames = 0;  // run after the call
};

// Events from setup are not in expected. Resume, for example, pauses for 121 frames in setup, yet
// its list holds only the two requests that Resume itself makes.
struct CallPoint {
  const char* name;
  const char* scene;
  std::int32_t level;       // for the gameplay scene
  std::vector<Step> setup;  // before the mark
  Step call;
  std::vector<std::string> expected;  // ads, scenes and the panels' show/hide, in order
};

// The panels whose changes frame the requests.
bool is_panel(const std::string& name) {
  // Both spellings are needed: the menu's panel is Adspenal and the gameplay scene's is Adspanel.
  // A panel missing from this list drops out of the comparison without a failure.
  for (const char* p : {"Adspenal", "Adspanel", "menuPenal", "settingPenal", "exitPenal", "modepenal", "mode1Level",
                        "mode2Level", "LoadingPenel", "pausepanel", "winPanel"}) {
    if (name == p) return true;
  }
  return false;
}

// Splits each event at its first colon. Every ad and scene event is kept, while show and hide pass
// only for a listed panel, so show:menuPenal stays and the same event on another object is
// dropped.
std::vector<std::string> requests_and_panels(const FrontEnd& fe) {
  std::vector<std::string> out;
  for (const std::string& e : fe.events()) {
    const auto colon = e.find(':');
    const std::string ev = e.substr(0, colon);
    if (ev == "ad" || ev == "scene" || ((ev == "show" || ev == "hide") && is_panel(e.substr(colon + 1)))) {
      out.push_back(e);
    }
  }
  return out;
}

// An unknown handler fails the test by name here instead of showing up as an empty event list.
void run(FrontEnd& fe, const Step& s) {
  fe.tap([&] { EXPECT_TRUE(fe.world.call_handler(s.handler, s.arg)) << s.handler; });
  fe.frames(s.frames);
}

TEST(FrontendAdCallPoints, EveryRequestComesInItsHandlersOrder) {
  // Some lists end with requests made by the scene just loaded, not by the handler. Restart has
  // ad:rect_hide on both sides of scene:SampleScene: the second comes from the level's start. Home
  // likewise ends with the two top banners the menu asks for when it starts.
  const std::vector<CallPoint> cases = {
      // The main menu.
      {"Setting", "MainMenu", 0, {}, {"MainMenu.Setting"}, {"show:settingPenal", "hide:menuPenal", "ad:rect_show"}},
      {"SettingBack",
       "MainMenu",
       0,
       {{"MainMenu.Setting"}},
       {"MainMenu.SettingBack", {}, 121},
       {"ad:rect_hide", "show:Adspenal", "hide:settingPenal", "ad:interstitial", "hide:Adspenal", "show:menuPenal"}},
      {"Back of the mode panel",
       "MainMenu",
       0,
       {{"MainMenu.Play"}},
       {"MainMenu.Back", {}, 121},
       {"show:Adspenal", "hide:modepenal", "ad:interstitial", "hide:Adspenal", "show:menuPenal"}},
      {"ADS from a level panel",
       "MainMenu",
       0,
       {{"MainMenu.Play"}, {"MainMenu.Mode2"}, {"MainMenu.Slect"}},
       {"MainMenu.ADS", {}, 121},
       {"show:Adspenal", "ad:interstitial", "hide:Adspenal", "show:menuPenal"}},
      {"Slect with a mode",
       "MainMenu",
       0,
       {{"MainMenu.Play"}, {"MainMenu.Mode1"}},
       {"MainMenu.Slect"},
       {"ad:interstitial", "show:mode1Level", "hide:modepenal"}},
      {"Slect without a mode", "MainMenu", 0, {{"MainMenu.Play"}}, {"MainMenu.Slect"}, {"ad:interstitial"}},
      {"Exit", "MainMenu", 0, {}, {"MainMenu.Exit"}, {"show:exitPenal", "hide:menuPenal", "ad:rect_show"}},
      {"No", "MainMenu", 0, {{"MainMenu.Exit"}}, {"MainMenu.No"}, {"ad:rect_hide", "show:menuPenal", "hide:exitPenal"}},
      // The banner of the loading screen stays until the level's start hides it.
      {"Sletect",
       "MainMenu",
       0,
       {{"MainMenu.Play"}, {"MainMenu.Mode1"}, {"MainMenu.Slect"}, {"LevelSlection.Level", 0}},
       {"LevelSlection.Sletect", {}, 200},
       {"show:LoadingPenel", "ad:interstitial", "ad:rect_show", "scene:SampleScene", "ad:rect_hide"}},
      // The gameplay scene.
      {"Pause",
       "SampleScene",
       3,
       {},
       {"GamePlay.Pause", {}, 121},
       {"show:Adspanel", "ad:interstitial", "hide:Adspanel", "show:pausepanel", "ad:rect_show"}},
      {"Resume",
       "SampleScene",
       3,
       {{"GamePlay.Pause", {}, 121}},
       {"GamePlay.Resume"},
       {"ad:rect_hide", "ad:banner_top_right"}},
      {"Restart",
       "SampleScene",
       3,
       {},
       {"GamePlay.Restart", {}, 1},
       {"ad:rect_hide", "scene:SampleScene", "ad:rect_hide"}},
      {"Home",
       "SampleScene",
       3,
       {},
       {"GamePlay.Home", {}, 122},
       {"ad:rect_hide", "show:Adspanel", "ad:interstitial", "hide:Adspanel", "scene:MainMenu", "ad:banner_top_right",
        "ad:banner_top_left"}},
      {"Next",
       "SampleScene",
       3,
       {},
       {"GamePlay.Next", {}, 1},
       {"ad:rect_hide", "ad:banner_top_right", "scene:SampleScene", "ad:rect_hide"}},
      {"closing sequence",
       "SampleScene",
       1,
       {},
       {"GamePlay.LevelComplete", {}, 60 * 12},
       {"show:Adspanel", "ad:interstitial", "ad:rect_show", "hide:Adspanel", "show:winPanel"}},
  };
  for (const CallPoint& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEnd fe;
    // This must come after FrontEnd is built, since its constructor resets LevelNo to 0, and
    // before the scene starts.
    game::LevelSlection::LevelNo = c.level;
    fe.start(c.scene);
    for (const Step& s : c.setup) run(fe, s);
    // start() has already marked once; marking again leaves the setup steps out.
    fe.mark();
    run(fe, c.call);
    ASSERT_TRUE(fe.world.fatal_error().empty()) << fe.world.fatal_error();
    // The whole list is compared, so an extra, missing or misplaced event fails the case.
    EXPECT_EQ(requests_and_panels(fe), c.expected);
  }
}

TEST(FrontendAdCallPoints, TheMenuStartAsksForBothTopBannersWhichStayAcrossLoads) {
  FrontEnd fe;
  fe.mark();
  fe.start("Splash");
  // start() marks after Splash's first frame, so the requests below are counted from there; these
  // frames let Splash hand over to the menu.
  fe.frames(200);
  ASSERT_EQ(fe.world.scene()->name(), "MainMenu");
  EXPECT_EQ(fe.ads(), (std::vector<std::string>{"ad:banner_top_right", "ad:banner_top_left"}));
  // The same service is read after both loads, so the banner state belongs to the world and not to
  // a scene.
  const tb::AdService& ads = tb::ads_of(fe.world);
  ASSERT_TRUE(fe.world.load_scene("SampleScene"));
  fe.frames(2);
  EXPECT_TRUE(ads.shown(tb::Banner::top_right));
  EXPECT_TRUE(ads.shown(tb::Banner::top_left));
  EXPECT_FALSE(ads.shown(tb::Banner::bottom_left_rect));
  // Back at the menu the requests are made again and change nothing.
  ASSERT_TRUE(fe.world.load_scene("MainMenu"));
  fe.frames(2);
  EXPECT_TRUE(ads.shown(tb::Banner::top_right));
  EXPECT_TRUE(ads.shown(tb::Banner::top_left));
  // Nothing has marked since Splash, so the list covers the whole trip: two requests from the
  // first menu start, one from the level, two from the second menu start.
  EXPECT_EQ(fe.ads(), (std::vector<std::string>{"ad:banner_top_right", "ad:banner_top_left", "ad:rect_hide",
                                                "ad:banner_top_right", "ad:banner_top_left"}));
}

}  // namespace ad_call_points_test
}  // namespace
