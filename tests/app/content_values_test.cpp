// The real content with one value made absurd: a place far beyond what single precision
// holds to the centimetre, a wheel, spring or body no physics step can settle, a route
// whose ground would take minutes and gigabytes to make, a material no one knows. Each
// stops the game before anything runs, with one line naming file, object and field.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/commands.h"
#include "tests/support/command_run.h"
#include "tests/support/temp_dir.h"

namespace {
namespace content_values_test {

namespace fs = std::filesystem;
using nlohmann::json;

// The object at a '/'-separated path of names below node (an object, or a file's
// {"objects": [...]}).
json* object_at(json& node, const std::string& path) {
  // An empty path yields no names, so the loop never runs and node itself comes back. Otherwise at
  // moves down one level for each name.
  json* at = &node;
  std::istringstream names(path);
  for (std::string name; std::getline(names, name, '/');) {
    // A scene file keeps its top objects under "objects", everything below under "children". Where
    // neither key exists, operator[] adds a null "children"; looping over null does nothing, so
    // the search ends in nullptr.
    json& list = at->contains("objects") ? (*at)["objects"] : (*at)["children"];
    json* next = nullptr;
    for (json& o : list) {
      // There is no break, so among siblings of the same name the last one wins.
      if (o.is_object() && o.value("name", "") == name) next = &o;
    }
    if (next == nullptr) return nullptr;
    at = next;
  }
  return at;
}

// The object's first component of the type, added with nothing but its type if there is none, so a
// case can set a field either way. The reference points into the components array: use it before
// anything else is added there.
json& component(json& object, const std::string& type) {
  for (json& c : object["components"]) {
    if (c["type"] == type) return c;
  }
  object["components"].push_back({{"type", type}});
  return object["components"].back();
}

// A route of n waypoints, the i-th at place(i), in place of level 1's.
std::function<void(json&)> route(int n, const std::function<json(int)>& place) {
  // n and place are captured by value because the returned function runs long after route's
  // arguments are gone.
  return [n, place](json& o) {
    o["children"] = json::array();
    for (int i = 0; i < n; ++i)
      o["children"].push_back({{"name", "wp" + std::to_string(i + 1)}, {"transform", {{"position", place(i)}}}});
  };
}

// One row of the table: where to spoil the content and what the resulting line must hold.
struct Case {
  const char* name;
  const char* file;    // under scenes/
  // "" is the file's root object.
  const char* object;  // its path in the file
  // Null picks the text replacement in the test's else branch instead of an edit at object.
  std::function<void(json&)> spoil;
  // Null where the test does not pin down which object is named.
  const char* path;   // the object's path in the scene, as the line names it
  const char* field;  // as the line names it, with the component where there is one
  // A piece of the message, looked for anywhere in the line.
  const char* says;
};

// All cases share one copy of the content: each spoils a single file, runs the game in this
// process, then puts the file's old text back before the checks.
TEST(AppContentValues, AnAbsurdValueStopsTheGameNamingFileObjectAndField) {
  test::TempDir dir;
  fs::copy(TRAILBOUND_TEST_CONTENT_DIR, dir.path(), fs::copy_options::recursive);
  // Still below the largest float, about 3.4e38, so it stays finite in single precision and has to
  // be caught by its size.
  const double far = 3e38;
  const Case cases[] = {
      {"a level group far out", "levels/level1.json", "",
       [&](json& o) {
         o["transform"]["position"] = {far, 0, far};
       },
       "Levels/Level1", "field 'transform.position'", "each number must be from -100000 to 100000, not 3e+38"},
      {"a level group high up", "levels/level1.json", "",
       [](json& o) {
         o["transform"]["position"] = {0, 1e30, 0};
       },
       "Levels/Level1", "field 'transform.position'", "not 1e+30"},
      {"a waypoint put far out by its route's scale", "levels/level1.json", "Route",
       [](json& o) {
         o["transform"]["scale"] = {10, 10, 10};
         // Each number passes by itself, 30000 being under 100000; scaled by the route's 10 it
         // becomes 300000. Index 2 is wp3.
         o["children"][2]["transform"]["position"] = {30000, 0, 160};
       },
       "Levels/Level1/Route/wp3", "field 'transform.position'", "puts the object at 300000 m in the world"},
      {"scales that multiply past the limit", "levels/level1.json", "Obstacles",
       [](json& o) {
         o["transform"]["scale"] = {1000, 1000, 1000};
         // Both scales are within 10000, but 1000 * 1000 = 1e6 along x.
         o["children"][0]["transform"]["scale"] = {1000, 1, 1};
       },
       "Levels/Level1/Obstacles/rock1", "field 'transform.scale'", "scales the object by 1e+06 in the world"},
      {"a scale past the limit", "levels/level1.json", "Obstacles",
       [](json& o) {
         o["transform"]["scale"] = {1, 1e5, 1};
       },
       "Levels/Level1/Obstacles", "field 'transform.scale'", "must be from -10000 to 10000, not 100000"},
      {"5,000 waypoints", "levels/level1.json", "Route",
       route(5000,
             [](int i) {
               // Places run (0, 0), (60, 0), (0, 1), (60, 1) in x and z, all well in range, so the
               // count is what fails.
               return json::array({(i % 2) * 60, 0, i / 2});
             }),
       "Levels/Level1", "component Terrain field 'route'", "the Route 'Route' has 5000 waypoints; at most 256"},
      {"a route zigzagging 60 km at a time", "levels/level1.json", "Route",
       route(256,
             [](int i) {
               // 256 waypoints are just allowed and 60000 is a valid coordinate, but 255 legs of
               // 60 km make about 15,300 km.
               return json::array({(i % 2) * 60000, 0, i});
             }),
       "Levels/Level1", "component Terrain field 'route'", "m long; at most 100000 m"},
      {"300 more zones shaping the ground", "levels/level1.json", "",
       [](json& o) {
         // A copy, not a reference: push_back may move the children and leave a reference into
         // them dangling.
         const json water = *object_at(o, "water1");
         // 300 copies pass the limit of 256 whatever zones the level already has.
         for (int i = 0; i < 300; ++i) {
           o["children"].push_back(water);
           o["children"].back()["name"] = "water" + std::to_string(i + 2);
         }
       },
       "Levels/Level1", "component Terrain: ", "zones below the object shape the ground; at most 256"},
      {"a wheel 1e8 m across", "SampleScene.json", "Player/WheelFL",
       [](json& o) { component(o, "VehicleWheel")["radius"] = 1e8; }, "Player/WheelFL",
       "component VehicleWheel field 'radius'", "must be more than 0 and at most 10, not 1e+08"},
      {"a spring 1e9 m long", "SampleScene.json", "Player/WheelRR",
       [](json& o) { component(o, "VehicleWheel")["suspensionRestLength"] = 1e9; }, "Player/WheelRR",
       "component VehicleWheel field 'suspensionRestLength'", "must be from 0 to 10, not 1e+09"},
      {"a jeep of a nanogram", "SampleScene.json", "Player",
       [](json& o) { component(o, "PhysicsBody")["mass"] = 1e-9; }, "Player", "component PhysicsBody field 'mass'",
       "must be from 0.01 to 1e+06, not 1e-09"},
      {"a box as large as a country", "SampleScene.json", "Player",
       [](json& o) {
         component(o, "Collider")["size"] = {2, 1e6, 4};
       },
       "Player", "component Collider field 'size'", "each number must be from 0 to 10000, not 1e+06"},
      {"a collider of unobtainium", "levels/level1.json", "Obstacles/rock1",
       [](json& o) { component(o, "Collider")["material"] = "unobtainium"; }, "Levels/Level1/Obstacles/rock1",
       "component Collider field 'material'", "unknown name 'unobtainium' (one of \"\", \"ice\", \"mud\""},
      {"a slippery zone of iice", "levels/level3.json", "", nullptr, nullptr, "component Slippery field",
       "unknown name 'iice'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = (dir / "scenes/") + c.file;
    const std::string original = test::read_file(file);
    json doc = json::parse(original);
    if (c.spoil) {
      json* o = *c.object == '\0' ? &doc : object_at(doc, c.object);
      ASSERT_NE(o, nullptr) << c.object;
      c.spoil(*o);
    } else {  // the level's slippery ground, wherever it lies
      // dump() without an indent writes no spaces, so the pattern matches however the file itself
      // is laid out.
      const std::string text = doc.dump();
      const std::string from = "\"slipperyMaterial\":\"ice\"";
      ASSERT_NE(text.find(from), std::string::npos);
      doc = json::parse(std::string(text).replace(text.find(from), from.size(), "\"slipperyMaterial\":\"iice\""));
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // game reads it.
    std::ofstream(file) << doc.dump(1);
    std::ostringstream out;
    std::ostringstream err;
    // The time limit shows that the value is refused before the costly work it asks for, such as
    // making the ground.
    const auto began = std::chrono::steady_clock::now();
    const int code = app::main_command({"run", "--content", dir.path(), "--prefs", ":memory:"}, out, err);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
    // Without this the next case would run with two spoiled values. The ASSERTs above leave the
    // test before the file is written.
    std::ofstream(file) << original;
    EXPECT_EQ(code, 2);
    const std::string line = err.str();
    // The closing quote matters: without it 'Levels/Level1' would also accept
    // 'Levels/Level1/Route'.
    const std::string named = c.path != nullptr ? file + ": object '" + c.path + "'" : file + ": object '";
    // rfind from position 0 can match at the very start alone, so this means "begins with".
    EXPECT_EQ(line.rfind(named, 0), 0u) << line;
    EXPECT_NE(line.find(std::string(c.field)), std::string::npos) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace content_values_test
}  // namespace
