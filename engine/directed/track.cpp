/*
 * Turns authored keyframe lists into poses on scene objects. The readers check shape, finite times
 * and order once, at load, so sampling can binary-search the keys without checking again. To pose
 * a track, apply_track samples it at the given time and writes the local transform of its target.
 * Nothing is kept between calls, so times may be asked for in any order.
 */
#include "engine/directed/track.h"

#include <algorithm>
#include <cmath>

namespace tb {

void sample_track(const std::vector<Keyframe>& keys, double t, Vec3& position, Vec3& rotation) {
  // First keyframe later than t: the segment ends there (a shared time picks the later key).
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), t, [](double time, const Keyframe& k) { return time < k.time; });
  if (next == keys.begin()) {
    position = keys.front().position;
    rotation = keys.front().rotation;
    return;
  }
  const Keyframe& a = *(next - 1);
  if (next == keys.end()) {
    position = a.position;
    rotation = a.rotation;
    return;
  }
  const Keyframe& b = *next;
  // The search leaves a.time <= t < b.time, so the divisor is above zero even where keys share a
  // time. Keys at 0 and 3 with t = 1.5 give f = 0.5: an x going from 0 to 4 reads 2.
  const float f = static_cast<float>((t - a.time) / (b.time - a.time));
  position = a.position + (b.position - a.position) * f;
  rotation = a.rotation + (b.rotation - a.rotation) * f;
}

void apply_track(const DirectedTrack& track, double t) {
  SceneObject* o = track.target.get();
  // A track built in code may hold no keys, and sample_track would then read the front of an empty
  // list.
  if (o == nullptr || track.keys.empty()) return;
  Vec3 position;
  Vec3 rotation;
  sample_track(track.keys, t, position, rotation);
  o->set_local_position(position);
  o->set_local_rotation(quat_from_euler_degrees(rotation));
}

bool FieldCodec<Keyframe>::read(FieldReader& r, Keyframe& out) {
  std::size_t n = 0;
  if (!r.list_size(n)) return false;
  if (n != 3) return r.fail("a keyframe is [time, [x, y, z], [rx, ry, rz]]");
  auto read_time = [](FieldReader& e, void* p) { return e.read(*static_cast<double*>(p)); };
  auto read_vec = [](FieldReader& e, void* p) { return e.read(*static_cast<Vec3*>(p)); };
  if (!r.read_element(0, read_time, &out.time) || !r.read_element(1, read_vec, &out.position) ||
      !r.read_element(2, read_vec, &out.rotation))
    return false;
  // NaN would pass the sign test and the later order check, since its comparisons are false, and
  // then upset the binary search.
  if (!std::isfinite(out.time) || out.time < 0.0) return r.fail("a keyframe's time may not be negative");
  return true;
}

bool FieldCodec<DirectedTrack>::read(FieldReader& r, DirectedTrack& out) {
  std::size_t n = 0;
  if (!r.list_size(n)) return false;
  if (n < 2) return r.fail("a track is [path, keyframe, ...] with at least one keyframe");
  if (!r.read_element(
          0, [](FieldReader& e, void* p) { return e.read(*static_cast<ObjectHandle*>(p)); }, &out.target))
    return false;
  if (!out.target) return r.fail("a track needs an object");
  out.keys.assign(n - 1, Keyframe{});
  for (std::size_t i = 1; i < n; ++i) {
    if (!r.read_element(
            i, [](FieldReader& e, void* p) { return FieldCodec<Keyframe>::read(e, *static_cast<Keyframe*>(p)); },
            &out.keys[i - 1]))
      return false;
    if (i > 1 && out.keys[i - 1].time < out.keys[i - 2].time) return r.fail("keyframe times may not decrease");
  }
  return true;
}

}  // namespace tb
