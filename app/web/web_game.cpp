/*
 * Runs the game for the page one frame at a time. Taps and driving input wait in members until
 * frame() hands them to the world between begin_frame and finish_frame, and view() then writes the
 * result as JSON. Once start_replay succeeds, a ReplayPlayer feeds the frames instead and the
 * page's input is dropped. follow_scene runs after each player-fed frame and each successful
 * start_scene or start_level, so that recordings begin and end with their scene.
 */
#include "app/web/web_game.h"

#include <algorithm>
#include <cmath>

#include "app/web/json_out.h"
#include "app/web/surface_records.h"
#include "engine/physics/terrain.h"
#include "engine/services/preferences.h"
#include "engine/services/web/local_storage_prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/drive_input.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/levels.h"

namespace web {

WebGame::WebGame(const std::string& content_dir) {
  app::GameOptions options;
  options.content_dir = content_dir;
  // The store in memory serves only while the game opens; the constructor's last line puts the
  // localStorage one in its place.
  options.prefs_path = ":memory:";
  auto warn = [this](std::string_view line) {
    warnings_.append(line);
    warnings_.push_back('\n');
  };
  game_ = app::Game::open(options, warn, error_);
  if (!game_) return;
  tb::World& w = game_->world();
  w.set_prefs(std::make_unique<tb::Preferences>(w.journal(), tb::open_local_storage_prefs_store("trailbound.", warn)));
}

tb::World* WebGame::world() { return game_ ? &game_->world() : nullptr; }

bool WebGame::start_scene(const std::string& name) {
  if (!game_) return false;
  const int index = name.empty() ? 0 : game_->scenes().index_of(name);
  if (index < 0) {
    error_ = "no scene called '" + name + "'";
    return false;
  }
  if (!game_->start(index, error_)) return false;
  follow_scene();
  return true;
}

std::string WebGame::start_replay(const std::string& text) {
  if (!game_) return error_;
  app::Replay replay;
  std::string why;
  if (!app::read_replay(text, replay, why)) return "this replay cannot be played: it is " + why;
  auto player = std::make_unique<app::ReplayPlayer>(std::move(replay));
  if (!player->start(*game_, why)) return "this replay cannot be played: it was " + why;
  // Kept only once it has started, so a refused replay leaves frame() on the player's input.
  replay_ = std::move(player);
  return {};
}

std::string WebGame::replay_text() const { return recorded_ ? app::write_replay(recorder_.replay()) : std::string(); }

// Goes by the scene's address, so repeated calls within one scene change nothing. A recording
// begins only when GamePlay::instance exists and its object lies in the active scene; any other
// scene ends the running one, which replay_text can still give, as recorded_ stays true.
void WebGame::follow_scene() {
  tb::World* w = world();
  if (w == nullptr || w->scene() == recorded_scene_) return;
  recorded_scene_ = w->scene();
  const game::GamePlay* gp = game::GamePlay::instance.get();
  if (gp != nullptr && &gp->object().scene() == w->scene()) {
    recorder_.begin(*w, game_->content_hash(), w->scene()->name(), game::LevelSlection::LevelNo);
    recorded_ = true;
  } else {
    recorder_.end();
  }
}

bool WebGame::start_level(int level) {
  if (!game_) return false;
  if (!game::is_level(level)) {
    error_ = "level " + std::to_string(level) + " is not one of " + std::to_string(game::first_level) + " to " +
             std::to_string(game::last_level);
    return false;
  }
  const int index = game_->scenes().index_of("SampleScene");
  if (index < 0) {
    error_ = "the content has no SampleScene";
    return false;
  }
  // Set before the scene starts, and read again by follow_scene as the level of the new recording.
  game::LevelSlection::LevelNo = level;
  if (!game_->start(index, error_)) return false;
  follow_scene();
  return true;
}

void WebGame::tap(const std::string& path) { taps_.push_back(path); }

void WebGame::drive(float throttle, float steer, float brake) {
  throttle_ = std::clamp(throttle, -1.0f, 1.0f);
  steer_ = std::clamp(steer, -1.0f, 1.0f);
  brake_ = std::clamp(brake, 0.0f, 1.0f);
  drive_pending_ = true;
}

const std::string& WebGame::frame(double frame_time) {
  tb::World* w = world();
  // Clamped first, then rounded to whole microseconds: 0.0166667 becomes 0.016667, and 0.25
  // becomes 0.1.
  const double dt = std::round(std::clamp(frame_time, 0.0, 0.1) * 1e6) / 1e6;
  if (replay_ && w != nullptr && w->fatal_error().empty() && !w->quit_requested()) {
    // The recorded frames and inputs only; the page's own go nowhere.
    taps_.clear();
    drive_pending_ = false;
    // Asked once, before the frame, because the clock at its start and the check after it must go
    // by the same answer.
    const bool replayed = !replay_->done();
    if (replayed) {
      w->begin_frame(replay_->next_frame_time());
      replay_->apply(*w);
    } else {
      w->begin_frame(dt);
    }
    w->finish_frame();
    // parted_at is 0 while the run matches; after the first difference this check stops, so the
    // warning is given once.
    if (replayed && replay_->parted_at() == 0) {
      replay_->frame_finished(*w);
      if (replay_->parted_at() != 0) {
        warnings_ += "this replay parts from the recorded run at second " + std::to_string(replay_->parted_at()) +
                     " of its game time\n";
      }
    }
    if (!w->fatal_error().empty()) error_ = w->fatal_error();
  } else if (w != nullptr && w->fatal_error().empty() && !w->quit_requested()) {
    w->begin_frame(dt);
    recorder_.frame_began();
    if (drive_pending_) {
      drive_pending_ = false;
      tb::drive_input_of(*w).set(*w, throttle_, steer_, brake_);
    }
    // A tap for a script that has not started yet (a scene's first frame) waits for
    // the next frame, and the taps after it with it.
    std::size_t done = 0;
    for (; done < taps_.size(); ++done) {
      tb::Button* b = tb::find_button(*w, taps_[done]);
      if (b != nullptr && b->waits_for_start()) break;
      if (b != nullptr) {
        b->tap();
      } else {
        w->journal().event("tap").str("obj", taps_[done]).str("result", "no_button");
      }
    }
    // Drops only the taps dealt with, those that found no button included: with three queued and
    // the second waiting, done is 1 and two stay in order.
    taps_.erase(taps_.begin(), taps_.begin() + static_cast<std::ptrdiff_t>(done));
    w->finish_frame();
    recorder_.frame_finished();
    if (!w->fatal_error().empty()) error_ = w->fatal_error();
    // Comes last, so the frame that switched scenes still counts towards the old recording and the
    // new one begins with the next frame.
    follow_scene();
  }
  return view();
}

// Counts a load whenever the active scene's address differs from the one last seen here. The text
// for a missing world is static because a reference to it is returned.
const std::string& WebGame::view() {
  static const std::string nothing = "null";
  tb::World* w = world();
  if (w == nullptr) return nothing;
  if (w->scene() != last_scene_) {
    last_scene_ = w->scene();
    ++loads_;
  }
  PageState page;
  page.recording = recorder_.recording();
  if (replay_) {
    page.replay_frame = static_cast<long long>(replay_->frame());
    page.replay_frames = static_cast<long long>(replay_->replay().frames());
  }
  return view_.write(*w, loads_, page);
}

std::int32_t WebGame::stored_int(const std::string& key) {
  tb::World* w = world();
  return w != nullptr ? w->prefs().read_int(key) : 0;
}

std::string WebGame::object_position(const std::string& path) {
  tb::World* w = world();
  if (w == nullptr || w->scene() == nullptr) return "null";
  tb::SceneObject* o = w->scene()->find_path(path);
  if (o == nullptr) return "null";
  JsonOut out;
  out.vec(o->world_position());
  return out.text();
}

std::string WebGame::terrain_info() {
  tb::World* w = world();
  const tb::Terrain* t = w != nullptr ? tb::live_terrain(*w) : nullptr;
  // A terrain that exists but is not built yet counts as none, here and in the three sample calls
  // below.
  if (t == nullptr || !t->built()) return "null";
  JsonOut o;
  o.raw("{\"gen\":");
  o.integer(t->generation());
  o.raw(",\"columns\":");
  o.integer(t->columns());
  o.raw(",\"rows\":");
  o.integer(t->rows());
  o.raw(",\"cell\":");
  o.num(t->cell_size());
  o.raw(",\"origin\":");
  // The height is left out: an origin of (-50, 3, -80) is written as -50 and -80.
  o.vec(tb::Vec2{t->origin().x, t->origin().z});
  o.raw(",\"water\":");
  o.num(t->water_level());
  o.raw(",\"rutGroup\":");
  o.integer(tb::group_side);
  o.raw(",\"rutColumns\":");
  o.integer(t->ruts().group_columns());
  o.raw(",\"surfaces\":");
  write_surface_table(o);
  o.raw('}');
  return o.text();
}

// The span owns nothing: read or copy it before the terrain goes, and fetch it again for the next
// one.
std::span<const float> WebGame::terrain_heights() {
  tb::World* w = world();
  const tb::Terrain* t = w != nullptr ? tb::live_terrain(*w) : nullptr;
  return t != nullptr && t->built() ? t->heights() : std::span<const float>();
}

std::span<const std::uint8_t> WebGame::terrain_surfaces() {
  tb::World* w = world();
  const tb::Terrain* t = w != nullptr ? tb::live_terrain(*w) : nullptr;
  return t != nullptr && t->built() ? t->surfaces() : std::span<const std::uint8_t>();
}

std::span<const std::uint32_t> WebGame::terrain_rut_versions() {
  tb::World* w = world();
  const tb::Terrain* t = w != nullptr ? tb::live_terrain(*w) : nullptr;
  return t != nullptr && t->built() ? t->ruts().group_versions() : std::span<const std::uint32_t>();
}

}  // namespace web
