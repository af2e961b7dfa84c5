/*
 * Turns a JSON scene file into a Scene over repeated calls of step(). The first call parses the
 * root file and its includes into a flat list of entries, parents before children. Later calls
 * make the objects and their components, as many objects as the budget allows. The last one checks
 * world positions and reads the component fields, which has to wait until the whole scene stands
 * because a reference may name an object made later. Field values go through JsonFieldReader,
 * which turns back to FileBuild to resolve paths and record errors. The first error ends the
 * build, and take() then gives nullptr.
 */
#include "engine/content/scene_file.h"

#include "engine/content/content_path.h"
#include "engine/content/json_file.h"

#include <cmath>
#include <deque>
#include <filesystem>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/one_line.h"
#include "engine/core/world.h"

namespace tb {

using nlohmann::json;

namespace {

// A JSON number as a float; false when it is no number or too large for one (the
// conversion would be undefined).
bool as_float(const json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // Written as a negated <= so that NaN fails too. 1e39 is refused, as the largest float is about
  // 3.4e38.
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
  out = static_cast<float>(d);
  return true;
}

// One authored object. Entries are stored depth first, so a parent's index is lower than its
// children's.
struct Entry {
  // Borrowed from a document in FileBuild's files_, so it is good only as long as that document
  // stays put.
  const json* object;
  int parent;        // index into entries, -1 for a root
  std::size_t file;  // index into files
};

// Declared ahead because the two classes use each other; the reader's members that call into it
// are defined below its body.
class FileBuild;

// Reads one field's authored value, recording the first error with its place.
class JsonFieldReader final : public FieldReader {
 public:
  // Keeps references to the build, the value and the type, so a reader must not outlive them. The
  // field name is its own copy, since nested readers extend it.
  JsonFieldReader(FileBuild& build, const json& value, std::size_t entry, const ComponentType& type, std::string field,
                  bool direct, const FieldRule* rule)
      : build_(build),
        value_(value),
        entry_(entry),
        type_(type),
        field_(std::move(field)),
        direct_(direct),
        rule_(rule) {}

