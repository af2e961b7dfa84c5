/*
 * Runs the main menu by showing and hiding its panels in answer to the buttons. The steering and
 * music buttons only write a preference; on_frame reads the preferences back each frame and brings
 * the widgets into line. Mode1 and Mode2 record the chosen mode in two flags, which Slect reads to
 * open the matching level panel. Going back from the mode or settings panel leads through a timed
 * advertising panel, and the end of that break brings the menu panel back.
 */
#include "game/frontend/MainMenu.h"

#include "engine/audio/audio_system.h"
#include "engine/motion/tween.h"
#include "engine/services/ads.h"
#include "engine/services/device.h"
#include "engine/services/preferences.h"
#include "game/game_keys.h"

namespace game {

namespace {
constexpr std::int32_t small_device_quality = 1;
constexpr std::int32_t small_device_samples = 2;
constexpr float chosen_mode_scale = 1.3f;
constexpr double knob_seconds = 0.5;
// The advertising panel stays up this long before the interstitial is asked for.
constexpr double ad_panel_seconds = 2.0;

void show_if(const tb::ObjectHandle& o, bool shown) {
  if (shown) {
    o->show();
  } else {
    o->hide();
  }
}
}  // namespace

void MainMenu::describe(tb::Describe<MainMenu>& d) {
  d.once_per_scene();
  d.field("exitPenal", &MainMenu::exitPenal);
  d.field("Adspenal", &MainMenu::Adspenal);
  d.field("menuPenal", &MainMenu::menuPenal);
  d.field("settingPenal", &MainMenu::settingPenal);
  d.field("slect", &MainMenu::slect);
  d.field("slectText", &MainMenu::slectText);
  d.field("modepenal", &MainMenu::modepenal);
  d.field("mode1Level", &MainMenu::mode1Level);
  d.field("mode2Level", &MainMenu::mode2Level);
  d.field("mode_1", &MainMenu::mode_1);
  d.field("mode_2", &MainMenu::mode_2);
  d.field("steering", &MainMenu::steering);
  d.field("arrows", &MainMenu::arrows);
  d.field("bgMusic", &MainMenu::bgMusic);
  d.field("privacyPolicy", &MainMenu::privacyPolicy);
  d.field("moreGames", &MainMenu::moreGames);
  d.field("rateUs", &MainMenu::rateUs);
  d.field("musicRedBg", &MainMenu::musicRedBg);
  d.field("musicgreenBg", &MainMenu::musicgreenBg);
  d.field("redmov", &MainMenu::redmov);
  d.field("greenMov", &MainMenu::greenMov);
  d.field("img", &MainMenu::img);
  d.field("img2", &MainMenu::img2);
  // Buttons are bound by these strings, so a method can be renamed freely, but changing its string
  // breaks whatever refers to the old one.
  d.handler("Play", &MainMenu::Play);
  d.handler("Mode1", &MainMenu::Mode1);
  d.handler("Mode2", &MainMenu::Mode2);
  d.handler("Slect", &MainMenu::Slect);
  d.handler("Back", &MainMenu::Back);
  d.handler("ADS", &MainMenu::ADS);
  d.handler("Setting", &MainMenu::Setting);
  d.handler("SettingBack", &MainMenu::SettingBack);
  d.handler("SoundBtnOff", &MainMenu::SoundBtnOff);
  d.handler("SoundBtnOn", &MainMenu::SoundBtnOn);
  d.handler("MusicBtnOff", &MainMenu::MusicBtnOff);
  d.handler("MusicBtnOn", &MainMenu::MusicBtnOn);
  d.handler("Sterring", &MainMenu::Sterring);
  d.handler("bottonCTRL", &MainMenu::bottonCTRL);
  d.handler("Privacy", &MainMenu::Privacy);
  d.handler("RateUs", &MainMenu::RateUs);
  d.handler("MoreGames", &MainMenu::MoreGames);
  d.handler("Exit", &MainMenu::Exit);
  d.handler("Yes", &MainMenu::Yes);
  d.handler("No", &MainMenu::No);
}

void MainMenu::on_create() {
  tb::Device& device = tb::device_of(world());
  const std::int32_t mb = device.memory_mb();
  // 0 means the system did not say; such a device keeps its quality, as in the levels.
  if (mb > 0 && mb < small_device_mb) {
    device.set_quality(small_device_quality, true);
    device.set_anti_aliasing(small_device_samples);
  }
}

void MainMenu::on_start() {
  tb::device_of(world()).set_sleep_timeout(tb::SleepTimeout::never);
  // Waits count game time, so a scale of 0 carried over from a paused scene would keep the
  // advertising panel up for good.
  world().set_time_scale(1.0);
  tb::AdService& ads = tb::ads_of(world());
  ads.show_banner_top_right();
  ads.show_banner_top_left();
}

// Works from the stored values alone, so a preference changed anywhere shows up here without a
// notification. A controls value of 0 shows the wheel and any other value the arrows; a music
// value of 0 means off and any other value on.
void MainMenu::on_frame() {
  const tb::Preferences& prefs = world().prefs();
  const bool wheel = prefs.read_int(controls_key) == 0;
  show_if(steering, wheel);
  show_if(arrows, !wheel);

  const bool music = prefs.read_int(music_key) != 0;
  show_if(bgMusic, music);
  show_if(musicRedBg, !music);
  show_if(musicgreenBg, music);
  // Requested every frame, whether or not the setting has changed; only the target depends on it.
  tb::tween_anchored_x(*img2, music ? knob_on_x : knob_off_x, knob_seconds);
  show_if(greenMov, music);
  show_if(redmov, !music);
}

// --- Menu panel and mode panel --------------------------------------------------

void MainMenu::Play() {
  menuPenal->hide();
  modepenal->show();
}

// Sets one flag and clears the other, as Mode2 does in reverse, so at most one mode is chosen at a
// time. The scales use a duration of 0, unlike the growing level buttons.
void MainMenu::Mode1() {
  mode1 = true;
  mode2 = false;
  tb::tween_local_scale(*mode_1, tb::Vec3(chosen_mode_scale), 0.0);
  tb::tween_local_scale(*mode_2, tb::Vec3(1.0f), 0.0);
  slect->set_enabled(true);
  slectText->set_enabled(true);
}

void MainMenu::Mode2() {
  mode1 = false;
  mode2 = true;
  tb::tween_local_scale(*mode_2, tb::Vec3(chosen_mode_scale), 0.0);
  tb::tween_local_scale(*mode_1, tb::Vec3(1.0f), 0.0);
  slect->set_enabled(true);
  slectText->set_enabled(true);
}

// Resets only the scales. The mode flags keep the last choice, both after Back and after Slect.
void MainMenu::mode_buttons_to_one() {
  tb::tween_local_scale(*mode_1, tb::Vec3(1.0f), 0.0);
  tb::tween_local_scale(*mode_2, tb::Vec3(1.0f), 0.0);
}

void MainMenu::Slect() {
  tb::ads_of(world()).show_interstitial();
  if (mode1) {
    mode1Level->show();
  } else if (mode2) {
    mode2Level->show();
  } else {
    // With no mode chosen the mode panel stays up and nothing is reset, though the interstitial
    // has already been asked for.
    return;
  }
  modepenal->hide();
  mode_buttons_to_one();
  slectText->set_enabled(false);
}

// Does not show the menu panel itself: the sequence started here does that through ad_break_end,
// once its 2 s wait is over. The select button is disabled, so a mode must be picked again before
// Slect can be pressed.
void MainMenu::Back() {
  mode_buttons_to_one();
  slect->set_enabled(false);
  slectText->set_enabled(false);
  start(AdsWithDelay_Bck());
  modepenal->hide();
}

void MainMenu::ADS() { start(AdsWithDelay_Bck()); }

// Shared ending of both advertising sequences, so a change here affects the way back from the mode
// panel, from the settings and from the ADS button alike.
void MainMenu::ad_break_end() {
  tb::ads_of(world()).show_interstitial();
  Adspenal->hide();
  menuPenal->show();
}

tb::Sequence MainMenu::AdsWithDelay_Bck() {
  Adspenal->show();
  co_await wait(ad_panel_seconds);
  ad_break_end();
}

// Takes the same steps as AdsWithDelay_Bck; a change to the showing or the wait in one does not
// reach the other.
tb::Sequence MainMenu::AdsWithDelay_SettBck() {
  Adspenal->show();
  co_await wait(ad_panel_seconds);
  ad_break_end();
}

// --- Settings -------------------------------------------------------------------

void MainMenu::Setting() {
  settingPenal->show();
  menuPenal->hide();
  // The rectangle banner stays up for as long as the settings are open; SettingBack takes it down.
  // Exit and No form the same pair, so a new way out of either panel must hide the banner too.
  tb::ads_of(world()).show_rect_banner();
}

void MainMenu::SettingBack() {
  tb::ads_of(world()).hide_rect_banner();
  start(AdsWithDelay_SettBck());
  settingPenal->hide();
}

// Pauses the audio system as a whole and, unlike the music buttons, stores nothing, so on_frame
// never corrects this knob. In a world without an audio system the knob still moves and nothing
// else happens.
void MainMenu::SoundBtnOff() {
  tb::tween_anchored_x(*img, knob_off_x, knob_seconds);
  if (tb::AudioSystem* audio = world().find_service<tb::AudioSystem>()) audio->set_paused(true);
}

void MainMenu::SoundBtnOn() {
  tb::tween_anchored_x(*img, knob_on_x, knob_seconds);
  if (tb::AudioSystem* audio = world().find_service<tb::AudioSystem>()) audio->set_paused(false);
}

// These four need no widget code. After bottonCTRL writes 1, for instance, the next on_frame finds
// wheel false, hides steering and shows arrows.
void MainMenu::MusicBtnOff() { world().prefs().write_int(music_key, 0); }
void MainMenu::MusicBtnOn() { world().prefs().write_int(music_key, 1); }
void MainMenu::Sterring() { world().prefs().write_int(controls_key, 0); }
void MainMenu::bottonCTRL() { world().prefs().write_int(controls_key, 1); }

// --- Links and exit -------------------------------------------------------------

void MainMenu::Privacy() { tb::device_of(world()).open_url(privacyPolicy); }
void MainMenu::RateUs() { tb::device_of(world()).open_url(rateUs); }
void MainMenu::MoreGames() { tb::device_of(world()).open_url(moreGames); }

void MainMenu::Exit() {
  exitPenal->show();
  menuPenal->hide();
  tb::ads_of(world()).show_rect_banner();
}

void MainMenu::No() {
  tb::ads_of(world()).hide_rect_banner();
  menuPenal->show();
  exitPenal->hide();
}

// Leaves the exit panel and its banner as they are, since the game is asked to quit.
void MainMenu::Yes() { world().request_quit(); }

}  // namespace game
