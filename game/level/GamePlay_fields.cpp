/*
 * Ties GamePlay's members to text names: first the fields, then the handlers. The needs<T>() calls
 * name the component that an object in a field has to carry, and the story sequences and skip
 * buttons fetch many of these with find<T>() and use the result directly. Lists indexed by level
 * have to agree with one another, while other lists are used in an order fixed in the sequences.
 * When a sequence starts to use a new component of a field, its entry here needs the matching
 * needs<T>().
 */
#include "engine/motion/path_follower.h"
#include "engine/physics/body.h"
#include "engine/vehicle/ai_driver.h"
#include "engine/vehicle/vehicle_camera.h"
#include "game/level/GamePlay.h"
#include "game/levels.h"
#include "game/vehicle/ColorChanger.h"

namespace game {

void GamePlay::describe(tb::Describe<GamePlay>& d) {
  // A second controller would not replace the first in instance, yet its on_start would still
  // place the jeep and start the level's sequences again.
  d.once_per_scene();
  // While this is set, on_start overwrites LevelSlection::LevelNo, so a level chosen before the
  // scene loaded is lost.
  d.field("isTesting", &GamePlay::isTesting);
  // A level index: with isTesting it becomes the level played, indexing every per-level list.
  d.field("levelNumber", &GamePlay::levelNumber, first_level, last_level);
  // Levels, PlayerPosition and levelsInfo share one index, so entry 4 of each belongs to the fifth
  // level. Inserting into one list alone pairs a level with another level's marker or text.
  d.field("Levels", &GamePlay::Levels);
  d.field("PlayerPosition", &GamePlay::PlayerPosition);
  d.field("levelsInfo", &GamePlay::levelsInfo);
  d.field("changeTxt", &GamePlay::changeTxt);
  // on_start stops the engine through the VehicleController, and the sequences hold or free the
  // jeep by changing the drag of its PhysicsBody.
  d.field("Player", &GamePlay::Player).needs<tb::VehicleController>().needs<tb::PhysicsBody>();
  d.field("sitMen", &GamePlay::sitMen);
  d.field("Mangoboxes", &GamePlay::Mangoboxes);
  d.field("dustSkyboxMaterial", &GamePlay::dustSkyboxMaterial);
  d.field("RainSkyboxMaterial", &GamePlay::RainSkyboxMaterial);
  d.field("rain", &GamePlay::rain);
  d.field("nextButton", &GamePlay::nextButton);
  d.field("restart", &GamePlay::restart);
  d.field("home", &GamePlay::home);
  // Both ambulances wait with their AiDriver off until Doctors turns it on, the first at 10.5 s
  // and the second at 14.5 s. The first also needs its PhysicsBody for the freeze in on_frame.
  d.field("ambulence1", &GamePlay::ambulence1)
      .needs<tb::VehicleController>()
      .needs<tb::AiDriver>()
      .needs<tb::PhysicsBody>();
  d.field("ambulence2", &GamePlay::ambulence2)
      .needs<tb::VehicleController>()
      .needs<tb::AiDriver>()
      .needs<tb::PhysicsBody>();
  d.field("allMusics", &GamePlay::allMusics);
  d.field("pausepanel", &GamePlay::pausepanel);
  d.field("Adspanel", &GamePlay::Adspanel);
  d.field("menuSound", &GamePlay::menuSound);
  d.field("rainSound", &GamePlay::rainSound);
  d.field("windSounds", &GamePlay::windSounds);
  d.field("winPanel", &GamePlay::winPanel);
  d.field("fadder", &GamePlay::fadder);
  // JeepAttach and Doctors hide this camera while cam4 or Cam8 takes over. JeepAttach also sets
  // the distance and height of its VehicleCamera before showing it again.
  d.field("DriveCam", &GamePlay::DriveCam).needs<tb::VehicleCamera>();
  d.field("DriveControls", &GamePlay::DriveControls);
  d.field("cam1", &GamePlay::cam1);
  d.field("cam2", &GamePlay::cam2);
  d.field("lastcam", &GamePlay::lastcam);
  d.field("LevelUpEffect1", &GamePlay::LevelUpEffect1);
  d.field("LevelUpEffect2", &GamePlay::LevelUpEffect2);
  d.field("animatedMen1", &GamePlay::animatedMen1);
  d.field("Targetpos2", &GamePlay::Targetpos2);
  d.field("man3", &GamePlay::man3);
  d.field("man4", &GamePlay::man4);
  d.field("dropPos", &GamePlay::dropPos);
  d.field("target7_end", &GamePlay::target7_end);
  d.field("targetpos8", &GamePlay::targetpos8);
  d.field("targetPos9", &GamePlay::targetPos9);
  d.field("targetPos10", &GamePlay::targetPos10);
  d.field("dumper_last_1", &GamePlay::dumper_last_1).needs<tb::PathFollower>();
  d.field("dumper_last_2", &GamePlay::dumper_last_2).needs<tb::PathFollower>();
  d.field("last_3", &GamePlay::last_3).needs<tb::PathFollower>();
  d.field("last_4", &GamePlay::last_4).needs<tb::PathFollower>();
  d.field("last_5", &GamePlay::last_5).needs<tb::PathFollower>();
  d.field("last7_1", &GamePlay::last7_1).needs<tb::PathFollower>();
  d.field("last7_2", &GamePlay::last7_2).needs<tb::PathFollower>();
  d.field("last7_3", &GamePlay::last7_3).needs<tb::PathFollower>();
  d.field("last7_4", &GamePlay::last7_4).needs<tb::PathFollower>();
  d.field("doctor_last_1", &GamePlay::doctor_last_1);
  d.field("doctor_last_2", &GamePlay::doctor_last_2);
  d.field("doctor_last_3", &GamePlay::doctor_last_3);
  d.field("mechanic", &GamePlay::mechanic).needs<tb::PathFollower>();
  d.field("alcohals2", &GamePlay::alcohals2);
  d.field("cutscene9_2", &GamePlay::cutscene9_2);
  d.field("dropasseng", &GamePlay::dropasseng);
  // Skip1 to Skip10 hold what SkipButton shows when it hides the opening with the same number.
  // Level index 5, for example, gives i = 3 in its tables, which picks Skip6 and Cutscen6th. An
  // empty list shows nothing, but the opening is still hidden.
  d.field("Skip1", &GamePlay::Skip1);
  d.field("Skip2", &GamePlay::Skip2);
  d.field("Skip3", &GamePlay::Skip3);
  d.field("Skip4", &GamePlay::Skip4);
  d.field("Skip5", &GamePlay::Skip5);
  d.field("Skip6", &GamePlay::Skip6);
  d.field("Skip7", &GamePlay::Skip7);
  d.field("Skip8", &GamePlay::Skip8);
  d.field("Skip9", &GamePlay::Skip9);
  d.field("Skip10", &GamePlay::Skip10);
  d.field("Cutscen1st", &GamePlay::Cutscen1st);
  d.field("Cutscen2st", &GamePlay::Cutscen2st);
  d.field("Cutscen3rd", &GamePlay::Cutscen3rd);
  d.field("Cutscen4th", &GamePlay::Cutscen4th);
  d.field("Cutscen5th", &GamePlay::Cutscen5th);
  d.field("Cutscen6th", &GamePlay::Cutscen6th);
  d.field("Cutscen7th", &GamePlay::Cutscen7th);
  d.field("Cutscen8th", &GamePlay::Cutscen8th);
  d.field("Cutscen9th", &GamePlay::Cutscen9th);
  d.field("Cutscen10th", &GamePlay::Cutscen10th);
  d.field("girl", &GamePlay::girl).needs<tb::PathFollower>();
  d.field("jeepbox", &GamePlay::jeepbox);
  // At level index 9, skip() shows mechanicHolder, driver and checkpoint10, hides mechanic_shop
  // and turns FLdoor to zero local rotation.
  d.field("mechanicHolder", &GamePlay::mechanicHolder);
  d.field("driver", &GamePlay::driver);
  d.field("mechanic_shop", &GamePlay::mechanic_shop);
  d.field("checkpoint10", &GamePlay::checkpoint10);
  d.field("FLdoor", &GamePlay::FLdoor);
  d.field("mudpanel", &GamePlay::mudpanel);
  d.field("handlow", &GamePlay::handlow);
  d.field("Instructions4x4", &GamePlay::Instructions4x4);
  d.field("Instructions4x4End", &GamePlay::Instructions4x4End);
  d.field("woodman", &GamePlay::woodman);
  d.field("cam4", &GamePlay::cam4);
  d.field("chain", &GamePlay::chain);
  d.field("attachPoint", &GamePlay::attachPoint);
  d.field("AttachInst", &GamePlay::AttachInst);
  d.field("objects", &GamePlay::objects);
  d.field("checkpoint", &GamePlay::checkpoint);
  // level6 sets isChanging on the ColorChanger of each part at 10 s, just as the bus starts to
  // roll.
  d.field("mudBus", &GamePlay::mudBus).needs<ColorChanger>();
  // level6 steers the bus by drag alone: 0.01 at 10 s, 4 at 10.5 s and 10 at 18.5 s, when its
  // engine is switched off too.
  d.field("bus", &GamePlay::bus).needs<tb::VehicleController>().needs<tb::PhysicsBody>();
  d.field("targtPos1", &GamePlay::targtPos1);
  d.field("busdoor", &GamePlay::busdoor).needs<tb::AnimationController>();
  d.field("chekpoint6_2", &GamePlay::chekpoint6_2);
  d.field("timeline6_2", &GamePlay::timeline6_2);
  // level6_2 swaps these in pairs, hiding the _bus object and showing the _jeep one: backSit at
  // about 16.7 s and dumpersit at about 30.4 s, when the jeep is released.
  d.field("backSit_6_jeep", &GamePlay::backSit_6_jeep);
  d.field("backSit_6_bus", &GamePlay::backSit_6_bus);
  d.field("dumpersit_6_bus", &GamePlay::dumpersit_6_bus);
  d.field("dumpersit_6_jeep", &GamePlay::dumpersit_6_jeep);
  // The walkers' PathFollower is switched on and off in step with their "walk" value, so each
  // needs one on the same object as its animation.
  d.field("girl1", &GamePlay::girl1).needs<tb::PathFollower>();
  d.field("girl2", &GamePlay::girl2).needs<tb::PathFollower>();
  d.field("man1", &GamePlay::man1).needs<tb::PathFollower>();
  d.field("man1_1", &GamePlay::man1_1).needs<tb::PathFollower>();
  d.field("woodDroper", &GamePlay::woodDroper).needs<tb::PathFollower>();
  d.field("wood", &GamePlay::wood);
  d.field("leftdoor", &GamePlay::leftdoor);
  // cutScene7 moves both to fixed local positions, so giving them another parent changes where
  // they end up.
  d.field("trainleft_1", &GamePlay::trainleft_1);
  d.field("trainleft_2", &GamePlay::trainleft_2);
  // PlaneDeattach releases entries 3, 2, 5, 6 and 4 by number, so the list needs at least seven
  // entries, with a PhysicsBody on those five. Reordering it changes which part comes off when.
  d.field("PlanChild", &GamePlay::PlanChild);
  d.field("Cam8", &GamePlay::Cam8);
  d.field("docterPickPoss", &GamePlay::docterPickPoss);
  d.field("Jeep_doctor", &GamePlay::Jeep_doctor);
  d.field("pick_doctor", &GamePlay::pick_doctor);
  d.field("object_2_8", &GamePlay::object_2_8);
  d.field("firedTree", &GamePlay::firedTree);
  d.field("unfiredTree", &GamePlay::unfiredTree);
  d.field("doctor1", &GamePlay::doctor1).needs<tb::PathFollower>();
  d.field("doctor2", &GamePlay::doctor2).needs<tb::PathFollower>();
  d.field("doctor3", &GamePlay::doctor3).needs<tb::PathFollower>();
  d.field("rightDoor", &GamePlay::rightDoor);
  d.field("FRdoor", &GamePlay::FRdoor);
  // Cutscene10 uses all three components: drag pulses make the jeep lurch from 11 s, and at 15.8 s
  // the drag goes to 50, the engine stops and the AiDriver is turned off.
  d.field("jeep10", &GamePlay::jeep10).needs<tb::VehicleController>().needs<tb::AiDriver>().needs<tb::PhysicsBody>();
  d.field("pickMechanic", &GamePlay::pickMechanic);
  d.field("CutScene10_2", &GamePlay::CutScene10_2);

  d.handler("OptimizeMobile", &GamePlay::OptimizeMobile);
  d.handler("EngineSatrtButton", &GamePlay::EngineSatrtButton);
  d.handler("Button4x4High", &GamePlay::Button4x4High);
  d.handler("Button4x4Low", &GamePlay::Button4x4Low);
  d.handler("DriveCTRL", &GamePlay::DriveCTRL);
  d.handler("CallButton4x4", &GamePlay::CallButton4x4);
  d.handler("CallButton4x4Back", &GamePlay::CallButton4x4Back);
  d.handler("Pause", &GamePlay::Pause);
  d.handler("Resume", &GamePlay::Resume);
  d.handler("Restart", &GamePlay::Restart);
  d.handler("Home", &GamePlay::Home);
  d.handler("Next", &GamePlay::Next);
  d.handler("LevelComplete", &GamePlay::LevelComplete);
  // AttachJeep, Level6_2, DocterPick and Mechanic each start a timed sequence and return at once,
  // so the scene they set off is still running after the call.
  d.handler("AttachJeep", &GamePlay::AttachJeep);
  d.handler("Level6_2", &GamePlay::Level6_2);
  d.handler("DocterPick", &GamePlay::DocterPick);
  d.handler("Mechanic", &GamePlay::Mechanic);
  // SkipButton ends a level's opening, whereas skip ends the later cutscenes of the sixth and
  // tenth levels and does nothing at other levels.
  d.handler("SkipButton", &GamePlay::SkipButton);
  d.handler("skip", &GamePlay::skip);
}

}  // namespace game