  bool read(bool& out) override {
    if (!value_.is_boolean()) return fail("expected true or false");
    out = value_.get<bool>();
    return true;
  }
  bool read(std::int32_t& out) override {
    // The library holds 3.0 as a floating-point number, so it is refused here although its value
    // is whole.
    if (!value_.is_number_integer()) return fail("expected an integer");
    // Beyond the signed 64-bit range the library keeps the number unsigned; read as
    // signed it would wrap into range.
    if (value_.is_number_unsigned() && value_.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
      return fail("integer out of range");
    const auto v = value_.get<std::int64_t>();
    // Catches what the unsigned test above lets by: negative numbers below the range, such as
    // -2147483649.
    if (v < INT32_MIN || v > INT32_MAX) return fail("integer out of range");
    out = static_cast<std::int32_t>(v);
    return true;
  }
  bool read(float& out) override {
    // Tested apart from as_float() so that the message can tell a wrong kind of value from one too
    // large.
    if (!value_.is_number()) return fail("expected a number");
    if (!as_float(value_, out)) return fail("number out of range");
    return true;
  }
  bool read(double& out) override {
    if (!value_.is_number()) return fail("expected a number");
    out = value_.get<double>();
    return true;
  }
  bool read(std::string& out) override {
    if (!value_.is_string()) return fail("expected a string");
    out = value_.get<std::string>();
    return true;
  }
  bool read(Vec2& out) override {
    float v[2];
    if (!numbers(v, 2)) return fail("expected [x, y]");
    out = Vec2(v[0], v[1]);
    return true;
  }
  bool read(Vec3& out) override {
    float v[3];
    if (!numbers(v, 3)) return fail("expected [x, y, z]");
    out = Vec3(v[0], v[1], v[2]);
    return true;
  }
  bool read(Vec4& out) override {
    // The last channel starts at 1, so "#RRGGBB" comes out opaque. A string that is no colour may
    // leave some channels overwritten, but numbers() then refuses it for not being a list, so they
    // never reach out.
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (value_.is_string() && hex_colour(value_.get_ref<const std::string&>(), v)) {
      out = Vec4(v[0], v[1], v[2], v[3]);
      return true;
    }
    if (!numbers(v, 4)) return fail("expected [x, y, z, w] or a colour \"#RRGGBB\"");
    out = Vec4(v[0], v[1], v[2], v[3]);
    return true;
  }
  bool read(ObjectHandle& out) override;
  bool read(HandlerCall& out) override;
  bool list_size(std::size_t& n) override {
    if (!value_.is_array()) return fail("expected a list");
    n = value_.size();
    return true;
  }
  // Lends the callback a reader for one element, named like "onTap[2]" in errors. The rule carries
  // over, but the element does not count as direct, which keeps references in lists out of the
  // unique-name check. The index is not checked here: it must be below the count from list_size().
  bool read_element(std::size_t i, bool (*f)(FieldReader&, void*), void* out) override {
    JsonFieldReader element(build_, value_[i], entry_, type_, field_ + "[" + std::to_string(i) + "]", false, rule_);
    return f(element, out);
  }
  bool fail(std::string_view message) override;
  World& world() override;

 private:
  // Needs exactly n numbers. A failure may leave out partly written, so callers pass a local array
  // and copy from it on success.
  bool numbers(float* out, std::size_t n) const {
    if (!value_.is_array() || value_.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (!as_float(value_[i], out[i])) return false;
    }
    return true;
  }
  // "#RRGGBB" or "#RRGGBBAA" into 0..1 channels.
  static bool hex_colour(const std::string& s, float* out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Takes two digits at a time: in "#FF8000", i = 1, 3, 5 gives 255, 128 and 0, stored at 0, 1
    // and 2 as 1.0, about 0.502 and 0.0.
    for (std::size_t i = 1; i < s.size(); i += 2) {
      unsigned v = 0;
      for (std::size_t k = i; k < i + 2; ++k) {
        const char c = s[k];
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
      }
      out[(i - 1) / 2] = static_cast<float>(v) / 255.0f;
    }
    return true;
  }

  FileBuild& build_;
  const json& value_;
  std::size_t entry_;
  const ComponentType& type_;
  std::string field_;
  bool direct_;            // the field itself, not an element of a list
  const FieldRule* rule_;  // what a reference here must be; nullptr: anything
};

// Moves through three states: not parsed, building (built_ counts the objects done) and finished.
// An error leads straight to finished from either of the others.
class FileBuild final : public SceneBuild {
 public:
  FileBuild(World& world, std::string path, std::string name, int build_index, SceneFileChecks checks)
      : world_(world),
        root_path_(std::move(path)),
        scene_(world.make_scene(std::move(name), build_index)),
        checks_(checks) {}

  // True means finished, by success or by error; error() tells which. Further calls change
  // nothing. Memory running out becomes an ordinary error, while other exceptions pass through to
  // the caller.
  bool step(std::size_t budget) override {
    if (finished_) return true;
    try {
      return build_step(budget);
    } catch (const std::bad_alloc&) {
      // What was read and built so far is let go on the way here; the scene does not start.
      error_ = (loading_.empty() ? root_path_ : loading_) + ": out of memory while loading the scene";
      return finish();
    }
  }

