/*
 * Builds altered copies of a content folder for the benchmarks to open in place of the original.
 * Each builder copies the whole folder to a temporary place, edits the scene or level JSON there
 * and returns the new folder, so the source content is only read. An empty result means failure,
 * with the reason in error. The caller owns a returned folder and hands it to remove_content when
 * done.
 */
#include "bench/grown_content.h"
#include "game/levels.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace bench {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string copy_to_temp(const std::string& content_dir, std::string& error) {
  std::string pattern = (fs::temp_directory_path() / "trailbound-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place and creates the folder, so pattern then holds the real path
  // and each call gets a folder of its own.
  if (mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a temporary folder";
    return {};
  }
  std::error_code ec;
  fs::copy(content_dir, pattern, fs::copy_options::recursive, ec);
  if (ec) {
    error = "cannot copy " + content_dir + ": " + ec.message();
    return {};
  }
  return pattern;
}

bool read(const fs::path& path, json& out, std::string& error) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed text gives a discarded value, so a file that does not
  // open and one that does not parse end in the same error below.
  out = json::parse(text.str(), nullptr, false);
  if (!in || out.is_discarded()) {
    error = "cannot read " + path.string();
    return false;
  }
  return true;
}

bool write(const fs::path& path, const json& value, std::string& error) {
  std::ofstream out(path);
  out << value.dump(1) << '\n';
  if (!out) error = "cannot write " + path.string();
  return static_cast<bool>(out);
}

// A relative reference ("./gate", "../Route/wp1") with every name given the suffix.
std::string suffixed_path(const std::string& path, const std::string& suffix) {
  // With the suffix "_copy2", "../Route/wp1" becomes "../Route_copy2/wp1_copy2": the dots are
  // steps, not names, and stay as they are.
  std::string out;
  std::size_t from = 0;
  while (from <= path.size()) {
    std::size_t to = path.find('/', from);
    if (to == std::string::npos) to = path.size();
    const std::string part = path.substr(from, to - from);
    if (!out.empty()) out += '/';
    out += (part == "." || part == ".." || part.empty()) ? part : part + suffix;
    from = to + 1;
  }
  return out;
}

// Only strings that begin with "./" or "../" count as references; other text, such as a
// component's type, is left alone. In an object the loop visits the values, so keys keep their
// names.
void suffix_references(json& value, const std::string& suffix) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    if (s.rfind("./", 0) == 0 || s.rfind("../", 0) == 0) value = suffixed_path(s, suffix);
  } else if (value.is_array() || value.is_object()) {
    for (json& v : value) suffix_references(v, suffix);
  }
}

// Every object of a copied group gets the suffix, so names that scripts of the scene
// must find once stay unique; references inside the copy follow their objects.
void suffix_names(json& object, const std::string& suffix) {
  // Each object needs a string name, as get throws on anything else.
  object["name"] = object["name"].get<std::string>() + suffix;
  if (object.contains("components")) suffix_references(object["components"], suffix);
  if (object.contains("children")) {
    for (json& c : object["children"]) suffix_names(c, suffix);
  }
}

// The "Levels" object of the gameplay scene file, whose children include the groups.
json* levels_of(json& scene) {
  // Searches the top-level objects only. The pointer leads into scene, so children added through
  // it are saved when scene is written.
  for (json& o : scene["objects"]) {
    if (o.value("name", "") == "Levels") return &o;
  }
  return nullptr;
}

}  // namespace

std::string content_with_copied_levels(const std::string& content_dir, int times, std::string& error) {
  const std::string folder = copy_to_temp(content_dir, error);
  if (folder.empty()) return {};
  const fs::path scenes = fs::path(folder) / "scenes";
  json scene;
  if (!read(scenes / "SampleScene.json", scene, error)) return {};
  json* levels = levels_of(scene);
  if (levels == nullptr) {
    error = "the gameplay scene has no Levels object";
    return {};
  }
  // Level files are numbered from 1, unlike the level indices used elsewhere.
  for (int n = 1; n <= game::level_count; ++n) {
    json group;
    if (!read(scenes / "levels" / ("level" + std::to_string(n) + ".json"), group, error)) return {};
    // The original counts as one of the times, so 10 adds nine copies, "_copy1" to "_copy9", and 1
    // adds none.
    for (int k = 1; k < times; ++k) {
      json copy = group;
      suffix_names(copy, "_copy" + std::to_string(k));
      copy["shown"] = false;
      const std::string file = "levels/level" + std::to_string(n) + "_copy" + std::to_string(k) + ".json";
      if (!write(scenes / file, copy, error)) return {};
      // The scene takes in each copy by a path relative to the scenes folder, which is why file
      // starts with "levels/".
      json include = json::object();
      include["include"] = file;
      (*levels)["children"].push_back(include);
    }
  }
  // Written last, once the children list names every copy.
  if (!write(scenes / "SampleScene.json", scene, error)) return {};
  return folder;
}

std::string content_with_more_zones(const std::string& content_dir, int level_index, int times, std::string& error) {
  const std::string folder = copy_to_temp(content_dir, error);
  if (folder.empty()) return {};
  const fs::path file = fs::path(folder) / "scenes" / "levels" / ("level" + std::to_string(level_index + 1) + ".json");
  json group;
  if (!read(file, group, error)) return {};
  // The new zones are gathered apart, because adding to the children while looping over them would
  // invalidate the loop.
  json extra = json::array();
  for (const json& o : group["children"]) {
    // A zone here is a direct child of the group with a Collider whose trigger is true; missing
    // keys count as no.
    bool zone = false;
    for (const json& c : o.value("components", json::array())) {
      zone = zone || (c.value("type", "") == "Collider" && c.value("trigger", false));
    }
    if (!zone) continue;
    for (int k = 1; k < times; ++k) {
      json copy = o;
      copy["name"] = o["name"].get<std::string>() + "_extra" + std::to_string(k);
      // Beside the track, alternating sides, far enough that the jeep never meets them.
      const double side = (k % 2 == 0 ? 1.0 : -1.0) * 40.0 * ((k + 1) / 2);
      // The shift is added to the zone's own first coordinate. The integer division pairs the
      // distances: k = 1, 2, 3, 4 give -40, +40, -80, +80, and k = 9 gives -200.
      json& pos = copy["transform"]["position"];
      pos[0] = pos[0].get<double>() + side;
      extra.push_back(copy);
    }
  }
  for (json& e : extra) group["children"].push_back(e);
  if (!write(file, group, error)) return {};
  return folder;
}

std::string content_without_ruts(const std::string& content_dir, std::string& error) {
  const std::string folder = copy_to_temp(content_dir, error);
  if (folder.empty()) return {};
  for (int n = 1; n <= game::level_count; ++n) {
    const fs::path file = fs::path(folder) / "scenes" / "levels" / ("level" + std::to_string(n) + ".json");
    json group;
    if (!read(file, group, error)) return {};
    // Looks only at the components of the group's root object; rutPool is added where a Terrain
    // does not have it yet.
    for (json& c : group["components"]) {
      if (c.value("type", "") == "Terrain") c["rutPool"] = 0;
    }
    if (!write(file, group, error)) return {};
  }
  return folder;
}

// An empty name is skipped, so the result of a failed builder can be passed in. A failed removal
// is ignored rather than thrown.
void remove_content(const std::string& folder) {
  std::error_code ec;
  if (!folder.empty()) fs::remove_all(folder, ec);
}

}  // namespace bench
