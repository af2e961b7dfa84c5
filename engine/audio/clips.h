#pragma once
// Audio clips: the sounds a front end can play, known by name and length. The
// list comes from the content (content/audio/clips.json) or, in tests, from code;
// scene fields name clips and are checked against it when the scene loads.
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/describe.h"
#include "engine/core/world.h"

namespace tb {

/// One sound: its name as scenes write it and its length in seconds.
struct AudioClipInfo {
  std::string name;
  double length = 0.0;
};

/// A clip as scripts and fields hold it: a view of an entry of the world's
/// AudioClips, whose entries never move and live as long as the world. Empty when
/// no clip is set.
class AudioClip {
 public:
  AudioClip() = default;
  explicit AudioClip(const AudioClipInfo* info) : info_(info) {}

  explicit operator bool() const { return info_ != nullptr; }
  /// The clip's name; empty for no clip.
  std::string_view name() const { return info_ != nullptr ? std::string_view(info_->name) : std::string_view(); }
  /// Length in seconds; 0 for no clip.
  double length() const { return info_ != nullptr ? info_->length : 0.0; }
  bool operator==(const AudioClip& other) const { return info_ == other.info_; }

 private:
  const AudioClipInfo* info_ = nullptr;
};

/// The world's list of clips. Clips are only ever added.
class AudioClips final : public Service {
 public:
  /// Adds a clip. False, adding nothing, when the name is empty or taken or the
  /// length is not a positive number of seconds. Call at start-up, not per frame.
  bool add(std::string name, double length);
  /// The clip of that name; empty if there is none.
  AudioClip find(std::string_view name) const;
  const std::deque<AudioClipInfo>& all() const { return clips_; }

 private:
  std::deque<AudioClipInfo> clips_;  // a deque, so AudioClip views stay valid as clips are added
};

/// Reads a clips file, {"clips": [{"name": "engineStart", "length": 1.2}, ...]}, into
/// clips. False with a one-line error naming the file (and the entry) if the file
/// cannot be read, is not that shape, or repeats a name or gives a length <= 0.
bool load_audio_clips(const std::string& path, AudioClips& clips, std::string& error);

/// A clip field: the clip's name, which must be one of the world's clips.
template <>
struct FieldCodec<AudioClip> {
  static bool read(FieldReader& r, AudioClip& out);
};

}  // namespace tb
