#pragma once
// The level controller of the gameplay scene: which of the ten levels is played and
// how it starts, the in-level menus, level completion, cutscene skipping, the drive
// handlers of the HUD, and the hub the other scripts call back into.
//
// One class, split over files by concern: GamePlay_fields.cpp (what the scene
// wires), GamePlay_start.cpp (creation, level start, every frame),
// GamePlay_drive.cpp (engine, 4x4 and layout handlers), GamePlay_story*.cpp (the
// story sequences, by level), GamePlay_menus.cpp (pause and win panel
// buttons), GamePlay_closing.cpp (level completion and the closing scenes).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/motion/animation.h"
#include "engine/render/sky.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"

namespace game {

class GamePlay : public tb::Script {
 public:
  TB_COMPONENT(GamePlay)
  static void describe(tb::Describe<GamePlay>& d);

  /// The scene's level controller; registered when it is created, if empty or of
  /// an unloaded scene.
  static inline tb::Ref<GamePlay> instance;

  void on_create() override;
  void on_start() override;
  void on_frame() override;

  // --- Handlers -------------------------------------------------------------
  /// Lowers the rendering quality on devices with less than 3500 MB.
  void OptimizeMobile();
  void EngineSatrtButton();
  void Button4x4High();
  void Button4x4Low();
  void DriveCTRL();
  void CallButton4x4();
  void CallButton4x4Back();

  // In-level menus: buttons of the pause and win panels, any moment the scene runs.
  /// Stops and freezes `vehicle` (engine off, body kinematic), switches from the
  /// ambient sounds to `menuSound`, and starts AdsWithDelay_pause.
  void Pause();
  /// Rectangle banner hidden, top-right banner shown; `vehicle` engine running and
  /// free again whatever it was before; `menuSound` hidden, rain and wind sounds
  /// back where the level has them. Leaves `pausepanel` to its button.
  void Resume();
  /// Reloads the active scene by build index at the end of the frame, same level,
  /// time scale 1; the sounds are set back on the scene being replaced.
  void Restart();
  /// Rectangle banner hidden, then AdsWithDelay_home.
  void Home();
  /// Banners as Resume, `LevelSlection::LevelNo` + 1, reload of "SampleScene".
  /// Neither stores progress nor checks the new index.
  void Next();

  /// Called by the jeep's finish zone, once per level: engine off, starts
  /// LevelsComplete (its first step runs inside this call), drag 4, driving
  /// controls hidden.
  void LevelComplete();
  // Reported by the jeep's zones; the story scenes fill these in.
  /// The "JeepAttach" zone: starts JeepAttach, whose first step runs inside this
  /// call. Any level; a second call runs a second, independent JeepAttach.
  void AttachJeep();
  /// The sixth level's "pick" zone: starts level6_2, whose first step runs before
  /// this returns. Any level; a second call runs a second, independent transfer.
  void Level6_2();
  /// The eighth level's pick-up zone, once: starts Doctors (its first step runs
  /// inside this call). The jeep is held 24 s, its controls hidden 1 s to 22.5 s;
  /// the ambulances set off at 10.5 s and 14.5 s.
  void DocterPick();
  /// The tenth level's pick-up zone, once: starts MechanicPick (first step inside
  /// this call): the jeep on `pickMechanic` held by drag 50 while `CutScene10_2`
  /// plays, drag 0.01 34 s later. The scene's own end (or `skip`) sets its end state.
  void Mechanic();

  // Cutscene skipping (GamePlay_skip.cpp): buttons shown while a cutscene plays.
  // Neither ends a running sequence; pressing again repeats the same settings.
  /// Skips the current level's opening: hides its cutscene root and shows its skip
  /// list (`Skip1`..`Skip10`). The first level also shows `Player`, sets `girl`
  /// walking and starts level1Cutscen1; the second also shows `jeepbox`. A level
  /// index that is not a level (game/levels.h) does nothing.
  void SkipButton();
  /// Skips the mid-level cutscene of the sixth (index 5) or tenth (index 9) level:
  /// the state its end would leave, with the jeep's drag at 0.01. Elsewhere nothing.
  void skip();

