#include "engine/content/scene_list.h"


#include "engine/content/json_file.h"
#include "engine/content/scene_file.h"

namespace tb {

std::unique_ptr<ContentScenes> ContentScenes::open(const std::string& content_dir, std::string& error) {
  const std::string path = content_dir + "/scenes.json";
  nlohmann::json doc;
  if (!read_json_file(path, "scene list", doc, error)) return nullptr;
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    error = path + ": expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}";
    return nullptr;
  }
  auto list = std::make_unique<ContentScenes>();
  for (const auto& s : doc["scenes"]) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
        !s["file"].is_string()) {
      error = path + ": scene " + std::to_string(list->entries_.size()) + " needs a \"name\" and a \"file\"";
      return nullptr;
    }
    list->entries_.push_back({s["name"].get<std::string>(), content_dir + "/" + s["file"].get<std::string>()});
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
  const Entry& e = entries_[static_cast<std::size_t>(index)];
  return begin_scene_file(world, e.file, e.name, index);
}

}  // namespace tb
