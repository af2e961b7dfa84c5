/*
 * Keeps a list of known sky names and the index of the current one. Names are only ever appended,
 * so that index stays valid. Content files and code add names through the same define call, and a
 * scene field naming an unknown sky fails to read, so the names must be known before the scene
 * loads.
 */
#include "engine/render/sky.h"

#include <nlohmann/json.hpp>

#include "engine/content/json_file.h"

namespace tb {

Sky::Sky(World& world) : world_(world) { materials_.emplace_back(default_material); }

bool Sky::define(std::string name) {
  // Refusing known names keeps the list unique, so the first match in set_material is the only
  // one.
  if (name.empty() || known(name)) return false;
  materials_.push_back(std::move(name));
  return true;
}

bool Sky::known(std::string_view name) const {
  for (const std::string& m : materials_) {
    if (m == name) return true;
  }
  return false;
}

bool Sky::set_material(std::string_view name) {
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    if (materials_[i] != name) continue;
    if (i != current_) {
      current_ = i;
      world_.journal().event("sky").str("material", materials_[i]);
    }
    return true;
  }
  return false;
}

void Sky::scene_unloading(Scene& scene) {
  (void)scene;
  // Slot 0 is the default material, put there by the constructor.
  current_ = 0;
}

bool load_sky_materials(const std::string& path, Sky& sky, std::string& error) {
  nlohmann::json doc;
  if (!read_json_file(path, "sky materials file", doc, error)) return false;
  if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_array()) {
    error = path + ": expected {\"materials\": [names]}";
    return false;
  }
  const nlohmann::json& list = doc["materials"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = path + ": materials[" + std::to_string(i) + "]";
    if (!list[i].is_string() || list[i].get_ref<const std::string&>().empty()) {
      error = where + ": expected a name";
      return false;
    }
    const std::string& name = list[i].get_ref<const std::string&>();
    // Entries before a bad one stay defined: for dust, rain, dust the third fails while the first
    // two remain known. Listing "default" fails as well, since the sky starts with it.
    if (!sky.define(name)) {
      error = where + ": the sky material '" + name + "' is already known";
      return false;
    }
  }
  return true;
}

bool FieldCodec<SkyMaterial>::read(FieldReader& r, SkyMaterial& out) {
  if (!r.read(out.name)) return false;
  const Sky* sky = r.world().find_service<Sky>();
  if (sky == nullptr || !sky->known(out.name)) return r.fail("no sky material is called '" + out.name + "'");
  return true;
}

}  // namespace tb
