#include "engine/physics/body.h"
#include "engine/vehicle/vehicle_camera.h"
#include "game/level/GamePlay.h"

namespace game {

// Story sequences of the second to fifth levels. The second, fourth and fifth
// levels' openings are scene scripts of their own (game/story/); the controller
// runs the third level's woodcutter and the fourth level's towing.

namespace {
// Where the follow camera sits once the stuck jeep is on the chain: further back,
// so both jeeps are in view. Metres behind and above the jeep.
constexpr float towing_camera_distance = 14.0f;
constexpr float towing_camera_height = 3.0f;
}  // namespace

tb::Sequence GamePlay::WoodMan() {
  co_await wait(19.3);
  // Only the animation: the woodcutter's walk is his clip, not a path.
  woodman->set_int("walk", 1);
}

void GamePlay::AttachJeep() { start(JeepAttach()); }

tb::Sequence GamePlay::JeepAttach() {
  DriveControls->hide();
  fadder->show();
  co_await wait(1.0);
  // Behind the black overlay: the jeep goes onto the chain and the cut-away takes over.
  teleport_to(attachPoint);
  objects->show();
  checkpoint->hide();
  chain->show();
  cam4->show();
  DriveCam->hide();
  co_await wait(2.0);
  fadder->hide();
  co_await wait(2.0);
  fadder->show();
  co_await wait(1.0);
  tb::VehicleCamera& follow = *DriveCam->find<tb::VehicleCamera>();
  follow.set_distance(towing_camera_distance);
  follow.set_height(towing_camera_height);
  cam4->hide();
  DriveCam->show();
  co_await wait(1.0);
  // The zone took interpolation off for the placement; the drive gets it back.
  player_body()->set_interpolation(tb::Interpolation::interpolate);
  fadder->hide();
  AttachInst->show();
  DriveControls->show();
  co_await wait(3.0);
  AttachInst->hide();
}

}  // namespace game
