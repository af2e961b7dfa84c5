#pragma once
// The journal: every observable effect of the game as one event. With no sink
// attached, emitting costs one branch; with one, each event is one JSON line built in
// a reused buffer.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace tb {

class SceneObject;

/// Receives finished journal lines (one JSON object, no trailing newline).
class JournalSink {
 public:
  virtual ~JournalSink() = default;
  virtual void write(std::string_view line) = 0;
};

/// Frame, scene time and scene name stamped on every event.
struct JournalClock {
  std::uint64_t frame = 0;
  double scene_time = 0.0;  ///< seconds of game time since the current scene loaded
  std::string_view scene;
};

class Journal;

/// One event being written. Add fields, then let it go out of scope: the line is
/// sent to the sink then. An event of a journal without a sink ignores every call.
class JournalEvent {
 public:
  JournalEvent(const JournalEvent&) = delete;
  JournalEvent& operator=(const JournalEvent&) = delete;
  ~JournalEvent();

  JournalEvent& str(std::string_view key, std::string_view value);
  JournalEvent& num(std::string_view key, double value);
  JournalEvent& integer(std::string_view key, std::int64_t value);
  JournalEvent& boolean(std::string_view key, bool value);
  JournalEvent& vec(std::string_view key, const Vec3& value);
  /// The same, each component rounded to the given number of decimals.
  JournalEvent& vec(std::string_view key, const Vec3& value, int decimals);
  /// "obj": the object's name.
  JournalEvent& obj(const SceneObject& object);
  /// "path": the object's path from its scene root.
  JournalEvent& path(const SceneObject& object);

 private:
  friend class Journal;
  explicit JournalEvent(Journal* journal) : journal_(journal) {}
  void key(std::string_view k);
  Journal* journal_;
};

class Journal {
 public:
  /// Events go to sink from now on; nullptr turns the journal off. The sink must
  /// outlive its attachment.
  void attach(JournalSink* sink) { sink_ = sink; }
  bool on() const { return sink_ != nullptr; }

  /// Starts an event of kind ev ("show", "pref", ...). Check on() first where
  /// gathering the fields costs anything.
  JournalEvent event(std::string_view ev);

  /// Updated by the world at the start of each frame and on each scene change.
  JournalClock& clock() { return clock_; }

 private:
  friend class JournalEvent;
  JournalSink* sink_ = nullptr;
  JournalClock clock_;
  std::string line_;
  std::string scratch_;
};

/// Appends s to out as a JSON string literal, quotes included.
void append_json_string(std::string& out, std::string_view s);
/// Appends a number the way the journal writes them: shortest of up to 6 decimals below
/// 1e15, 17 significant digits with an exponent from there; null when not finite.
/// Always one valid JSON value.
void append_json_number(std::string& out, double value);

}  // namespace tb
