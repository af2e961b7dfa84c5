#pragma once
// A level's run against its best, in the gameplay scene: the clock from the end of the
// level's opening (or its skip) to the finish, the best time stored when beaten and
// written on the win panel with the difference, and the ghost, the best run's jeep,
// recorded while driving and played back in later runs.
//
// The ghost never touches the game: it has no body and meets no zone; the only trace
// it leaves in the journal is one "ghost" event when it sets off. A page draws it from
// ghost(); headless it is only a pose.
//
// Does nothing in a world without the RunRecords service (records.h). Per frame it
// allocates nothing; the finish stores the run once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/ui/text.h"
#include "game/records/finish_watch.h"
#include "game/records/ghost_track.h"

namespace game {

class LevelRecord : public tb::Script {
 public:
  TB_COMPONENT(LevelRecord)
  static void describe(tb::Describe<LevelRecord>& d);

  /// The scene's record keeper; registered when it is created, if empty or of an
  /// unloaded scene.
  static inline tb::Ref<LevelRecord> instance;

  void on_create() override;
  /// Reads the level's best time and its stored ghost (one warning if that cannot be
  /// drawn), and finds the level's finish zones.
  void on_start() override;
  /// Waits for the opening to end, then runs the clock, records the jeep, moves the
  /// ghost and, on the frame the finish is reached, stores and shows the result.
  void on_frame() override;

  /// The ghost's pose now, while it drives; nullptr before it sets off, after it has
  /// arrived, after the player's finish, or when there is none to show.
  const GhostPose* ghost() const { return ghost_on_ ? &ghost_pose_ : nullptr; }
  /// The run's clock: run time now (seconds), -1 before the opening has ended.
  double run_time() const;
  /// The run's time once the finish was reached (ms), else -1.
  std::int32_t finish_ms() const { return finish_ms_; }
  /// The jeep's poses recorded so far.
  const GhostTrack& recorded() const { return recorded_; }
  /// The ghost being played (empty without one).
  const GhostTrack& playing() const { return ghost_; }

  // Scene references.
  tb::Ref<tb::Text> winText;                   ///< the win panel's line for the run's time
  std::vector<tb::ObjectHandle> openingSkips;  ///< entry i: the skip button of level index i's opening

 private:
  enum class Phase { off, opening, running, finished };
  void begin_run();
  void finish();
  GhostPose jeep_pose() const;

  Phase phase_ = Phase::off;
  std::int32_t level_ = -1;
  tb::ObjectHandle jeep_;
  tb::ObjectHandle skip_;
  bool skip_seen_ = false;
  FinishWatch finish_;
  double start_time_ = 0.0;
  std::int32_t finish_ms_ = -1;
  std::int32_t best_ms_ = 0;  // before this run; 0: none
  std::string best_key_, ghost_key_;
  GhostTrack recorded_;
  GhostTrack ghost_;
  std::int32_t ghost_ms_ = 0;  // the ghost's own run time
  bool ghost_on_ = false;
  GhostPose ghost_pose_;
  std::string stored_;  // the stored form, made at the finish
};

}  // namespace game