  // The budget counts objects. Parsing takes a whole call whatever the budget, and so the first
  // call makes no object; the checks and binding at the end are not divided either.
  bool build_step(std::size_t budget) {
    if (!parsed_) {
      parsed_ = true;
      if (!add_file(root_path_, -1, root_path_, 0)) return finish();
      objects_.reserve(entries_.size());
      return false;
    }
    // With a budget of 0 the loop ends at once, so a caller that passes nothing but 0 never
    // completes a scene that has objects.
    while (budget-- > 0 && built_ < entries_.size()) {
      if (!build_object(built_)) return finish();
      ++built_;
    }
    if (built_ < entries_.size()) return false;
    // World positions depend on the parents' transforms, so this waits for the last object. It
    // comes before binding, so a misplaced object is reported ahead of a wrong field value.
    if (!check_world_places()) return finish();
    // Returns nothing: a failure lies in error_, which finish() looks at.
    bind_all();
    return finish();
  }

  // Parsing counts for a tenth and the objects for eight tenths: 5 of 10 built gives 0.1 + 0.8 *
  // 0.5 = 0.5. It stays at 0.9 once they are all made, so the end is told by step(), not by
  // reaching 1.
  float progress() const override {
    if (!parsed_) return 0.0f;
    if (entries_.empty()) return 1.0f;
    return 0.1f + 0.8f * static_cast<float>(built_) / static_cast<float>(entries_.size());
  }

  // Hands the scene over, so a second call gives nullptr. Call it only after step() has returned
  // true; before that the scene is half built.
  std::unique_ptr<Scene> take() override {
    if (!error_.empty()) return nullptr;
    return std::move(scene_);
  }
  const std::string& error() const override { return error_; }

  // --- used by the field reader ---
  bool fail_at(std::size_t entry, const ComponentType* type, const std::string& field, std::string_view message) {
    // A later failure is often a result of the first, so the first message stands. The return
    // value is false throughout, which lets callers write "return fail_at(...)".
    if (!error_.empty()) return false;
    // The path comes from the built object, so objects_[entry] must exist before anything about
    // that entry can fail. A full message reads like "Main.json: object 'Canvas/win' component
    // Button field 'onTap[0].target': ...".
    error_ = files_[entries_[entry].file].path + ": object '" + objects_[entry]->path() + "'";
    if (type != nullptr) error_ += " component " + type->name;
    if (!field.empty()) error_ += " field '" + field + "'";
    error_ += ": ";
    error_ += message;
    return false;
  }
  // "./" searches below the entry's own object, each leading "../" climbs one parent first, and
  // other paths start at the scene root. From A/B/C, "../../x" climbs to B, then A, and looks for
  // x there. Climbing above a root object gives nullptr.
  SceneObject* resolve(std::size_t entry, std::string_view path) const {
    SceneObject* from = objects_[entry];
    if (path.rfind("./", 0) == 0) return from->find_path(path.substr(2));
    while (path.rfind("../", 0) == 0) {
      from = from->parent();
      if (from == nullptr) return nullptr;
      path.remove_prefix(3);
    }
    // Having moved away from the own object is what marks a "../" path here, as the prefix is
    // already cut off.
    if (from != objects_[entry]) return from->find_path(path);
    return scene_->find_path(path);
  }
  void note_direct_reference(std::size_t entry, const ComponentType& type, const std::string& field, SceneObject& o) {
    // Kept for check_unique_names(), which can judge them only after binding has gathered them.
    if (type.once_per_scene) direct_refs_.push_back({entry, &type, field, &o});
  }
  World& world() { return world_; }

 private:
  struct File {
    std::string path;
    json doc;
  };
  struct DirectRef {
    std::size_t entry;
    const ComponentType* type;
    std::string field;
    SceneObject* object;
  };

  // Both outcomes end here. Components are told that binding is done only if no error was
  // recorded; the result is true so that step() can pass it on.
  bool finish() {
    finished_ = true;
    if (error_.empty()) {
      scene_->finish_binding();
    } else {
      // Names and keys are quoted as the file has them, control codes and all.
      error_ = one_line(error_);
    }
    return true;
  }

  // For errors found while parsing, when there is no built object to name yet. Like fail_at(), it
  // keeps the first error and returns false.
  bool file_error(const std::string& file, const std::string& message) {
    if (error_.empty()) error_ = file + ": " + message;
    return false;
  }

