// The main menu on the real "MainMenu" scene: the settings mirror of a fresh
// installation and after a change, the quality rule of small devices, the mode
// panel's select and back, the two ad breaks to the frame, the sound switch across
// a level, and the links.
#include <optional>

#include "engine/audio/audio_system.h"
#include "engine/motion/animation.h"
#include "engine/services/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "tests/game/frontend/frontend_fixture.h"
#include "tests/support/allocations.h"

namespace {

using frontend_test::FrontEnd;
using frontend_test::FrontEndTest;

// The tests tap the main menu's handlers in its real scene and check panels, knobs, stored
// settings, services and the journal. Music and control settings go through the preferences: a
// handler stores the value, and the menu's next update shows it. Knob positions and ad breaks take
// further frames, so those tests count frames from the tap. Tables of cases build their own front
// end for each case, so that no stored setting or open panel carries over to the next.
struct MainMenuTest : FrontEndTest {
  void call(std::string_view handler) {
    tap([&] { EXPECT_TRUE(world.call_handler(handler, std::nullopt)) << handler; });
  }
  bool shown(std::string_view name) { return at(name).shown(); }
  // On the music knob img2, 40 is the off side and -40 the on side.
  float knob(std::string_view path) { return get<tb::UiRect>(path).anchored_position().x; }
};

// Nothing is written to the preferences beforehand, so this shows what the menu makes of missing
// keys.
TEST_F(MainMenuTest, AFreshInstallationShowsMusicOffAndTheSteeringWheel) {
  start("MainMenu");
  EXPECT_FALSE(shown("bgMusic"));
  EXPECT_TRUE(shown("Canvas/settingPenal/musicRedBg"));
  EXPECT_FALSE(shown("Canvas/settingPenal/musicgreenBg"));
  EXPECT_TRUE(shown("Canvas/settingPenal/redmov"));
  EXPECT_FALSE(shown("Canvas/settingPenal/greenMov"));
  EXPECT_TRUE(shown("Canvas/settingPenal/steering"));
  EXPECT_FALSE(shown("Canvas/settingPenal/arrows"));
  // The knob is sent to the off side every frame.
  frames(1);
  const auto tweens = journal.of("tween", "img2");
  ASSERT_FALSE(tweens.empty());
  EXPECT_EQ(tweens.back()["prop"], "anchored_x");
  // The target equals the place where the knob already stands, so the repeated tweens do not move
  // it.
  EXPECT_EQ(tweens.back()["to"], 40);
  EXPECT_EQ(tweens.back()["duration"], 0.5);
  EXPECT_FLOAT_EQ(knob("Canvas/settingPenal/img2"), 40.0f);
}

// stored is the value expected under key after the change. With no handler it is also the value
// the test writes.
struct MirrorCase {
  const char* handler;  // nullptr: the store is written directly, as a level does
  const char* key;
  std::int32_t stored;
  std::vector<const char*> shown;
  std::vector<const char*> hidden;
};

TEST_F(MainMenuTest, ASettingChangeShowsInTheNextFramesMirror) {
  const std::vector<const char*> music_on = {"bgMusic", "Canvas/settingPenal/musicgreenBg",
                                             "Canvas/settingPenal/greenMov"};
  const std::vector<const char*> music_off = {"Canvas/settingPenal/musicRedBg", "Canvas/settingPenal/redmov"};
  const MirrorCase cases[] = {
      {"MainMenu.MusicBtnOn", "Music", 1, music_on, music_off},
      {nullptr, "Music", 7, music_on, music_off},  // anything but 0 counts as on
      {"MainMenu.bottonCTRL", "Controls", 1, {"Canvas/settingPenal/arrows"}, {"Canvas/settingPenal/steering"}},
  };
  for (const MirrorCase& c : cases) {
    // A null handler cannot be used as the trace text, so the key stands in for it.
    SCOPED_TRACE(c.handler != nullptr ? c.handler : c.key);
    FrontEnd fe;
    fe.start("MainMenu");
    // The frame is opened and closed by hand, so that the test can look between the change and the
    // menu's update. A tap would return after both.
    fe.world.begin_frame(1.0 / 60.0);
    if (c.handler != nullptr) {
      EXPECT_TRUE(fe.world.call_handler(c.handler, std::nullopt));
    } else {
      fe.world.prefs().write_int(c.key, c.stored);
    }
    EXPECT_EQ(fe.world.prefs().read_int(c.key), c.stored);
    // The new objects are still hidden although the value is stored: the handler writes the
    // setting, and the menu's update does the showing.
    for (const char* p : c.shown) EXPECT_FALSE(fe.at(p).shown()) << p << " before the frame";
    fe.world.finish_frame();
    for (const char* p : c.shown) EXPECT_TRUE(fe.at(p).shown()) << p;
    for (const char* p : c.hidden) EXPECT_FALSE(fe.at(p).shown()) << p;
  }
}

TEST_F(MainMenuTest, TheMusicKnobSlidesToTheOnSideAndStays) {
  start("MainMenu");
  call("MainMenu.MusicBtnOn");
  // One frame after the tap the knob must have left the off side without having jumped to the
  // other.
  const float after_one = knob("Canvas/settingPenal/img2");
  EXPECT_LT(after_one, 40.0f);
  EXPECT_GT(after_one, -40.0f);
  // A new tween every frame from where the knob is: it closes in rather than
  // arriving at 0.5 s, and then stays.
  frames(180);
  EXPECT_NEAR(knob("Canvas/settingPenal/img2"), -40.0f, 0.01f);
  // Tweens go on being started each frame, so another second checks that they hold the knob at the
  // end and do not push it off.
  frames(60);
  EXPECT_NEAR(knob("Canvas/settingPenal/img2"), -40.0f, 0.01f);
}

// menu_quality and menu_samples are what the menu must have set, and the level loaded after it
// must leave them alone.
struct QualityCase {
  std::int32_t memory_mb;
  std::int32_t menu_quality;
  std::int32_t menu_samples;
};

TEST(MainMenuQuality, DevicesBelow4096MbGetQuality1With2SamplesForTheWholeRun) {
  // Read from Device, so the cases that expect no change follow its default. 4095 and 4096 are the
  // two sides of the limit: the first gets quality 1 with 2 samples, the second keeps the default
  // with none.
  const std::int32_t normal = tb::Device::default_quality;
  for (const QualityCase c :
       {QualityCase{4095, 1, 2}, QualityCase{4096, normal, 0}, QualityCase{3800, 1, 2}, QualityCase{8192, normal, 0}}) {
    SCOPED_TRACE(c.memory_mb);
    FrontEnd fe(c.memory_mb);
    fe.start("MainMenu");
    const tb::Device& device = *fe.world.find_service<tb::Device>();
    EXPECT_EQ(device.quality(), c.menu_quality);
    EXPECT_EQ(device.anti_aliasing(), c.menu_samples);
    if (c.menu_quality != normal) {
      EXPECT_TRUE(device.expensive_changes_applied());
    }
    // A level's own threshold is lower: what the menu set holds there.
    ASSERT_TRUE(fe.world.load_scene("SampleScene"));
    fe.frames(3);
    ASSERT_EQ(fe.world.scene()->name(), "SampleScene");
    EXPECT_EQ(device.quality(), c.menu_quality);
    EXPECT_EQ(device.anti_aliasing(), c.menu_samples);
  }
}

TEST_F(MainMenuTest, SelectWithNoModeChosenOnlyAsksForAnInterstitial) {
  start("MainMenu");
  call("MainMenu.Play");
  // Leaves out what opening the mode panel journaled. The list below must then be complete, which
  // also proves that no panel was shown or hidden.
  mark();
  call("MainMenu.Slect");
  EXPECT_EQ(events(), (std::vector<std::string>{"call:MainMenu", "ad:interstitial"}));
  EXPECT_TRUE(shown("Canvas/modepenal"));
  EXPECT_FALSE(shown("Canvas/mode1Level"));
  EXPECT_FALSE(shown("Canvas/mode2Level"));
}

// The two buttons are names below the mode panel, while level_panel is a full path.
struct ModeCase {
  const char* handler;
  const char* chosen_button;
  const char* other_button;
  const char* level_panel;
};

TEST_F(MainMenuTest, BackResetsTheModePanelButKeepsTheChosenMode) {
  for (const ModeCase c : {ModeCase{"MainMenu.Mode1", "mode_1", "mode_2", "Canvas/mode1Level"},
                           ModeCase{"MainMenu.Mode2", "mode_2", "mode_1", "Canvas/mode2Level"}}) {
    SCOPED_TRACE(c.handler);
    FrontEnd fe;
    fe.start("MainMenu");
    // Hides the fixture's own call, which would tap the fixture's world instead of this case's
    // front end.
    auto call = [&fe](std::string_view h) {
      fe.tap([&] { EXPECT_TRUE(fe.world.call_handler(h, std::nullopt)) << h; });
    };
    game::MainMenu& m = fe.menu();
    call("MainMenu.Play");
    call(c.handler);
    // The mode button has its full size right after the tap's single frame, unlike the level
    // buttons, which grow over half a second.
    EXPECT_EQ(fe.at(std::string("Canvas/modepenal/") + c.chosen_button).local_scale(), tb::Vec3(1.3f));
    EXPECT_EQ(fe.at(std::string("Canvas/modepenal/") + c.other_button).local_scale(), tb::Vec3(1.0f));
    EXPECT_TRUE(m.slect->enabled());
    EXPECT_TRUE(m.slectText->enabled());

    call("MainMenu.Back");
    // With the tap's own frame this makes 121, the frame in which the menu panel returns. Fewer
    // frames would fail the check below.
    fe.frames(120);  // the ad break brings the menu panel back
    ASSERT_TRUE(m.menuPenal->shown());
    call("MainMenu.Play");
    EXPECT_EQ(m.mode_1->local_scale(), tb::Vec3(1.0f));
    EXPECT_EQ(m.mode_2->local_scale(), tb::Vec3(1.0f));
    EXPECT_FALSE(m.slect->enabled());
    EXPECT_EQ(m.slect->tap(), tb::TapResult::disabled);
    EXPECT_FALSE(m.slectText->enabled());
    // The mode is still chosen: a select (called directly, as its button does not
    // answer) opens that mode's level panel.
    call("MainMenu.Slect");
    EXPECT_TRUE(fe.at(c.level_panel).shown());
    EXPECT_FALSE(m.modepenal->shown());
  }
}

// before opens the panel from which handler is called, one tap for each entry.
struct BreakCase {
  std::vector<const char*> before;  // handlers that lead to the panel
  const char* handler;
  const char* closed_at_once;  // nullptr: nothing closes at once
};

// The ad panel shows at once, but the request waits until the two seconds are over. It then falls
// in the same frame as the change back to the menu panel.
TEST(MainMenuAdBreaks, TheMenuPanelReturnsTwoSecondsAfterTheAdPanelWithTheInterstitial) {
  const BreakCase cases[] = {
      {{"MainMenu.Play"}, "MainMenu.Back", "modepenal"},
      {{"MainMenu.Setting"}, "MainMenu.SettingBack", "settingPenal"},
      {{"MainMenu.Play"}, "MainMenu.ADS", nullptr},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.handler);
    FrontEnd fe;
    fe.start("MainMenu");
    for (const char* h : c.before) fe.tap([&] { fe.world.call_handler(h, std::nullopt); });
    fe.mark();
    fe.tap([&] { fe.world.call_handler(c.handler, std::nullopt); });
    game::MainMenu& m = fe.menu();
    EXPECT_TRUE(m.Adspenal->shown());
    if (c.closed_at_once != nullptr) {
      EXPECT_EQ(fe.first(std::string("hide:") + c.closed_at_once), 1);
    }
    // The tap was frame 1, so this ends at frame 120, the last one of the wait. One more frame
    // reaches 121: 1 + 2 s * 60.
    fe.frames(119);
    EXPECT_TRUE(m.Adspenal->shown());
    EXPECT_FALSE(m.menuPenal->shown());
    // -1 means that no such request has been journaled since the mark.
    EXPECT_EQ(fe.first("ad:interstitial"), -1);
    fe.frames(1);
    EXPECT_EQ(fe.first("show:Adspenal"), 1);
    EXPECT_EQ(fe.first("ad:interstitial"), 121);
    EXPECT_EQ(fe.first("hide:Adspenal"), 121);
    EXPECT_EQ(fe.first("show:menuPenal"), 121);
  }
}

