/*
 * Moves object properties over time from one unordered pool of tweens. The entry points read the
 * property's current value and pass it to a common start, which journals the call and stores the
 * start value, the change and the exact target, or sets the target at once when there is no time
 * to run. Each advance resolves the object's handle before it touches the object or its rectangle,
 * adds dt and writes the eased value through set_value. The free functions at the end use the
 * world's pool if it has one.
 */
#include "engine/motion/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/sim_math.h"
#include "engine/core/time_slack.h"
#include "engine/ui/rect.h"

namespace tb {

namespace {

// The turn from `from` to `to` degrees the short way round, in [-180, 180).
float shortest_turn(float from, float to) {
  // From 350 to 10: fmod(-340 + 180, 360) is -160, lifted to 200 by the next line, and 200 - 180
  // gives a turn of +20. An exact half turn comes out as -180 whichever way it was asked for.
  float d = sim::fmod(to - from + 180.0f, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d - 180.0f;
}

// rect is used by the two anchored cases only and must not be null there; the others accept
// nullptr. Both anchored axes carry their number in v.x, the vertical one too.
void set_value(SceneObject& object, UiRect* rect, TweenProperty property, const Vec3& v) {
  switch (property) {
    case TweenProperty::position:
      object.set_local_position(v);
      break;
    case TweenProperty::rotation:
      object.set_local_rotation(quat_from_euler_degrees(v));
      break;
    case TweenProperty::scale:
      object.set_local_scale(v);
      break;
    case TweenProperty::anchored_x:
      rect->set_anchored_x(v.x);
      break;
    case TweenProperty::anchored_y:
      rect->set_anchored_y(v.x);
      break;
  }
}

void journal_start(SceneObject& object, TweenProperty property, const Vec3& to, double seconds) {
  Journal& j = object.world().journal();
  // Leaves before the event is built, so a start costs next to nothing while the journal is off.
  if (!j.on()) return;
  JournalEvent e = j.event("tween");
  e.obj(object).str("prop", tween_property_name(property));
  if (property == TweenProperty::anchored_x || property == TweenProperty::anchored_y) {
    e.num("to", static_cast<double>(to.x));
  } else {
    e.vec("to", to);
  }
  e.num("duration", seconds);
}

}  // namespace

double ease_out_quad(double t) {
  // Past 1 the curve would turn back: 1.5 * (2 - 1.5) is 0.75, short of the target.
  t = std::clamp(t, 0.0, 1.0);
  return t * (2.0 - t);
}

const char* tween_property_name(TweenProperty property) {
  switch (property) {
    case TweenProperty::position:
      return "position";
    case TweenProperty::rotation:
      return "rotation";
    case TweenProperty::scale:
      return "scale";
    case TweenProperty::anchored_x:
      return "anchored_x";
    case TweenProperty::anchored_y:
      return "anchored_y";
  }
  return "?";
}

Tweens::Tweens(TweenSettings settings) { tweens_.reserve(settings.capacity); }

void Tweens::move_local_position(SceneObject& object, const Vec3& to, double seconds) {
  start(object, nullptr, TweenProperty::position, object.local_position(), to, seconds);
}

void Tweens::rotate_local(SceneObject& object, const Vec3& degrees, double seconds) {
  start(object, nullptr, TweenProperty::rotation, euler_degrees_from_quat(object.local_rotation()), degrees, seconds);
}

void Tweens::scale_local(SceneObject& object, const Vec3& to, double seconds) {
  start(object, nullptr, TweenProperty::scale, object.local_scale(), to, seconds);
}

void Tweens::move_anchored_x(UiRect& rect, float to, double seconds) {
  start(rect.object(), &rect, TweenProperty::anchored_x, Vec3(rect.anchored_position().x, 0.0f, 0.0f),
        Vec3(to, 0.0f, 0.0f), seconds);
}

void Tweens::move_anchored_y(UiRect& rect, float to, double seconds) {
  // The Y value travels in the x component, where set_value and journal_start look for it.
  start(rect.object(), &rect, TweenProperty::anchored_y, Vec3(rect.anchored_position().y, 0.0f, 0.0f),
        Vec3(to, 0.0f, 0.0f), seconds);
}

void Tweens::start(SceneObject& object, UiRect* rect, TweenProperty property, const Vec3& from, const Vec3& to,
                   double seconds) {
  // Comes before the duration test, so a move that is set at once leaves the same event as one
  // that runs.
  journal_start(object, property, to, seconds);
  const ObjectHandle handle = object.handle();
  // At most one tween per property and object is kept in the pool; this search upholds that, and
  // remove_at relies on it.
  auto same = std::find_if(tweens_.begin(), tweens_.end(),
                           [&](const Tween& t) { return t.property == property && t.object == handle; });
  // Written as a negation so that a NaN duration also means "at once".
  if (!(seconds > 0.0)) {
    // A tween left running here would overwrite the value set below on the next advance.
    if (same != tweens_.end()) remove_at(static_cast<std::size_t>(same - tweens_.begin()));
    set_value(object, rect, property, to);
    return;
  }
  Tween t;
  t.object = handle;
  t.rect = rect;
  t.property = property;
  t.from = from;
  t.to = to;
  t.delta = to - from;
  if (property == TweenProperty::rotation) {
    // Only the change is shortened; t.to keeps the angles as given. From 350 to 10 the delta is
    // 20, so the tween runs up towards 370, the same orientation as 10.
    t.delta = Vec3(shortest_turn(from.x, to.x), shortest_turn(from.y, to.y), shortest_turn(from.z, to.z));
  }
  t.duration = seconds;
  // Overwriting the slot also resets the elapsed time to 0. The caller has read the start value
  // from the object, so the move goes on from where the old tween had brought it.
  if (same != tweens_.end()) {
    *same = t;
  } else {
    tweens_.push_back(t);
  }
}

bool Tweens::running(const SceneObject& object, TweenProperty property) const {
  const ObjectHandle handle = object.handle();
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween& t) { return t.property == property && t.object == handle; });
}