  // Parses a file and appends its objects (and their children, depth first).
  bool add_file(const std::string& path, int parent, const std::string& included_from, int depth) {
    // Compared as normal paths: "./a.json" and "sub/../a.json" are the same file.
    const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    // The list holds every file read so far, so a file included from two separate branches is
    // refused just like a loop.
    for (const File& f : files_) {
      if (std::filesystem::path(f.path).lexically_normal() == normal)
        return file_error(included_from, "includes '" + path + "' twice or in a loop");
    }
    loading_ = path;
    std::string text;
    switch (read_text_file(path, text, max_content_file_bytes)) {
      case ReadText::ok:
        break;
      case ReadText::unreadable:
        return file_error(included_from == path ? path : included_from, "cannot read scene file '" + path + "'");
      case ReadText::too_large:
        if (error_.empty()) error_ = too_large_error(path, "the scene file");
        return false;
    }
    json doc;
    if (!parse_json(path, text, doc, error_)) return false;
    // Added before its entries are walked; otherwise a file that includes itself would not be
    // found above and would be read again without end.
    files_.push_back({path, std::move(doc)});
    const std::size_t file = files_.size() - 1;
    // Nested includes append to files_ while this reference is in use. A deque leaves its elements
    // in place on push_back, where a vector could move them.
    const json& root = files_[file].doc;
    // An object with an "objects" key is a list, and an empty list adds nothing. Otherwise the
    // whole document is one entry, which may itself be an include.
    if (root.is_object() && root.contains("objects")) {
      if (!root["objects"].is_array()) return file_error(path, "\"objects\" must be a list");
      for (const json& o : root["objects"]) {
        if (!add_entry(o, parent, file, depth)) return false;
      }
      return true;
    }
    return add_entry(root, parent, file, depth);
  }

  // An include names a file inside the root scene file's folder, by a path relative to
  // the including file: a scene never reads what lies outside its content.
  bool include_path(const std::string& from, const std::string& include, std::string& out) {
    namespace fs = std::filesystem;
    // A NUL would cut the name short for the operating system, and joining an absolute path would
    // drop the including file's folder.
    if (include.empty() || include.find('\0') != std::string::npos || include.front() == '/')
      return file_error(from, "include '" + include + "' is not a relative path to a file");
    const fs::path root = fs::path(root_path_).parent_path().lexically_normal();
    // With the root file in content/scenes, content/scenes/levels/a.json may include "../b.json",
    // which becomes content/scenes/b.json. Its "../../x.json" becomes content/x.json, which is
    // "../x.json" seen from the root folder and is refused.
    const fs::path target = (fs::path(from).parent_path() / include).lexically_normal();
    const fs::path inside = target.lexically_relative(root.empty() ? fs::path(".") : root);
    // A root file named without a folder has an empty parent path, for which "." is used. The
    // tests on the spelling come first, and really_inside() is asked only about paths that pass
    // them.
    if (inside.empty() || inside == "." || *inside.begin() == ".." || !inside.has_filename() ||
        !really_inside(root.empty() ? fs::path(".") : root, target))
      return file_error(from, "include '" + include + "' leads outside the scene's folder");
    out = target.string();
    return true;
  }

