#pragma once
// The player's jeep. Reacts to the tagged zones of the track (drag, top speed,
// wheel grip, ground flags, checkpoints, the finish, story triggers handed to the
// level controller) and, every frame, places and switches the splash, mud-spray
// and stone effects by speed and brake. Split by concern: Player.cpp (fields,
// zones, the finish), Player_effects.cpp (start, per-frame effects, the skid,
// colouring and 4x4 sequences).
//
// Zone tags, compared exactly:
//   entered: "checkpoint", "Finish", "mud1", "mud", "water", "TutorialStart",
//            "JeepAttach", "slip", "stone", "pick", "fountain", "doctorPick",
//            "mechanicPick"
//   stayed:  "water", "WatEffectLow"
//   left:    "water", "mud1", "mud", "WatEffectLow", "TutorialEnd", "slip",
//            "stone", "fountain"
// Any other tag is ignored.
#include <cstdint>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/render/trail.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"

namespace game {

class GamePlay;

class Player : public tb::Script {
 public:
  TB_COMPONENT(Player)
  /// Top speed in km/h the jeep gets back out of water and after a mud stretch.
  static constexpr float dry_top_speed_kmh = 60.0f;
  /// Authored fields: "countText" (an object with a Text), "bgMusic",
  /// "attachTrigger", "butt4x4", "watereffect", "mudeffect", "stoneEffect",
  /// "high", "high1", "low", "low1" (objects), "tyremarks" (objects with a
  /// TrailRenderer), "waterEffect", "mudEffect" (objects with a ParticleSystem),
  /// "tyreSlip" (objects with a VehicleWheel), "mudtexturesObject",
  /// "Tyremudtextures" (objects with a ColorChanger). Once per scene.
  static void describe(tb::Describe<Player>& d);

  // --- Authored -------------------------------------------------------------
  /// Shows the number of checkpoints passed.
  tb::Ref<tb::Text> countText;
  /// The level's background music; hidden at the finish.
  tb::ObjectHandle bgMusic;
  /// Shown when the towing zone is entered.
  tb::ObjectHandle attachTrigger;
  /// The 4x4 control group of the HUD: hidden at the start of the first level,
  /// shown on entering deep mud.
  tb::ObjectHandle butt4x4;
  /// The skid-mark trails under the tyres.
  std::vector<tb::Ref<tb::TrailRenderer>> tyremarks;
  /// Water splash and mud spray emitters (each object carries a ParticleSystem).
  std::vector<tb::ObjectHandle> waterEffect;
  std::vector<tb::ObjectHandle> mudEffect;
  /// Parents of the splash and of the spray, placed and switched every frame
  /// while the jeep is in water or mud.
  tb::ObjectHandle watereffect;
  tb::ObjectHandle mudeffect;
  /// The stone-ground effect.
  tb::ObjectHandle stoneEffect;
  /// The wheels whose grip the ground changes (each carries a VehicleWheel).
  std::vector<tb::ObjectHandle> tyreSlip;
  /// Body parts and tyres that take the mud colouring (each carries a ColorChanger).
  std::vector<tb::ObjectHandle> mudtexturesObject;
  std::vector<tb::ObjectHandle> Tyremudtextures;
  /// The HUD's 4x4-high control in its two states (`high` also carries the
  /// highlight animation controller, on only in deep mud) and the 4x4-low control's.
  tb::ObjectHandle high, high1, low, low1;

  // --- Set by the script ----------------------------------------------------
  /// Checkpoints passed in this level; starts at 0 with the scene.
  std::int32_t count = 0;
  /// The jeep's own controller, looked up when the script starts.
  tb::Ref<tb::VehicleController> vehicle;
  /// Ground flags read by the per-frame effects. Plain flags: leaving any zone of
  /// a kind clears its flag, even inside another zone of that kind.
  bool isWaterTrue = false;
  bool ismudTrue = false;
  bool isStone = false;

  // --- Moments ---------------------------------------------------------------
  /// The jeep's body feels its hits (journals them) unless its scene file says
  /// otherwise: scenes from before the body's "feelsHits" field keep their hits.
  void on_bound() override;
  /// Takes the controller of the own object; on level index 0 hides `butt4x4`.
  void on_start() override;
  /// The effect update: stone (above 10 km/h, off at full brake), water (above
  /// 5 km/h), mud (above 3 km/h); the two effect parents take the pose for the
  /// brake input; at 15 km/h or more the active ground's emitters play at speed 3.
  void on_frame() override;
  /// Zone reactions, by the zone's tag (tables at the top). Called by the physics
  /// system within a physics step; other is the zone's collider.
  void on_zone_enter(tb::Collider& other) override;
  /// Only "water" (top speed 50 km/h) and "WatEffectLow" (small splashes) act, on
  /// every physics step inside.
  void on_zone_stay(tb::Collider& other) override;
  void on_zone_exit(tb::Collider& other) override;

  // --- Operations and sequences ---------------------------------------------
  /// Sets every trail of `tyremarks` emitting. Any time the scene runs.
  void EmitSkids();
  /// The skid marks dash out over 2.6 s after a mud stretch and end off.
  tb::Sequence StopSkids();
  /// 1.5 s, then the mud colouring starts on the body and the tyres.
  tb::Sequence Mudtextures();
  /// 1.5 s, then the wash-off starts on the body and the tyres.
  tb::Sequence RealTextures();
  /// Top speed back to 60 km/h and any colouring under way stopped at once; 4 s
  /// later the HUD shows 4x4-high and 4x4-low in their resting states.
  tb::Sequence Controll4x4();

 private:
  // The five recurring steps of the zone reactions.
  void set_grip(float forward, float sideways);
  void enter_mud();
  void leave_mud();
  void leave_water();
  void skid_burst();
  void finish(tb::SceneObject& zone);
  void set_start_size(float size);
  void set_drag(float drag);
  void set_interpolation_none();
  /// Calls a level-controller handler, journaled as a handler call.
  void call_level(void (GamePlay::*handler)(), const char* qualified);
  /// isChanging (or, with reverting, isReverting) to value on every body part, then every tyre.
  void set_colouring(bool reverting, bool value);
};

}  // namespace game
