/*
 * Times a level's run, compares it with the stored best and drives the ghost of that best run. The
 * start reads the stored time and decodes the ghost, then each frame moves through the phases off,
 * opening, running and finished; poses are recorded and the ghost moves only while running. A
 * start that returns early leaves the phase off, so later frames do nothing. The finish encodes
 * the recorded track and hands it to the store together with the time.
 */
#include "game/records/LevelRecord.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/services/preferences.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/records/records.h"
#include "game/records/run_time.h"

namespace game {

void LevelRecord::describe(tb::Describe<LevelRecord>& d) {
  d.once_per_scene();
  d.field("winText", &LevelRecord::winText);
  d.field("openingSkips", &LevelRecord::openingSkips);
}

void LevelRecord::on_create() {
  if (!instance) instance = self<LevelRecord>();
}

// Goes on growing after the finish, since only the off and opening phases are cut out; finish_ms_
// keeps the run's final time.
double LevelRecord::run_time() const {
  if (phase_ == Phase::off || phase_ == Phase::opening) return -1.0;
  return world().time().scene_time - start_time_;
}

void LevelRecord::on_start() {
  const RunRecords* records = run_records_of(world());
  const GamePlay* gp = GamePlay::instance.get();
  const std::int32_t level = LevelSlection::LevelNo;
  if (records == nullptr || gp == nullptr || !gp->Player || level < first_level || level > last_level ||
      static_cast<std::size_t>(level) >= gp->Levels.size()) {
    return;
  }
  level_ = level;
  jeep_ = gp->Player;
  const auto at = static_cast<std::size_t>(level);
  // The list may be shorter than the levels; skip_ then stays empty and the run begins on the
  // first frame.
  if (at < openingSkips.size()) skip_ = openingSkips[at];
  if (const tb::SceneObject* group = gp->Levels[at].get()) finish_.watch(*group);
  best_key_ = best_time_key(level);
  ghost_key_ = game::ghost_key(level);
  const tb::Preferences& prefs = world().prefs();
  best_ms_ = std::max(prefs.read_int(best_key_), 0);
  recorded_.reset();
  // 64 + 3000 * 16 = 48064 bytes, so encoding at the finish grows the string only when poses
  // average more than about 16 bytes.
  stored_.reserve(64 + GhostTrack::max_poses * 16);

  tb::PrefsStore& store = world().prefs().store();
  if (const std::string* bytes = store.read_record(ghost_key_)) {
    std::string error;
    if (!ghost_.decode(*bytes, level, records->content_hash(), ghost_ms_, error)) {
      records->warn(std::string(store.location()) + ": the ghost of level " + std::to_string(level) + " (record " +
                    ghost_key_ + ") is " + error + "; it is not shown");
    }
  }
  phase_ = Phase::opening;
}

GhostPose LevelRecord::jeep_pose() const {
  const tb::Pose p = jeep_->world_pose();
  return {p.position, p.rotation};
}

void LevelRecord::begin_run() {
  phase_ = Phase::running;
  start_time_ = world().time().scene_time;
  recorded_.begin(jeep_pose());
  if (!ghost_.empty() && world().prefs().read_int(hide_ghost_key) != 1) {
    ghost_on_ = true;
    ghost_pose_ = ghost_.at(0.0);
    world().journal().event("ghost").integer("level", level_).num("seconds", ghost_ms_ / 1000.0);
  }
}

void LevelRecord::on_frame() {
  if (phase_ == Phase::opening) {
    // The opening's skip button is live while the opening plays; once it is gone the
    // opening is over, whether it ended or was skipped. A level without one starts at once.
    const bool playing = skip_ && skip_->live();
    skip_seen_ = skip_seen_ || playing;
    if (playing || (skip_ && !skip_seen_)) return;
    begin_run();
  }
  // The frame that begins the run passes through here with run time 0, which advance ignores
  // because the start pose is already recorded.
  if (phase_ != Phase::running || !jeep_) return;
  const double t = run_time();
  recorded_.advance(t, jeep_pose());
  if (ghost_on_) {
    if (t > ghost_.duration()) {
      ghost_on_ = false;  // the ghost has arrived
    } else {
      ghost_pose_ = ghost_.at(t);
    }
  }
  // Checked after advance, so a pose due on the finishing frame still enters the stored track.
  if (finish_.reached()) finish();
}

void LevelRecord::finish() {
  phase_ = Phase::finished;
  ghost_on_ = false;
  finish_ms_ = static_cast<std::int32_t>(std::lround(run_time() * 1000.0));
  if (best_ms_ <= 0 || finish_ms_ < best_ms_) {
    const RunRecords* records = run_records_of(world());
    recorded_.encode(level_, records != nullptr ? records->content_hash() : 0, finish_ms_, stored_);
    // The time and its ghost go together, and only if no other game on this store has
    // set a better time since this run read it.
    world().prefs().write_best(best_key_, finish_ms_, ghost_key_, stored_);
  }
  // best_ms_ still holds the best from before this run, so 43400 against 44600 reads as -1.2 s.
  if (winText) winText->set_text(win_line(finish_ms_, best_ms_));
}

}  // namespace game