  // Checks one entry, appends it and then walks its children. Only the object's own keys are
  // checked here; most of their values wait for build_object().
  bool add_entry(const json& o, int parent, std::size_t file, int depth) {
    const std::string& path = files_[file].path;
    if (!o.is_object()) return file_error(path, "an object must be a JSON object");
    // Real scenes nest a handful of levels; far deeper is a broken file, and building
    // it would recurse until the stack ran out.
    if (depth >= max_depth)
      return file_error(path, "objects nest deeper than " + std::to_string(max_depth) + " levels");
    if (o.contains("include")) {
      if (!o["include"].is_string() || o.size() != 1)
        return file_error(path, "an include entry holds only \"include\": \"file\"");
      // The included objects keep this entry's parent and depth, so the nesting limit counts
      // across files.
      std::string included;
      if (!include_path(path, o["include"].get_ref<const std::string&>(), included)) return false;
      return add_file(included, parent, path, depth);  // its objects sit where the entry is
    }
    // contains() has to come first: operator[] on a const json object is undefined for a missing
    // key.
    if (!o.contains("name") || !o["name"].is_string() || o["name"].get_ref<const std::string&>().empty())
      return file_error(path, "an object without a name (under '" + parent_path(parent) + "')");
    const std::string& name = o["name"].get_ref<const std::string&>();
    // A slash separates the names in a path, so an object with one in its name could not be
    // addressed.
    if (name.find('/') != std::string::npos) return file_error(path, "object name '" + name + "' contains '/'");
    for (auto it = o.begin(); it != o.end(); ++it) {
      const std::string& k = it.key();
      if (k != "name" && k != "tag" && k != "shown" && k != "transform" && k != "components" && k != "children")
        return file_error(path, "object '" + parent_path(parent) + name + "': unknown key '" + k + "'");
    }
    // Appended before its children, which is what puts parents first. A root with children a
    // (holding b) and c gives entries 0 to 3 with parents -1, 0, 1, 0.
    entries_.push_back({&o, parent, file});
    // An index rather than a reference, because the recursion below grows entries_ and may move
    // it.
    const int self = static_cast<int>(entries_.size() - 1);
    if (o.contains("children")) {
      if (!o["children"].is_array()) return file_error(path, "object '" + name + "': \"children\" must be a list");
      for (const json& c : o["children"]) {
        if (!add_entry(c, self, file, depth + 1)) return false;
      }
    }
    return true;
  }

  // Put together from the JSON names, as no scene objects exist during parsing. It ends in "/",
  // ready for a name to follow, and is empty for a root.
  std::string parent_path(int parent) const {
    std::string out;
    for (int p = parent; p >= 0; p = entries_[static_cast<std::size_t>(p)].parent) {
      out = entries_[static_cast<std::size_t>(p)].object->at("name").get<std::string>() + "/" + out;
    }
    return out;
  }

  bool build_object(std::size_t i) {
    const Entry& e = entries_[i];
    const json& o = *e.object;
    // Already built, since a parent's index is lower than that of its children.
    SceneObject* parent = e.parent >= 0 ? objects_[static_cast<std::size_t>(e.parent)] : nullptr;
    // Judged before the object is made, because add_object() takes the value, but reported only
    // after it is in objects_, where fail_at() looks for its path.
    const bool shown_ok = !o.contains("shown") || o["shown"].is_boolean();
    const bool shown = shown_ok && (!o.contains("shown") || o["shown"].get<bool>());
    SceneObject& obj = scene_->add_object(o["name"].get<std::string>(), parent, shown);
    objects_.push_back(&obj);
    if (!shown_ok) return fail_at(i, nullptr, "shown", "expected true or false");
    if (o.contains("tag")) {
      if (!o["tag"].is_string()) return fail_at(i, nullptr, "tag", "expected a string");
      obj.set_tag(o["tag"].get<std::string>());
    }
    if (o.contains("transform") && !read_transform(i, o["transform"], obj)) return false;
    if (o.contains("components")) {
      if (!o["components"].is_array()) return fail_at(i, nullptr, "components", "expected a list");
      for (const json& c : o["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          return fail_at(i, nullptr, "components", "each component needs a \"type\"");
        const ComponentType* type = world_.registry().find(c["type"].get_ref<const std::string&>());
        if (type == nullptr)
          return fail_at(i, nullptr, "components", "unknown component '" + c["type"].get<std::string>() + "'");
        // Added with the values make() gives it. The authored ones follow in bind_all(), when the
        // objects they may refer to exist.
        obj.add_component(type->make());
        // The component just added is taken to be the last in the list, here and for the pending
        // entry below.
        const bool is_script = dynamic_cast<Script*>(obj.components().back().get()) != nullptr;
        // Checks the names of the fields, not their values, so a misspelt field is reported before
        // any value is read.
        for (auto it = c.begin(); it != c.end(); ++it) {
          if (it.key() == "type" || type->field(it.key()) != nullptr) continue;
          // Every script can be authored switched off.
          if (is_script && it.key() == "enabled") {
            if (!it.value().is_boolean()) return fail_at(i, type, it.key(), "expected true or false");
            continue;
          }
          return fail_at(i, type, it.key(), "unknown field");
        }
        pending_.push_back({i, type, &c, obj.components().back().get()});
      }
    }
    return true;
  }