TEST_F(MainMenuTest, SoundOffSilencesTheGameAcrossALevelAndTheKnobComesBackAuthored) {
  start("MainMenu");
  // The audio system is a service of the world, not part of a scene, so the pointer is used across
  // both loads below.
  tb::AudioSystem& audio = *world.find_service<tb::AudioSystem>();
  call("MainMenu.SoundBtnOff");
  EXPECT_TRUE(audio.paused());
  // Half a second, after which the sound knob stands on the off side.
  frames(30);
  EXPECT_FLOAT_EQ(knob("Canvas/settingPenal/img"), 40.0f);

  ASSERT_TRUE(world.load_scene("SampleScene"));
  frames(2);
  ASSERT_EQ(world.scene()->name(), "SampleScene");
  EXPECT_TRUE(audio.paused());
  ASSERT_TRUE(world.load_scene("MainMenu"));
  frames(2);
  EXPECT_TRUE(audio.paused());
  // The reloaded scene puts the sound knob back at its authored -40 although the game is still
  // silent. Unlike the music knob, it does not follow the stored state.
  EXPECT_FLOAT_EQ(knob("Canvas/settingPenal/img"), -40.0f);

  // Sound can still be switched on from the reloaded menu, whatever side its knob shows.
  call("MainMenu.SoundBtnOn");
  EXPECT_FALSE(audio.paused());
}