  // --- Timed sequences ------------------------------------------------------
  tb::Sequence Button4x4();
  tb::Sequence Button4x4Back();
  // Opening sequences the level start launches.
  /// First level: 25 s `Player` shown, 40 s the opening's girl
  /// (Level1Cutscene::instance) hidden, if that script still exists.
  tb::Sequence level1Cutscen();
  /// Started by SkipButton on the first level: 13 s later the opening's girl is
  /// hidden, if Level1Cutscene::instance still exists.
  tb::Sequence level1Cutscen1();
  /// Third level: 19.3 s after the start, "walk" = 1 on `woodman`; nothing else.
  tb::Sequence WoodMan();
  /// Sixth level, from its start: 10 s the bus rolls (drag 0.01) and its `mudBus`
  /// parts start turning muddy, 10.5 s drag 4, 18.5 s drag 10 and its engine off.
  tb::Sequence level6();
  /// The passenger transfer, started by Level6_2: the jeep held (drag 100) and put on
  /// `targtPos1` at 0.5 s, the passengers walk over from the bus, the seat groups
  /// switch to the jeep, 17.17 s the jeep moved over 1 s to its spot (243.22, 82.19)
  /// on the ground, keeping its height; 30.37 s `chekpoint6_2` shown, the jeep free
  /// again (drag 0.1, interpolation on). A skip does not end it.
  tb::Sequence level6_2();
  /// Seventh level: 56 s `trainleft_1` moved to its end (0.7 s), 58.6 s `trainleft_2` (0.4 s).
  tb::Sequence cutScene7();
  /// Eighth level: the plane's parts 3, 2, 5, 6, 4 of `PlanChild` made non-kinematic
  /// at 5, 6.5, 7, 7.2 and 7.7 s; 0 and 1 never touched.
  tb::Sequence PlaneDeattach();
  /// Tenth level, from its start: `jeep10` lurches on drag 4 at 11, 12.5 and 14 s
  /// (0.5 s each, 0.01 between) and breaks down at 15.8 s: drag 50, engine off,
  /// its AiDriver disabled.
  tb::Sequence Cutscene10();
  // Story sequences started by the story zones' handlers.
  /// Towing the fourth level's stuck jeep; times from AttachJeep, seconds of game
  /// time. 0: `DriveControls` hidden, `fadder` shown. 1: `Player` placed on
  /// `attachPoint`, `objects` and `chain` shown, `checkpoint` hidden, cut-away to
  /// `cam4` (`DriveCam` hidden). 3: `fadder` hidden. 5: `fadder` shown. 6: follow
  /// camera at distance 14, height 3 (kept for the rest of the level), `cam4`
  /// hidden, `DriveCam` shown. 7: jeep interpolated again, `fadder` hidden,
  /// `AttachInst` and `DriveControls` shown. 10: `AttachInst` hidden.
  tb::Sequence JeepAttach();
  /// `Adspanel` for 2 s, then interstitial, `pausepanel`, rectangle banner.
  tb::Sequence AdsWithDelay_pause();
  /// `Adspanel` for 2 s, then interstitial and a load of "MainMenu".
  tb::Sequence AdsWithDelay_home();
  /// The closing sequence: the block of the current level index, read when it
  /// starts; for an index that is not a level it ends at once. Started by LevelComplete.
  tb::Sequence LevelsComplete();

  using Obj = tb::ObjectHandle;
  using Objs = std::vector<tb::ObjectHandle>;
  using Anim = tb::Ref<tb::AnimationController>;

  // --- Level start and every frame -------------------------------------------
  // Testing: start at levelNumber instead of the level the selection chose.
  bool isTesting = false;
  std::int32_t levelNumber = 0;
  // The ten levels: their groups, start markers and objective texts, and the text
  // the objective is written to.
  Objs Levels;                          ///< object group of each level, authored hidden
  Objs PlayerPosition;                  ///< start marker of each level
  std::vector<std::string> levelsInfo;  ///< objective text of each level
  tb::Ref<tb::Text> changeTxt;
  // The jeep and what rides on it from the start: the seated passengers, the boxes.
  Obj Player;  ///< the player's jeep (VehicleController and physics body)
  Obj sitMen;
  Obj Mangoboxes;
  // The weather of the third and fourth levels: their skies and the rain effect.
  tb::SkyMaterial dustSkyboxMaterial;
  tb::SkyMaterial RainSkyboxMaterial;
  Obj rain;
  // The win panel's buttons, hidden or slid into place for the level.
  Obj nextButton;
  tb::Ref<tb::UiRect> restart;
  tb::Ref<tb::UiRect> home;
  // The eighth level's ambulances, held until their story moves them.
  Obj ambulence1;
  Obj ambulence2;
  // Every music source, switched each frame by the stored "Music" setting.
  Objs allMusics;

  // --- In-level menus -------------------------------------------------------
  // The pause panel, the advertising panel before it, and the sounds pausing swaps.
  Obj pausepanel, Adspanel, menuSound, rainSound, windSounds;

  // --- Level completion and closing scenes ------------------------------------
  // The win panel, the fade, the drive camera and controls the closing hides, the
  // closing cameras and the level-up effects.
  Obj winPanel, fadder, DriveCam, DriveControls, cam1, cam2, lastcam, LevelUpEffect1, LevelUpEffect2;
  // The first level's closing: the passengers getting off at home.
  Obj animatedMen1, Targetpos2;
  Anim man3, man4;
  // Where the jeep is put for the closing scenes of the sixth to tenth levels.
  Obj dropPos, target7_end, targetpos8, targetPos9, targetPos10;
  // The passengers who get off and walk away in those closing scenes, by level.
  Anim dumper_last_1, dumper_last_2, last_3, last_4, last_5;
  Anim last7_1, last7_2, last7_3, last7_4;
  Anim doctor_last_1, doctor_last_2, doctor_last_3;
  Anim mechanic;
  // The ninth level's unloading scene and the passengers shown at the drop.
  Obj alcohals2, cutscene9_2, dropasseng;