  bool read_transform(std::size_t i, const json& t, SceneObject& obj) {
    if (!t.is_object()) return fail_at(i, nullptr, "transform", "expected an object");
    // A missing key is no error and leaves the default in out. Zero and negative numbers pass;
    // only the size is limited.
    auto vec = [&](const char* key, float limit, Vec3& out) {
      if (!t.contains(key)) return true;
      const json& v = t[key];
      float xyz[3];
      if (!v.is_array() || v.size() != 3 || !as_float(v[0], xyz[0]) || !as_float(v[1], xyz[1]) ||
          !as_float(v[2], xyz[2]))
        return fail_at(i, nullptr, std::string("transform.") + key, "expected [x, y, z]");
      for (const float n : xyz) {
        if (!(std::fabs(n) <= limit))
          return fail_at(i, nullptr, std::string("transform.") + key,
                         "each number must be from -" + number(limit) + " to " + number(limit) + ", not " + number(n));
      }
      out = Vec3(xyz[0], xyz[1], xyz[2]);
      return true;
    };
    for (auto it = t.begin(); it != t.end(); ++it) {
      if (it.key() != "position" && it.key() != "rotation" && it.key() != "scale")
        return fail_at(i, nullptr, "transform." + it.key(), "unknown key");
    }
    // Parts left out mean no offset, no rotation and a scale of 1. The object is changed only once
    // all three vectors have passed.
    Vec3 p(0.0f);
    Vec3 r(0.0f);
    Vec3 s(1.0f);
    if (!vec("position", max_world_coordinate, p) || !vec("rotation", max_rotation_degrees, r) ||
        !vec("scale", max_scale, s))
      return false;
    obj.set_local_position(p);
    obj.set_local_rotation(quat_from_euler_degrees(r));
    obj.set_local_scale(s);
    return true;
  }

  // Each object's place in the world, where its parents' transforms put it, lies within
  // what single precision holds to the centimetre; the scale likewise stays modest.
  bool check_world_places() {
    // Numbers that are fine one by one can add up: a child at x = 20000 under a parent at x =
    // 90000 lands at 110000, beyond the 100000 allowed. Objects without a transform of their own
    // are passed over.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      if (!entries_[i].object->contains("transform")) continue;
      const Vec3 p = objects_[i]->world_position();
      const Vec3 s = objects_[i]->world_scale();
      for (int k = 0; k < 3; ++k) {
        // The negated form also catches NaN, which overflowing transforms can produce.
        if (!(std::fabs(p[k]) <= max_world_coordinate))
          return fail_at(i, nullptr, "transform.position",
                         "puts the object at " + number(p[k]) + " m in the world; the world reaches from -" +
                             number(max_world_coordinate) + " to " + number(max_world_coordinate) + " m");
        if (!(std::fabs(s[k]) <= max_world_scale))
          return fail_at(i, nullptr, "transform.scale",
                         "scales the object by " + number(s[k]) + " in the world; at most " + number(max_world_scale));
      }
    }
    return true;
  }