TEST_F(MainMenuTest, TheLinksOpenTheAddressesOfTheScene) {
  start("MainMenu");
  game::MainMenu& m = menu();
  const std::pair<const char*, std::string> cases[] = {
      {"MainMenu.Privacy", m.privacyPolicy}, {"MainMenu.RateUs", m.rateUs}, {"MainMenu.MoreGames", m.moreGames}};
  for (const auto& [handler, url] : cases) {
    SCOPED_TRACE(handler);
    // rfind with position 0 can match at the very start alone, so this is a test for the prefix.
    EXPECT_EQ(url.rfind("https://", 0), 0u);
    call(handler);
    EXPECT_EQ(journal.of("open_url").back()["url"], url);
  }
  // If two fields held the same address, handlers that opened each other's links would pass the
  // loop unnoticed.
  EXPECT_NE(m.privacyPolicy, m.rateUs);
  EXPECT_NE(m.rateUs, m.moreGames);
}

TEST_F(MainMenuTest, ExitAsksFirstNoReturnsAndYesQuits) {
  start("MainMenu");
  call("MainMenu.Exit");
  EXPECT_TRUE(shown("Canvas/exitPenal"));
  EXPECT_FALSE(shown("Canvas/menuPenal"));
  call("MainMenu.No");
  EXPECT_FALSE(shown("Canvas/exitPenal"));
  EXPECT_TRUE(shown("Canvas/menuPenal"));
  // Neither opening the exit panel nor answering No may ask the game to quit. Yes alone does.
  EXPECT_FALSE(world.quit_requested());
  call("MainMenu.Exit");
  call("MainMenu.Yes");
  EXPECT_TRUE(world.quit_requested());
}

}  // namespace

namespace {

TEST_F(MainMenuTest, TheMenusFramesAllocateNothing) {
  // Music is switched on so that the frames counted include the menu's work for that setting.
  world.prefs().write_int("Music", 1);
  start("MainMenu");
  world.journal().attach(nullptr);  // the game runs without a journal
  // Warm-up frames, so that whatever the first frames allocate once is not counted.
  frames(60);
  long allocated = 0;
  {
    // The counter lives in its own block and its result is copied out, so allocations made by the
    // check afterwards do not count.
    test::CountAllocations counter;
    frames(300);
    allocated = counter.count();
  }
  EXPECT_EQ(allocated, 0);
  // Gives the world the fixture's journal back, as it was before the measurement.
  world.journal().attach(&journal);
}

}  // namespace
