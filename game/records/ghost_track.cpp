/*
 * Samples a driven run at a fixed interval, blends between the samples on playback, and packs them
 * into a checked byte string and back. Recording needs begin before advance, because advance
 * ignores an empty track and blends from the last frame's time and pose. The encoder and decoder
 * mirror each other field by field, including the running previous values that each change is
 * taken against, so a change of layout must be made in both.
 */
#include "game/records/ghost_track.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/content_hash.h"
#include "engine/core/fnv.h"
#include "engine/core/sim_math.h"
#include "engine/core/time_slack.h"

namespace game {

namespace {

constexpr char magic[4] = {'T', 'B', 'G', '1'};
constexpr std::size_t header_bytes = 4 + 1 + 2 + 8 + 4 + 4;
constexpr std::size_t check_bytes = 4;
constexpr double position_units = 100.0;    // centimetres
constexpr double rotation_units = 32767.0;  // a quaternion's components, each within -1..1
constexpr std::uint16_t interval_ms = 200;
// Ties the stored number to the rate used for recording; the decoder refuses a track whose
// interval differs from it.
static_assert(interval_ms == GhostTrack::interval * 1000.0);

// Writes the lowest byte first, so 200 in two bytes is c8 00.
void put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Does no bounds check: at + bytes must lie within in. The cast to unsigned char keeps a byte of
// 0x80 or more from being sign-extended into the higher bits.
std::uint64_t get(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)])) << (8 * i);
  return v;
}

// Zigzag moves the sign into the lowest bit, so small changes of either sign stay short: 0, -1, 1,
// -2 become 0, 1, 2, 3. Seven bits then go out per byte, lowest first, with 0x80 marking that more
// follow: 150 becomes 300 and is written as ac 02.
void put_varint(std::string& out, std::int64_t value) {
  auto z = (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
  while (z >= 0x80) {
    out.push_back(static_cast<char>((z & 0x7f) | 0x80));
    z >>= 7;
  }
  out.push_back(static_cast<char>(z));
}

// Moves at past the bytes it reads. Fails, leaving value alone, when the input ends inside a
// number or when ten bytes pass without a closing one.
bool get_varint(std::string_view in, std::size_t& at, std::size_t end, std::int64_t& value) {
  std::uint64_t z = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= end) return false;
    const auto b = static_cast<unsigned char>(in[at++]);
    z |= static_cast<std::uint64_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) {
      // Undoes the zigzag: 300 gives 150, and 3 gives 1 ^ -1 = -2.
      value = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
      return true;
    }
  }
  return false;
}

// Far beyond any level; keeps the arithmetic defined for whatever a pose holds. A
// stored value past it was never written by the game.
constexpr std::int64_t quantized_limit = 2000000000;

// Rounds to the nearest unit: a position of 1.234 becomes 123, a rotation component of 0.5 becomes
// 16384.
std::int64_t quantize(float v, double units) {
  const double q = std::round(static_cast<double>(v) * units);
  constexpr auto limit = static_cast<double>(quantized_limit);
  return static_cast<std::int64_t>(q < -limit ? -limit : q > limit ? limit : q);
}

GhostPose blend(const GhostPose& a, const GhostPose& b, float k) {
  return {a.position + (b.position - a.position) * k, tb::sim::slerp(a.rotation, b.rotation, k)};
}

}  // namespace

void GhostTrack::reset() {
  poses_.clear();
  poses_.reserve(max_poses);
  last_t_ = 0.0;
}

void GhostTrack::begin(const GhostPose& start) {
  poses_.clear();
  poses_.push_back(start);
  last_t_ = 0.0;
  last_ = start;
}

void GhostTrack::advance(double t, const GhostPose& pose) {
  // Besides skipping a repeated time, this keeps the divisor t - last_t_ below above zero.
  if (poses_.empty() || t <= last_t_) return;
  while (poses_.size() < max_poses) {
    // The number of poses held is the index of the next one. With poses for 0 and 0.2 s held, a
    // frame at 0.35 s followed by one at 0.85 s adds those due at 0.4, 0.6 and 0.8 s, with k =
    // 0.1, 0.5 and 0.9.
    const double due = static_cast<double>(poses_.size()) * interval;
    if (!tb::time_reached(t, due)) break;
    const double k = (due - last_t_) / (t - last_t_);
    poses_.push_back(blend(last_, pose, static_cast<float>(k < 0.0 ? 0.0 : k > 1.0 ? 1.0 : k)));
  }
  last_t_ = t;
  last_ = pose;
}

GhostPose GhostTrack::at(double t) const {
  if (poses_.empty()) return {};
  if (t <= 0.0) return poses_.front();
  // At 0.5 s this is 2.5 steps, halfway between poses 2 and 3.
  const double steps = t / interval;
  const auto i = static_cast<std::size_t>(steps);
  if (i + 1 >= poses_.size()) return poses_.back();
  return blend(poses_[i], poses_[i + 1], static_cast<float>(steps - static_cast<double>(i)));
}

