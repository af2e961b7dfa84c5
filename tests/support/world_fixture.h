#pragma once
// Test helpers: a world with a recording journal, frame stepping and a probe script
// that logs every moment it gets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/register.h"
#include "engine/services/device.h"
#include "engine/services/register.h"

namespace test {

/// Keeps every journal line, parsed.
class RecordingSink final : public tb::JournalSink {
 public:
  void write(std::string_view line) override { lines.push_back(nlohmann::json::parse(line)); }
  /// Events of one kind, optionally only those about one object.
  std::vector<nlohmann::json> of(std::string_view ev, std::string_view obj = {}) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines) {
      if (l["ev"] == ev && (obj.empty() || (l.contains("obj") && l["obj"] == obj))) out.push_back(l);
    }
    return out;
  }
  std::vector<nlohmann::json> lines;
};

/// A shared log the probe scripts write to: "name:moment".
inline std::vector<std::string>& moments() {
  static std::vector<std::string> log;
  return log;
}

/// Logs its moments as "<object>:create", ":start", ":frame", ":step".
class Probe : public tb::Script {
 public:
  TB_COMPONENT(Probe)
  static void describe(tb::Describe<Probe>&) {}
  void on_create() override { log("create"); }
  void on_start() override { log("start"); }
  void on_frame() override { log("frame"); }
  void on_physics_step() override { log("step"); }
  void log(const char* what) { moments().push_back(object().name() + ":" + what); }
};

/// A world with a recording journal and the helpers that step and read it; usable on
/// its own (one per case of a table) or as a test fixture (WorldFixture).
struct TestWorld {
  /// whole_engine: every engine system installed too, not just the components.
  /// device_memory_mb: when not negative, the device reports this much memory (MB).
  explicit TestWorld(bool whole_engine = false, std::int32_t device_memory_mb = -1) {
    world.journal().attach(&journal);
    if (device_memory_mb >= 0) world.add_service(std::make_unique<tb::Device>(device_memory_mb));
    if (whole_engine) {
      tb::install_engine(world);
    } else {
      // The components, and the stored preferences every installed world has.
      tb::register_engine_components(world.registry());
      tb::install_services(world);
    }
    moments().clear();
  }
  ~TestWorld() { world.journal().attach(nullptr); }
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  /// Runs n frames of dt seconds.
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) world.run_frame(dt);
  }
  /// The object at path in the active scene; fails the test if there is none.
  tb::SceneObject& at(std::string_view path) {
    tb::SceneObject* o = world.scene()->find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  /// The component T on the object at path.
  template <class T>
  T& get(std::string_view path) {
    T* c = at(path).find<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  /// One frame in which f runs where a tap does: after the frame's time step,
  /// before any script or system of the frame.
  template <class F>
  void tap(F&& f, double dt = 1.0 / 60.0) {
    world.begin_frame(dt);
    f();
    world.finish_frame();
  }
  /// Activates a scene built by f(Scene&).
  template <class F>
  tb::Scene& scene(F&& build, std::string name = "Test") {
    auto s = world.make_scene(std::move(name));
    build(*s);
    s->finish_binding();
    tb::Scene& ref = *s;
    world.activate(std::move(s));
    return ref;
  }

  RecordingSink journal;
  tb::World world;
};

struct WorldFixture : ::testing::Test, TestWorld {
  explicit WorldFixture(bool whole_engine = false) : TestWorld(whole_engine) {}
};

}  // namespace test
