#pragma once
// Reading a recording journal from a mark on: each event as a short label with its
// frame counted from the mark, and the questions tests ask of such a list.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/world_fixture.h"

namespace test {

/// Events as (frame after the mark, label), in journal order.
using TimedEvents = std::vector<std::pair<std::int64_t, std::string>>;

/// "ev:obj", "ad:op" or "scene:name" of one journal line.
inline std::string event_label(const nlohmann::json& l) {
  const std::string ev = l["ev"];
  std::string what = ev;
  if (ev == "ad") {
    what += ":" + l["op"].get<std::string>();
  } else if (ev == "scene") {
    what += ":" + l["name"].get<std::string>();
  } else if (l.contains("obj")) {
    what += ":" + l["obj"].get<std::string>();
  }
  return what;
}

/// Every line of journal from index `from` on, labelled by label(line), with its frame
/// less mark_frame.
template <class Label>
TimedEvents events_since(const RecordingSink& journal, std::size_t from, std::int64_t mark_frame, Label label) {
  TimedEvents out;
  for (std::size_t i = from; i < journal.lines.size(); ++i) {
    const nlohmann::json& l = journal.lines[i];
    out.emplace_back(l["frame"].get<std::int64_t>() - mark_frame, label(l));
  }
  return out;
}

/// Frames of every event labelled what.
inline std::vector<std::int64_t> frames_of(const TimedEvents& events, std::string_view what) {
  std::vector<std::int64_t> out;
  for (const auto& [frame, w] : events) {
    if (w == what) out.push_back(frame);
  }
  return out;
}

/// Frame of the first event labelled what; -1 if none.
inline std::int64_t first_frame(const TimedEvents& events, std::string_view what) {
  for (const auto& [frame, w] : events) {
    if (w == what) return frame;
  }
  return -1;
}

/// The events among wanted, in the order they happened; others left out.
inline std::vector<std::string> in_order(const TimedEvents& events, const std::vector<std::string>& wanted) {
  std::vector<std::string> out;
  for (const auto& [frame, w] : events) {
    for (const std::string& x : wanted) {
      if (w == x) out.push_back(w);
    }
  }
  return out;
}

}  // namespace test