void GhostTrack::encode(std::int32_t level, std::uint64_t content, std::int32_t run_ms, std::string& out) const {
  out.clear();
  out.append(magic, sizeof magic);
  put(out, static_cast<std::uint64_t>(level), 1);
  put(out, interval_ms, 2);
  put(out, content, 8);
  put(out, static_cast<std::uint32_t>(run_ms), 4);
  put(out, poses_.size(), 4);
  std::int64_t prev[7] = {0, 0, 0, 0, 0, 0, 0};
  // The identity, w first, so the first pose is stored with a w of 0 or more.
  tb::Quat hemisphere{1.0f, 0.0f, 0.0f, 0.0f};
  for (const GhostPose& p : poses_) {
    // q and -q are one rotation: the one nearer the last keeps the changes small.
    tb::Quat r = p.rotation;
    if (glm::dot(r, hemisphere) < 0.0f) r = -r;
    hemisphere = r;
    const std::int64_t now[7] = {quantize(p.position.x, position_units), quantize(p.position.y, position_units),
                                 quantize(p.position.z, position_units), quantize(r.x, rotation_units),
                                 quantize(r.y, rotation_units),          quantize(r.z, rotation_units),
                                 quantize(r.w, rotation_units)};
    for (int k = 0; k < 7; ++k) {
      // The difference is taken between rounded values, so rounding errors do not add up along the
      // track: x at 1.00 and then 1.03 stores 100 and 3.
      put_varint(out, now[k] - prev[k]);
      prev[k] = now[k];
    }
  }
  // Covers the bytes present when it is computed, so it must stay the last thing written.
  put(out, tb::fnv1a32(out), 4);
}

bool GhostTrack::decode(std::string_view bytes, std::int32_t level, std::uint64_t content, std::int32_t& run_ms,
                        std::string& error) {
  poses_.clear();
  const auto fail = [&](std::string why) {
    poses_.clear();
    error = std::move(why);
    return false;
  };
  if (bytes.size() < sizeof magic || std::memcmp(bytes.data(), magic, sizeof magic) != 0) {
    return fail(bytes.size() < sizeof magic && std::string_view(magic, sizeof magic).starts_with(bytes)
                    ? "truncated (" + std::to_string(bytes.size()) + " bytes)"
                    : "not a ghost (it does not start with TBG1)");
  }
  // The header is 23 bytes and the check 4, so anything under 27 is refused here; the reads at
  // fixed offsets below rely on that.
  if (bytes.size() < header_bytes + check_bytes) return fail("truncated (" + std::to_string(bytes.size()) + " bytes)");
  const std::size_t end = bytes.size() - check_bytes;
  if (tb::fnv1a32(bytes.substr(0, end)) != static_cast<std::uint32_t>(get(bytes, end, 4))) {
    return fail("damaged or truncated (its check does not match its " + std::to_string(bytes.size()) + " bytes)");
  }
  const auto stored_level = static_cast<std::int32_t>(get(bytes, 4, 1));
  if (stored_level != level) return fail("made on level " + std::to_string(stored_level) + ", not on this one");
  if (get(bytes, 5, 2) != interval_ms) return fail("recorded at another rate");
  if (const std::uint64_t made = get(bytes, 7, 8); made != content) {
    return fail("made with other content (" + tb::hash_text(made) + ", this game has " + tb::hash_text(content) + ")");
  }
  const auto ms = static_cast<std::uint32_t>(get(bytes, 15, 4));
  const auto count = static_cast<std::size_t>(get(bytes, 19, 4));
  // Each pose takes at least one byte a value.
  if (count == 0 || count > max_poses || count * 7 > end - header_bytes || ms > 0x7fffffffu) {
    return fail("damaged (it claims " + std::to_string(count) + " poses)");
  }
  poses_.reserve(count);
  std::size_t at = header_bytes;
  std::int64_t v[7] = {0, 0, 0, 0, 0, 0, 0};
  for (std::size_t i = 0; i < count; ++i) {
    for (std::int64_t& value : v) {
      std::int64_t change = 0;
      if (!get_varint(bytes, at, end, change)) return fail("damaged (pose " + std::to_string(i + 1) + " is cut off)");
      // Both within the limit the encoder keeps to, so the sum cannot overflow; a step
      // that leaves it is no pose the game recorded.
      if (change < -2 * quantized_limit || change > 2 * quantized_limit || value + change < -quantized_limit ||
          value + change > quantized_limit)
        return fail("damaged (pose " + std::to_string(i + 1) + " is out of range)");
      value += change;
    }
    GhostPose p;
    p.position = tb::Vec3(static_cast<float>(static_cast<double>(v[0]) / position_units),
                          static_cast<float>(static_cast<double>(v[1]) / position_units),
                          static_cast<float>(static_cast<double>(v[2]) / position_units));
    // The constructor takes w first, while the values are stored as x, y, z, w.
    const tb::Quat q(static_cast<float>(static_cast<double>(v[6]) / rotation_units),
                     static_cast<float>(static_cast<double>(v[3]) / rotation_units),
                     static_cast<float>(static_cast<double>(v[4]) / rotation_units),
                     static_cast<float>(static_cast<double>(v[5]) / rotation_units));
    const float length = glm::length(q);
    if (!(length > 0.5f && length < 1.5f)) return fail("damaged (pose " + std::to_string(i + 1) + " is no rotation)");
    // Rounding to 1/32767 leaves the length slightly off 1, so the rotation is normalised again.
    p.rotation = q / length;
    poses_.push_back(p);
  }
  if (at != end) return fail("damaged (" + std::to_string(end - at) + " bytes after its last pose)");
  // Set only on success, so a failed decode leaves the caller's value as it was.
  run_ms = static_cast<std::int32_t>(ms);
  return true;
}

}  // namespace game
