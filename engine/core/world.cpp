#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/time_slack.h"

namespace tb {

namespace {

// Sequences a scene may run at once without the runner's list growing: two per script,
// and never less than this.
constexpr std::size_t min_sequence_room = 64;

}  // namespace

World::World(WorldSettings settings) : settings_(settings), kept_(std::make_unique<Scene>(*this, "kept", -1)) {
  set_scene_clock();
}

World::~World() {
  // Sequences hold their scripts: end them all before any object goes.
  if (scene_) unload(std::move(scene_));
  for (const auto& o : kept_->objects()) o->drop_live_silently();
  for (const auto& o : kept_->objects()) {
    for (const auto& c : o->components()) {
      if (auto* s = dynamic_cast<Script*>(c.get())) s->end_sequences();
    }
  }
  kept_.reset();
}

void World::set_scene_clock() {
  JournalClock& c = journal_.clock();
  c.frame = time_.frame;
  c.scene_time = time_.scene_time;
  c.scene = scene_ ? std::string_view(scene_->name()) : std::string_view();
}

void World::set_time_scale(double scale) {
  if (scale < 0.0) scale = 0.0;
  if (scale == time_.time_scale) return;
  time_.time_scale = scale;
  journal_.event("time_scale").num("value", scale);
}

void World::set_clock_state(const ClockState& state) {
  time_.total = state.total;
  time_.frame = state.frame;
  physics_accumulator_ = state.physics_accumulator;
  time_.time_scale = state.time_scale;
  sequences_.now = time_.total;
  sequences_.frame = time_.frame;
  set_scene_clock();
}

void World::request_quit() {
  if (quit_) return;
  quit_ = true;
  journal_.event("quit");
}

template <class F>
void World::for_each_system(F&& f) {
  for (const auto& slot : systems_) {
    for (FrameSystem* sys : slot) f(*sys);
  }
}

// --- Frame ------------------------------------------------------------------

void World::begin_frame(double frame_time) {
  ++time_.frame;
  time_.frame_time = frame_time;
  time_.dt = frame_time * time_.time_scale;
  time_.scene_time += time_.dt;
  time_.total += time_.dt;
  sequences_.now = time_.total;
  sequences_.frame = time_.frame;
  set_scene_clock();
}

void World::finish_frame() {
  run_starts();

  physics_accumulator_ += time_.dt;
  const double step = settings_.physics_step;
  int steps = 0;
  // The slack keeps 0.02 s frames at one step each despite rounding.
  while (time_reached(physics_accumulator_, step) && steps < settings_.max_physics_steps_per_frame) {
    physics_accumulator_ -= step;
    ++steps;
    run_physics_step(step);
  }
  if (steps == settings_.max_physics_steps_per_frame) physics_accumulator_ = std::min(physics_accumulator_, step);

  scripts_.for_each([](Script& s) { s.on_frame(); });
  sequences_.resume_due(time_.total, time_.frame);
  for (const SystemSlot slot : motion_order) {
    for (FrameSystem* sys : systems_[static_cast<std::size_t>(slot)]) sys->advance(time_.dt);
  }
  do_pending_load();
}

void World::run_physics_step(double step) {
  scripts_.for_each([](Script& s) { s.on_physics_step(); });
  for (const SystemSlot slot : physics_order) {
    for (FrameSystem* sys : systems_[static_cast<std::size_t>(slot)]) sys->physics_step(step);
  }
}

void World::run_starts() {
  // By index: scripts created by a start call start in this same pass.
  for (std::size_t i = 0; i < start_queue_.size(); ++i) {
    Script* s = start_queue_[i];
    if (s == nullptr) continue;
    if (!s->active() || s->started()) continue;  // hidden or off again: starts when back
    s->state_ = Script::State::started;
    s->on_start();
    if (s->active()) scripts_.add(*s);
  }
  start_queue_.clear();
}

// --- Script lifecycle -------------------------------------------------------

void World::queue_create(Script& s) {
  if (s.state_ != Script::State::made) return;
  s.state_ = Script::State::queued;
  create_queue_.push_back(&s);
}

void World::queue_start(Script& s) {
  if (std::find(start_queue_.begin(), start_queue_.end(), &s) == start_queue_.end()) start_queue_.push_back(&s);
}

World::LiveChange::~LiveChange() {
  if (--world_.live_change_depth_ > 0) return;
  // Scripts are created only once the whole change has settled, so a create call
  // that shows or hides things never meets a half-updated tree. The flush holds a
  // change open itself: what the create calls show or hide joins this same pass.
  ++world_.live_change_depth_;
  std::vector<Script*>& queue = world_.create_queue_;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    Script* s = queue[i];
    if (s == nullptr) continue;
    if (!s->live()) {
      s->state_ = Script::State::made;  // created when it goes live again
      continue;
    }
    s->state_ = Script::State::created;
    s->creation_order_ = ++world_.creation_counter_;
    s->on_create();
    if (s->active()) world_.queue_start(*s);
  }
  queue.clear();
  --world_.live_change_depth_;
}

// --- Handlers ---------------------------------------------------------------

