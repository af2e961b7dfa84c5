#pragma once
// The main menu of the "MainMenu" scene: the menu panel, the mode panel with its two
// play modes, the settings (sound, music, driving controls), the links, the exit
// confirmation and the advertising breaks. Every frame it mirrors the stored music
// and control settings on screen, so a change made anywhere shows in the next frame.
#include <cstdint>
#include <string>

#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/motion/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"

namespace game {

class MainMenu : public tb::Script {
 public:
  TB_COMPONENT(MainMenu)
  static void describe(tb::Describe<MainMenu>& d);

  /// Devices with less than this much memory (MB) get the cheaper quality for the
  /// rest of the run.
  static constexpr std::int32_t small_device_mb = 4096;
  /// Anchored X (UI units) of a switch knob in its on and off position.
  static constexpr float knob_on_x = -40.0f;
  static constexpr float knob_off_x = 40.0f;

  /// Creation: below small_device_mb, quality level 1 (applied at once) and 2-sample
  /// anti-aliasing.
  void on_create() override;
  /// Start: the screen never sleeps, game time runs at scale 1, and the top-right
  /// then the top-left banner are asked for.
  void on_start() override;
  /// Every frame: "Controls" picks the steering or the arrows indicator; "Music"
  /// shows or hides the menu music and the switch's on/off decorations and slides
  /// the music knob (a new 0.5 s tween every frame, from where the knob is).
  void on_frame() override;

  // Menu panel and mode panel.
  void Play();
  void Mode1();
  void Mode2();
  /// Asks for an interstitial in every case; then, if a mode is chosen, opens its
  /// level panel, closes the mode panel and resets the mode buttons and prompt.
  void Slect();
  /// Closes the mode panel now; the menu panel returns after a 2 s ad break.
  void Back();
  /// The 2 s ad break and the return to the menu panel, for other panels' controls.
  void ADS();

  // Settings.
  void Setting();
  void SettingBack();
  void SoundBtnOff();
  void SoundBtnOn();
  void MusicBtnOff();
  void MusicBtnOn();
  void Sterring();
  void bottonCTRL();

  // Links and exit.
  void Privacy();
  void RateUs();
  void MoreGames();
  void Exit();
  void Yes();
  void No();

  /// Ad breaks: Adspenal for 2 s of game time, then an interstitial, Adspenal
  /// hidden and the menu panel shown.
  tb::Sequence AdsWithDelay_Bck();
  tb::Sequence AdsWithDelay_SettBck();

  // Scene references and values.
  tb::ObjectHandle exitPenal;
  tb::ObjectHandle Adspenal;
  tb::ObjectHandle menuPenal;
  tb::ObjectHandle settingPenal;
  tb::Ref<tb::Button> slect;  ///< the mode panel's select button, authored disabled
  tb::Ref<tb::AnimationController> slectText;
  tb::ObjectHandle modepenal;
  tb::ObjectHandle mode1Level, mode2Level;  ///< the level panels, authored hidden
  tb::ObjectHandle mode_1, mode_2;          ///< the mode buttons
  tb::ObjectHandle steering, arrows;        ///< indicators of the driving controls
  tb::ObjectHandle bgMusic;
  std::string privacyPolicy, moreGames, rateUs;  ///< addresses the links open
  tb::ObjectHandle musicRedBg, musicgreenBg, redmov, greenMov;
  tb::Ref<tb::UiRect> img;   ///< the sound switch's knob
  tb::Ref<tb::UiRect> img2;  ///< the music switch's knob

 private:
  void mode_buttons_to_one();
  void ad_break_end();

  bool mode1 = false;
  bool mode2 = false;
};

}  // namespace game