void Tweens::apply(const Tween& t, SceneObject& object, double eased) {
  set_value(object, t.rect, t.property, t.from + t.delta * static_cast<float>(eased));
}

// Uses the stored target instead of from + delta, which could miss it by float rounding.
void Tweens::apply_final(const Tween& t, SceneObject& object) { set_value(object, t.rect, t.property, t.to); }

// i must be a valid index. The last tween moves into slot i, so a loop that removes has to look at
// i again before it steps on.
void Tweens::remove_at(std::size_t i) {
  // Order does not matter: no two tweens move the same property of one object.
  tweens_[i] = tweens_.back();
  tweens_.pop_back();
}

void Tweens::advance(double dt) {
  std::size_t i = 0;
  while (i < tweens_.size()) {
    // A reference into the pool: remove_at puts another tween in this slot, so t must not be read
    // after it. That is why the final value is applied before the removal.
    Tween& t = tweens_[i];
    SceneObject* object = t.object.get();
    if (object == nullptr) {
      remove_at(i);
      continue;
    }
    // Time is added before the value is sampled, so the first advance already moves the object.
    // With a duration of 0.1 s and a dt of 1/60 s the first fraction is 1/6, eased to about 0.31.
    t.elapsed += dt;
    if (time_reached(t.elapsed, t.duration)) {  // six frames of 1/60 s end a 0.1 s tween
      apply_final(t, *object);
      remove_at(i);
      continue;
    }
    apply(t, *object, ease_out_quad(t.elapsed / t.duration));
    ++i;
  }
}

void Tweens::scene_unloading(Scene& scene) {
  std::size_t i = 0;
  while (i < tweens_.size()) {
    SceneObject* object = tweens_[i].object.get();
    // The null test has to come first, as scene() needs an object that still exists. Tweens whose
    // object is already gone are dropped along the way, whatever scene it was in.
    if (object == nullptr || &object->scene() == &scene) {
      remove_at(i);
    } else {
      ++i;
    }
  }
}

// --- Shorthands ---------------------------------------------------------------

namespace {

// Without the facility there is no clock to run on: the target is set at once.
void at_once(SceneObject& object, UiRect* rect, TweenProperty property, const Vec3& to, double seconds) {
  // Journals the requested duration although no time passes, so the trace shows the same start
  // event with or without the facility.
  journal_start(object, property, to, seconds);
  set_value(object, rect, property, to);
}

}  // namespace

void tween_local_position(SceneObject& object, const Vec3& to, double seconds) {
  // Returning the void call ends the function here, so at_once runs only in a world without
  // tweens.
  if (Tweens* t = Tweens::of(object.world())) return t->move_local_position(object, to, seconds);
  at_once(object, nullptr, TweenProperty::position, to, seconds);
}

void tween_local_rotation(SceneObject& object, const Vec3& degrees, double seconds) {
  if (Tweens* t = Tweens::of(object.world())) return t->rotate_local(object, degrees, seconds);
  at_once(object, nullptr, TweenProperty::rotation, degrees, seconds);
}

void tween_local_scale(SceneObject& object, const Vec3& to, double seconds) {
  if (Tweens* t = Tweens::of(object.world())) return t->scale_local(object, to, seconds);
  at_once(object, nullptr, TweenProperty::scale, to, seconds);
}

void tween_anchored_x(UiRect& rect, float to, double seconds) {
  if (Tweens* t = Tweens::of(rect.world())) return t->move_anchored_x(rect, to, seconds);
  at_once(rect.object(), &rect, TweenProperty::anchored_x, Vec3(to, 0.0f, 0.0f), seconds);
}

void tween_anchored_y(UiRect& rect, float to, double seconds) {
  if (Tweens* t = Tweens::of(rect.world())) return t->move_anchored_y(rect, to, seconds);
  at_once(rect.object(), &rect, TweenProperty::anchored_y, Vec3(to, 0.0f, 0.0f), seconds);
}

}  // namespace tb
