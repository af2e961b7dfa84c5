#pragma once
// The course of a story sequence as the journal shows it: one "frame:ev:obj[...]" line
// per event about the objects watched, frames counted from the sequence's start.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace story_test {

inline std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

/// Events from frame `start` on about the named objects; "clip" lines (of a watched
/// source) name the clip instead of the source.
inline std::vector<std::string> course(const std::vector<nlohmann::json>& lines, std::uint64_t start,
                                       const std::set<std::string>& watched) {
  static const std::set<std::string> kinds = {"show",      "hide",          "anim",     "path",    "drag",
                                              "kinematic", "interpolation", "ai",       "engine",  "tween",
                                              "clip",      "animator",      "collider", "directed"};
  std::vector<std::string> out;
  for (const nlohmann::json& l : lines) {
    if (l["frame"].get<std::uint64_t>() < start) continue;
    const std::string ev = l["ev"];
    if (kinds.count(ev) == 0 || !l.contains("obj")) continue;
    const std::string obj = l["obj"];
    if (watched.count(obj) == 0) continue;
    std::string what = std::to_string(l["frame"].get<std::uint64_t>() - start) + ":" + ev + ":";
    if (ev == "clip") {
      what += l["clip"].get<std::string>();
    } else {
      what += obj;
    }
    if (ev == "anim") what += ":" + l["param"].get<std::string>() + "=" + std::to_string(l["value"].get<int>());
    if (ev == "path" || ev == "ai" || ev == "animator" || ev == "collider")
      what += l["enabled"].get<bool>() ? "=on" : "=off";
    if (ev == "engine") what += l["running"].get<bool>() ? "=on" : "=off";
    if (ev == "drag") what += "=" + number(l["value"].get<double>());
    if (ev == "kinematic") what += l["value"].get<bool>() ? "=on" : "=off";
    if (ev == "interpolation") what += "=" + l["value"].get<std::string>();
    if (ev == "tween") what += ":" + l["prop"].get<std::string>();
    if (ev == "directed") what += "=" + l["state"].get<std::string>();
    out.push_back(what);
  }
  return out;
}

}  // namespace story_test
