#pragma once
// A colour fader on a rendered part: blends its own material's albedo ("_Color")
// and emission ("_EmissionColor") from the start colours to the end colours (a
// change) or back (a revert), over `duration` seconds of game time each.
//
// Two flags drive it, and other scripts set and clear them directly (the jeep's
// mud colouring, the sixth level's bus):
//
//   isChanging isReverting  per frame
//   off        off          nothing; the colours stay as last set
//   on         off          blend start -> end; once t reaches 1 the change stops and t is 0
//   on         on           blend start -> end; past t 1 it holds the end colours, t grows
//   off        on           blend end -> start; once t reaches 1 the revert stops, t stays
//
// So a change has priority over a revert, and a blend begun with t already at 1 or
// more (a colouring after a finished wash-off) completes on its first frame.
#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace game {

class ColorChanger : public tb::Script {
 public:
  TB_COMPONENT(ColorChanger)
  /// Authored fields: "startAlbedoColor", "endAlbedoColor", "startEmissionColor",
  /// "endEmissionColor" (RGBA 0..1), "duration" (seconds), "isChanging",
  /// "isReverting".
  static void describe(tb::Describe<ColorChanger>& d);

  tb::Vec4 startAlbedoColor{1.0f, 1.0f, 1.0f, 1.0f};
  tb::Vec4 endAlbedoColor{0.0f, 0.0f, 0.0f, 1.0f};
  tb::Vec4 startEmissionColor{0.0f, 0.0f, 0.0f, 1.0f};
  tb::Vec4 endEmissionColor{1.0f, 1.0f, 1.0f, 1.0f};
  /// Length of one change or one revert, seconds of game time. At 0 or below a
  /// blend completes on its first frame.
  float duration = 3.0f;

  /// The object's own renderer and that renderer's private material, set when
  /// the script starts; empty before, or when the object has no renderer.
  tb::Ref<tb::Renderer> rendrer;
  tb::Ref<tb::Material> material;

  /// Progress of the running blend: 0 to 1 and beyond. Written only by the fader
  /// itself. Kept in double precision so that a blend ends exactly on the frame on
  /// which its summed frame time reaches `duration`.
  double t = 0.0;
  /// A change (start -> end colours) runs. Other scripts may set or clear it at any time.
  bool isChanging = false;
  /// A revert (end -> start colours) runs, while no change does. Other scripts
  /// may set or clear it at any time.
  bool isReverting = false;

  /// Handler: restarts a change from t 0 and cancels any revert.
  void TriggerColorChange();

  /// Takes the renderer and makes its private material copy.
  void on_start() override;
  /// One step of the state table above, by the frame's scaled time.
  void on_frame() override;
};

}  // namespace game
