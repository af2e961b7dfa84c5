// The real content with one reference spoiled: a null or a field left out where a
// script needs an object, or an object without the component the field needs, stops
// the game before anything runs, with one line naming file, object and field.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/commands.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The first component of the type in the tree that has the field; nullptr if none.
json* find_component(json& node, const std::string& type, const std::string& field) {
  if (node.is_object()) {
    if (node.contains("type") && node["type"] == type && node.contains(field)) return &node;
    for (auto& [key, value] : node.items()) {
      if (json* found = find_component(value, type, field)) return found;
    }
  } else if (node.is_array()) {
    for (json& value : node) {
      if (json* found = find_component(value, type, field)) return found;
    }
  }
  return nullptr;
}

struct SpoiledContent {
  // Copies the content and sets the field (or its entry) of the first such
  // component to value, or leaves the field out if erase; file is the scene file it
  // sits in.
  SpoiledContent(const std::string& type, const std::string& field, int entry, const json& value, bool erase = false) {
    fs::copy(TRAILBOUND_TEST_CONTENT_DIR, dir.path(), fs::copy_options::recursive);
    for (const auto& f : fs::recursive_directory_iterator(dir / "scenes")) {
      if (f.path().extension() != ".json") continue;
      std::ifstream in(f.path());
      json doc = json::parse(in);
      json* c = find_component(doc, type, field);
      if (c == nullptr) continue;
      original = entry < 0 ? (*c)[field] : (*c)[field][static_cast<std::size_t>(entry)];
      if (erase) {
        c->erase(field);
      } else {
        (entry < 0 ? (*c)[field] : (*c)[field][static_cast<std::size_t>(entry)]) = value;
      }
      std::ofstream(f.path()) << doc.dump(1);
      file = f.path().string();
      return;
    }
  }
  test::TempDir dir;
  std::string file;
  json original;
};

struct Case {
  const char* type;
  const char* field;
  int entry;          // -1: the field itself
  const char* other;  // nullptr: null; "": the field left out; else the field whose object to name instead
  const char* error;  // after "<file>: object '<path>' component <type> field '<field>': "
};

TEST(AppContentReferences, AnEmptyOrWrongKindOfReferenceStopsTheGameNamingFileObjectAndField) {
  const Case cases[] = {
      {"Loading", "slider", -1, nullptr, "null, but Loading needs an object here"},
      {"MainMenu", "menuPenal", -1, nullptr, "null, but MainMenu needs an object here"},
      {"GamePlay", "Player", -1, nullptr, "null, but GamePlay needs an object here"},
      {"Level1Cutscene", "jeep1Tyres", 0, nullptr, "null, but Level1Cutscene needs an object here"},
      {"cuttingtree", "man", -1, nullptr, "null, but cuttingtree needs an object here"},
      {"GamePlay", "Player", -1, "winPanel", "the object 'winPanel' has no VehicleController"},
      {"GamePlay", "ambulence1", -1, "winPanel", "the object 'winPanel' has no VehicleController"},
      {"Level4", "tyres", 0, "mudEffect", nullptr},  // checked below: no RotateTransform
      {"Loading", "slider", -1, "", "left out, but Loading needs an object here"},
      {"GamePlay", "Levels", -1, "", "left out, but GamePlay needs an object here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field);
    json value = nullptr;
    const bool erase = c.other != nullptr && *c.other == '\0';
    if (c.other != nullptr && !erase) {
      SpoiledContent probe(c.type, c.other, -1, nullptr);
      ASSERT_FALSE(probe.file.empty());
      value = probe.original;
    }
    SpoiledContent content(c.type, c.field, c.entry, value, erase);
    ASSERT_FALSE(content.file.empty()) << "no such field in the content";
    std::ostringstream out;
    std::ostringstream err;
    const int code = app::main_command({"run", "--content", content.dir.path(), "--prefs", ":memory:"}, out, err);
    EXPECT_EQ(code, 2);
    const std::string field = c.entry < 0 ? c.field : std::string(c.field) + "[" + std::to_string(c.entry) + "]";
    const std::string line = err.str();
    EXPECT_EQ(line.rfind(content.file + ": object '", 0), 0u) << line;
    const std::string tail = "component " + std::string(c.type) + " field '" + field + "': ";
    EXPECT_NE(line.find(tail + (c.error != nullptr ? c.error : "the object ")), std::string::npos) << line;
    if (c.error == nullptr) {
      EXPECT_NE(line.find("has no RotateTransform"), std::string::npos) << line;
    }
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