  void bind_all() {
    for (const Pending& p : pending_) {
      // The library keeps an object's keys sorted, so fields are read, and the first error found,
      // in alphabetical order and not in the file's.
      for (auto it = p.value->begin(); it != p.value->end(); ++it) {
        if (it.key() == "type") continue;
        const FieldInfo* f = p.type->field(it.key());
        if (f == nullptr) {  // "enabled" of a script, checked when the object was built
          // The cast holds because build_object() lets an undeclared "enabled" through for scripts
          // alone. A type that declares a field of that name has it read like any other.
          static_cast<Script*>(p.component)->set_authored_enabled(it.value().get<bool>());
          continue;
        }
        JsonFieldReader reader(*this, it.value(), p.entry, *p.type, it.key(), true, &f->rule);
        if (!f->read(*p.component, reader)) return;
      }
      // Runs after the component's given fields have been read, so it can weigh one field against
      // another.
      if (p.type->check != nullptr) {
        if (auto e = p.type->check->run(*p.component)) {
          fail_at(p.entry, p.type, e->field, e->message);
          return;
        }
      }
    }
    // After every given value has been read, so that a wrong value is reported
    // before a missing one.
    if (checks_ == SceneFileChecks::wired) {
      for (const Pending& p : pending_) {
        for (const auto& f : p.type->fields) {
          // Only a missing key counts here; a null that was given has been judged when it was
          // read.
          if (f->is_reference && !f->rule.may_be_empty && !p.value->contains(f->name)) {
            fail_at(p.entry, p.type, f->name, "left out, but " + p.type->name + " needs an object here");
            return;
          }
        }
      }
    }
    check_unique_names();
  }

  void check_unique_names() {
    if (direct_refs_.empty()) return;
    std::unordered_map<std::string_view, int> counts;
    // Counts names over the whole scene, whatever their parents: A/Door and B/Door make two, and a
    // direct reference to either is refused though its path is clear. The keys are views, so the
    // names must stay unchanged while the map is in use.
    for (const auto& o : scene_->objects()) ++counts[o->name()];
    for (const DirectRef& r : direct_refs_) {
      const int n = counts[r.object->name()];
      if (n > 1) {
        fail_at(r.entry, r.type, r.field,
                "names '" + r.object->path() + "', but " + std::to_string(n) + " objects are called '" +
                    r.object->name() + "'; objects that " + r.type->name +
                    " names directly must be unique in the scene");
        return;
      }
    }
  }

  // Roots are at depth 0, so depths 0 to 63 are allowed.
  static constexpr int max_depth = 64;

  // A component made but not yet filled. It owns nothing: value points into a document, and
  // component belongs to its object.
  struct Pending {
    std::size_t entry;
    const ComponentType* type;
    const json* value;
    Component* component;
  };

