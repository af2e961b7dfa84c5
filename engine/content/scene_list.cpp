/*
 * Turns scenes.json into a checked list of scene names and file paths, then builds scenes from it
 * on request. The open call adds entries one at a time and gives up at the first bad one, so a
 * caller gets the whole list, or nullptr with error set. An entry's position serves as its build
 * index: index_of finds it by name, and begin takes it to start the build.
 */
#include "engine/content/scene_list.h"

#include <filesystem>

#include "engine/content/content_path.h"
#include "engine/content/json_file.h"
#include "engine/content/scene_file.h"
#include "engine/core/one_line.h"

namespace tb {

std::unique_ptr<ContentScenes> ContentScenes::open(const std::string& content_dir, std::string& error) {
  const std::string path = content_dir + "/scenes.json";
  nlohmann::json doc;
  if (!read_json_file(path, "scene list", doc, error)) return nullptr;
  auto fail = [&](const std::string& message) {
    error = one_line(path + ": " + message);
    return nullptr;
  };
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    return fail("expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
  if (doc["scenes"].empty()) return fail("lists no scenes");
  auto list = std::make_unique<ContentScenes>();
  for (const auto& s : doc["scenes"]) {
    // The count of entries accepted so far is the zero-based position, so a bad third entry is
    // reported as "scene 2".
    const std::string at = "scene " + std::to_string(list->entries_.size());
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string())
      return fail(at + " needs a \"name\" and a \"file\"");
    const std::string& name = s["name"].get_ref<const std::string&>();
    const std::string& file = s["file"].get_ref<const std::string&>();
    if (name.empty() || name.find('\0') != std::string::npos)
      return fail(at + ": the name '" + name + "' is not a name");
    // index_of returns the first match, so a second entry of the same name could never be reached
    // by name.
    if (list->index_of(name) >= 0) return fail(at + ": the name '" + name + "' is listed twice");
    if (file.empty() || file.find('\0') != std::string::npos || file.front() == '/')
      return fail(at + " '" + name + "': the file '" + file + "' is not a relative path");
    // "../" and links that lead out are refused, whatever the path's text looks like.
    if (!really_inside(content_dir, std::filesystem::path(content_dir) / file))
      return fail(at + " '" + name + "': the file '" + file + "' lies outside the content folder");
    list->entries_.push_back({name, content_dir + "/" + file});
  }
  return list;
}

int ContentScenes::index_of(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::unique_ptr<SceneBuild> ContentScenes::begin(World& world, int index) {
  // index must lie from 0 to count() - 1; the -1 that index_of gives for an unknown name has to be
  // caught before this call.
  const Entry& e = entries_[static_cast<std::size_t>(index)];
  return begin_scene_file(world, e.file, e.name, index, SceneFileChecks::wired);
}

}  // namespace tb
