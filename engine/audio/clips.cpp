/*
 * Keeps the clip list, fills it from a JSON file and turns the clip names in scene fields into
 * views of its entries. Names are found by a linear scan, and a field can only name a clip that is
 * already listed, so the clips have to be loaded before the scenes that use them.
 */
#include "engine/audio/clips.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/json_file.h"

namespace tb {

bool AudioClips::add(std::string name, double length) {
  // isfinite is needed beside the sign test: NaN compares false with 0 and would pass it.
  if (name.empty() || !std::isfinite(length) || length <= 0.0 || find(name)) return false;
  clips_.push_back({std::move(name), length});
  return true;
}

AudioClip AudioClips::find(std::string_view name) const {
  for (const AudioClipInfo& c : clips_) {
    if (c.name == name) return AudioClip(&c);
  }
  return AudioClip();
}

bool load_audio_clips(const std::string& path, AudioClips& clips, std::string& error) {
  nlohmann::json doc;
  if (!read_json_file(path, "clips file", doc, error)) return false;
  if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
    error = path + ": expected {\"clips\": [...]}";
    return false;
  }
  const nlohmann::json& list = doc["clips"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& c = list[i];
    const std::string where = path + ": clips[" + std::to_string(i) + "]";
    if (!c.is_object() || !c.contains("name") || !c["name"].is_string() || !c.contains("length") ||
        !c["length"].is_number()) {
      error = where + ": expected {\"name\": string, \"length\": seconds}";
      return false;
    }
    const std::string name = c["name"].get<std::string>();
    const double length = c["length"].get<double>();
    // Asked before add, whose false would not tell a repeated name from a bad length. Names
    // already in clips count too, and entries added before a failure stay.
    if (clips.find(name)) {
      error = where + ": the clip '" + name + "' is listed twice";
      return false;
    }
    if (!clips.add(name, length)) {
      error = where + ": the clip '" + name + "' needs a name and a length above 0 s";
      return false;
    }
  }
  return true;
}

bool FieldCodec<AudioClip>::read(FieldReader& r, AudioClip& out) {
  std::string name;
  if (!r.read(name)) return false;
  const AudioClips* clips = r.world().find_service<AudioClips>();
  // A world without an AudioClips service fails here like an unknown name.
  out = clips != nullptr ? clips->find(name) : AudioClip();
  if (!out) return r.fail("no audio clip is called '" + name + "'");
  return true;
}

}  // namespace tb