Component* World::find_live(std::string_view type_name) const {
  const ComponentType* type = registry_.find(type_name);
  if (type == nullptr) return nullptr;
  for (const Scene* sc : {scene_.get(), kept_.get()}) {
    if (sc == nullptr) continue;
    for (const auto& o : sc->objects()) {
      if (!o->live()) continue;
      for (const auto& c : o->components()) {
        if (type->is(*c)) return c.get();
      }
    }
  }
  return nullptr;
}

bool World::call_handler(std::string_view qualified, std::optional<std::int32_t> arg) {
  if (input_listener_ != nullptr) input_listener_->called(qualified, arg);
  auto [type, handler] = registry_.find_handler(qualified);
  if (type == nullptr || handler == nullptr) return false;
  Component* c = find_live(type->name);
  if (c == nullptr) return false;
  HandlerCall call;
  call.target = c->object().handle();
  call.type = type;
  call.handler = handler;
  call.arg = arg.value_or(0);
  call.invoke();
  return true;
}

bool World::handler_waits_for_start(std::string_view qualified) const {
  auto [type, handler] = registry_.find_handler(qualified);
  if (type == nullptr || handler == nullptr) return false;
  const Component* c = find_live(type->name);
  return c != nullptr && Script::awaits_start(*c);
}

// --- Scenes -----------------------------------------------------------------

bool World::load_scene(std::string_view name) {
  const int index = source_ != nullptr ? source_->index_of(name) : -1;
  if (index < 0) return false;
  return load_scene(index);
}

bool World::load_scene(int build_index) {
  if (source_ == nullptr || build_index < 0 || build_index >= source_->count()) return false;
  pending_index_ = build_index;
  return true;
}

std::shared_ptr<SceneLoad> World::load_scene_async(int build_index) {
  if (source_ == nullptr || build_index < 0 || build_index >= source_->count()) return nullptr;
  async_load_ = std::make_shared<SceneLoad>();
  async_load_->index_ = build_index;
  async_build_.reset();
  async_built_ = false;
  return async_load_;
}

void World::do_pending_load() {
  if (pending_index_ >= 0) {
    // A direct load wins over a background one still building.
    const int index = pending_index_;
    pending_index_ = -1;
    async_load_.reset();
    async_build_.reset();
    std::unique_ptr<SceneBuild> build = source_->begin(*this, index);
    while (!build->step(static_cast<std::size_t>(-1))) {
    }
    std::unique_ptr<Scene> next = build->take();
    if (!next) {
      fatal_error_ = build->error();
      return;
    }
    activate(std::move(next));
    return;
  }
  if (!async_load_) return;
  if (async_built_) {
    // Built on an earlier frame: the game has seen 0.9; now it becomes active.
    std::unique_ptr<Scene> next = async_build_->take();
    std::shared_ptr<SceneLoad> load = std::move(async_load_);
    async_build_.reset();
    async_built_ = false;
    if (!next) {
      fatal_error_ = "scene load failed";
      return;
    }
    activate(std::move(next));
    load->progress_ = 1.0f;
    load->done_ = true;
    return;
  }
  if (!async_build_) async_build_ = source_->begin(*this, async_load_->index_);
  async_built_ = async_build_->step(settings_.load_objects_per_frame);
  if (async_built_ && !async_build_->error().empty()) {
    fatal_error_ = async_build_->error();
    async_load_.reset();
    async_build_.reset();
    async_built_ = false;
    return;
  }
  async_load_->progress_ = async_built_ ? 0.9f : 0.9f * async_build_->progress();
}

void World::unload(std::unique_ptr<Scene> old) {
  // Everything of the old scene leaves the game without further calls: sequences
  // end, scripts leave the lists, systems drop their parts; then objects go.
  for (const auto& o : old->objects()) o->drop_live_silently();
  for (const auto& o : old->objects()) {
    for (const auto& c : o->components()) {
      if (auto* s = dynamic_cast<Script*>(c.get())) {
        s->end_sequences();
        if (s->in_list()) scripts_.forget(*s);
      }
    }
  }
  auto of_old = [&old](Script* s) { return s != nullptr && &s->object().scene() == old.get(); };
  std::replace_if(start_queue_.begin(), start_queue_.end(), of_old, nullptr);
  std::replace_if(create_queue_.begin(), create_queue_.end(), of_old, nullptr);
  for_each_system([&old](FrameSystem& sys) { sys.scene_unloading(*old); });
  old.reset();
}

void World::activate(std::unique_ptr<Scene> next) {
  if (scene_) unload(std::move(scene_));
  scene_ = std::move(next);
  time_.scene_time = 0.0;
  set_scene_clock();
  journal_.event("scene").str("name", scene_->name()).integer("index", scene_->build_index());
  // Everything the scene holds is sized now, shown or not: story content shown during a
  // level then joins these lists, the sequences and the systems' lists without growing them.
  std::size_t scripts = 0;
  for (const auto& o : scene_->objects()) scripts += o->components().size();
  scripts_.reserve(scripts_.size() + scripts);
  create_queue_.reserve(scripts);
  start_queue_.reserve(scripts);
  sequences_.make_room(std::max<std::size_t>(min_sequence_room, 2 * scripts));
  Sequence::warm_frame_pool();
  for_each_system([this](FrameSystem& sys) { sys.scene_loaded(*scene_); });
  const LiveChange change(*this);
  for (SceneObject* root : scene_->roots()) {
    root->root_active_ = true;
    root->refresh_live();
  }
}

}  // namespace tb