  // --- Cutscene skipping ----------------------------------------------------
  // What each level's skip shows, and the root of each level's opening.
  Objs Skip1, Skip2, Skip3, Skip4, Skip5, Skip6, Skip7, Skip8, Skip9, Skip10;
  Obj Cutscen1st, Cutscen2st, Cutscen3rd, Cutscen4th, Cutscen5th, Cutscen6th, Cutscen7th, Cutscen8th, Cutscen9th,
      Cutscen10th;
  // The first level's girl and the second level's boxes, set going or shown by a skip.
  Anim girl;
  Obj jeepbox;
  // The tenth level's state after its mid-level scene, which its skip sets.
  Obj mechanicHolder, driver, mechanic_shop, checkpoint10, FLdoor;

  // --- Drive controls -------------------------------------------------------
  // The 4x4 panel, its low-range button and the two lesson panels of the fourth level.
  Obj mudpanel, handlow, Instructions4x4, Instructions4x4End;

  // --- Story sequences ------------------------------------------------------
  // Third level: the woodcutter.
  Anim woodman;
  // Fourth level: towing the stuck jeep.
  Obj cam4, chain, attachPoint, AttachInst, objects, checkpoint;
  // Sixth level: the bus stuck in the mud and its passengers changing to the jeep.
  Objs mudBus;
  Obj bus, targtPos1, busdoor, chekpoint6_2, timeline6_2, backSit_6_jeep, backSit_6_bus, dumpersit_6_bus,
      dumpersit_6_jeep;
  Anim girl1, girl2, man1, man1_1, woodDroper, wood, leftdoor;
  // Seventh level: the train cars; eighth level: the plane's parts.
  Obj trainleft_1, trainleft_2;
  Objs PlanChild;
  // Eighth level: the doctors picked up while the forest burns.
  Obj Cam8, docterPickPoss, Jeep_doctor, pick_doctor, object_2_8, firedTree, unfiredTree;
  Anim doctor1, doctor2, doctor3, rightDoor, FRdoor;
  // Tenth level: the broken-down jeep and the mechanic's scene.
  Obj jeep10, pickMechanic, CutScene10_2;

  // --- Set by the controller itself -----------------------------------------
  /// The vehicle the pause and resume handlers stop and restart; fixed at start.
  tb::Ref<tb::VehicleController> vehicle;
  bool isRain = false;
  bool isWind = false;

 private:
  void place_jeep(std::int32_t level);
  void objective_text(std::int32_t level);
  void move_pause_buttons();
  tb::VehicleController* player_vehicle() const;
  tb::PhysicsBody* player_body() const;

  // Cutscene skipping and the first level's opening.
  void show_skip_list(const Objs& list);
  void hide_opening_girl();

  // Menus.
  void restore_ambient_sounds();

  // Story sequences of the eighth and tenth levels (GamePlay_story_8_10.cpp).
  tb::Sequence Doctors();
  tb::Sequence MechanicPick();

  // Building blocks of the closing scenes (GamePlay_closing.cpp).
  void fader_on();
  void fader_off();
  void teleport_to(const Obj& marker);
  void camera_to(const Obj& camera);
  void award();
  /// First half of the ad break: `Adspanel` shown; the block then waits 2 s.
  void ad_break_begin();
  /// Second half: interstitial, rectangle banner, `Adspanel` hidden, `winPanel`
  /// shown and, on the last five levels, `dropasseng` hidden.
  void ad_break_end(bool drop_passengers);
  // One block per closing scene; indices 1 to 4 share one shape. Waits are part of
  // each block, times counted from LevelComplete.
  tb::Sequence closing_level1();
  tb::Sequence closing_short(Obj ambient, Obj camera);
  // The sixth and seventh levels' drop-off at the bus: passengers step off through the
  // left and right doors, the last one from beside the door once they have closed.
  struct DropOff {
    const Obj* marker;
    bool dumpers;  // the sixth level's two dumper men jump off first
    const Anim* first;
    const Anim* second;
    const Anim* beside_second;     // steps off with the second, or null
    const Anim* front_right_door;  // opens with the right door, or null
    bool hurry_first;              // the first passenger hurries off once the doors close
    const Anim* last;
  };
  tb::Sequence closing_drop_off(DropOff d);
  tb::Sequence closing_level8();
  tb::Sequence closing_level9();
  tb::Sequence closing_level10();
  tb::Sequence no_closing();
};

}  // namespace game