  World& world_;
  std::string root_path_;
  std::unique_ptr<Scene> scene_;
  SceneFileChecks checks_;
  std::deque<File> files_;  // stable: entries point into the documents
  // Complete after parsing and not changed from then on.
  std::vector<Entry> entries_;
  // Same index as entries_. The scene owns the objects.
  std::vector<SceneObject*> objects_;
  std::vector<Pending> pending_;
  std::vector<DirectRef> direct_refs_;
  // Objects done, and so also the index of the next one to build.
  std::size_t built_ = 0;
  bool parsed_ = false;
  bool finished_ = false;
  std::string error_;
  std::string loading_;  // the file being read, for an out-of-memory error
};

bool JsonFieldReader::fail(std::string_view message) { return build_.fail_at(entry_, &type_, field_, message); }
World& JsonFieldReader::world() { return build_.world(); }

bool JsonFieldReader::read(ObjectHandle& out) {
  if (value_.is_null()) {
    // Without a rule, null is accepted and the caller decides, as the handler target below does.
    if (rule_ != nullptr && !rule_->may_be_empty) return fail("null, but " + type_.name + " needs an object here");
    out = {};
    return true;
  }
  if (!value_.is_string()) return fail("expected an object path");
  const std::string& path = value_.get_ref<const std::string&>();
  SceneObject* o = build_.resolve(entry_, path);
  if (o == nullptr) return fail("no object at path '" + path + "'");
  if (rule_ != nullptr) {
    // The object must meet every need of the rule. Its components can be asked because they were
    // all made before binding began.
    for (const FieldRule::Need& need : rule_->needs) {
      if (!need.carried_by(*o)) return fail("the object '" + o->name() + "' has no " + std::string(need.kind));
    }
  }
  out = o->handle();
  if (direct_) build_.note_direct_reference(entry_, type_, field_, *o);
  return true;
}

// Checks the target, the handler and the argument against each other, so that a call that could
// not work is refused at load and not when it fires.
bool JsonFieldReader::read(HandlerCall& out) {
  if (!value_.is_object() || !value_.contains("target") || !value_.contains("handler") ||
      !value_["handler"].is_string())
    return fail("expected {\"target\": path, \"handler\": \"Class.Handler\"}");
  for (auto it = value_.begin(); it != value_.end(); ++it) {
    if (it.key() != "target" && it.key() != "handler" && it.key() != "arg")
      return fail("unknown key '" + it.key() + "'");
  }
  const std::string& name = value_["handler"].get_ref<const std::string&>();
  auto [type, handler] = build_.world().registry().find_handler(name);
  if (type == nullptr || handler == nullptr) return fail("unknown handler '" + name + "'");
  // Errors then name the ".target" part. With no rule a null gets through this reader, and the
  // empty handle is refused below.
  JsonFieldReader target(build_, value_["target"], entry_, type_, field_ + ".target", false, nullptr);
  ObjectHandle h;
  // The nested reader has already recorded why.
  if (!target.read(h)) return false;
  if (!h) return fail("a handler needs a target");
  bool carries = false;
  for (const auto& c : h->components()) carries = carries || type->is(*c);
  if (!carries) return fail("the object '" + h->name() + "' has no " + type->name + " for '" + name + "'");
  // Must agree both ways: a missing argument is an error, and so is one that the handler would not
  // use.
  if (handler->takes_int != value_.contains("arg"))
    return fail(handler->takes_int ? "'" + name + "' needs an int \"arg\"" : "'" + name + "' takes no \"arg\"");
  std::int32_t arg = 0;
  if (handler->takes_int) {
    JsonFieldReader a(build_, value_["arg"], entry_, type_, field_ + ".arg", false, nullptr);
    if (!a.read(arg)) return false;
    if (!handler->accepts(arg))
      return fail("'" + name + "' takes an \"arg\" from " + std::to_string(handler->arg_min) + " to " +
                  std::to_string(handler->arg_max) + ", not " + std::to_string(arg));
  }
  // Written only after the last check, so a failed read leaves out as it was.
  out.target = h;
  out.type = type;
  out.handler = handler;
  out.arg = arg;
  return true;
}

}  // namespace

// Touches no file yet; reading starts with the first step(). The world is kept by reference and
// must outlive the build.
std::unique_ptr<SceneBuild> begin_scene_file(World& world, const std::string& path, std::string name, int build_index,
                                             SceneFileChecks checks) {
  return std::make_unique<FileBuild>(world, path, std::move(name), build_index, checks);
}

std::unique_ptr<Scene> load_scene_file(World& world, const std::string& path, std::string name, int build_index,
                                       std::string& error, SceneFileChecks checks) {
  auto build = begin_scene_file(world, path, std::move(name), build_index, checks);
  // -1 becomes the largest size_t, a budget that no scene uses up, so the second call builds and
  // binds everything.
  while (!build->step(static_cast<std::size_t>(-1))) {
  }
  error = build->error();
  return build->take();
}

}  // namespace tb
