#pragma once
// A world with cameras and directed scenes installed, and a script whose handlers
// signals can call: tables of cases make one stage each.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/directed/directed_scene.h"
#include "engine/directed/register.h"
#include "engine/render/camera.h"
#include "engine/render/register.h"
#include "tests/support/world_fixture.h"

namespace test {

/// Signal target. Note(n) records n with the frame it ran in; Show, Hide and Restart
/// act on the object in "target".
class Cue : public tb::Script {
 public:
  TB_COMPONENT(Cue)
  static void describe(tb::Describe<Cue>& d) {
    d.field("target", &Cue::target);
    d.handler("Note", &Cue::Note);
    d.handler("Show", &Cue::Show);
    d.handler("Hide", &Cue::Hide);
    d.handler("Restart", &Cue::Restart);
  }
  struct Noted {
    std::int32_t what;
    std::uint64_t frame;
    bool operator==(const Noted& o) const { return what == o.what && frame == o.frame; }
  };
  void Note(std::int32_t n) { noted.push_back({n, world().time().frame}); }
  void Show() { target->show(); }
  void Hide() { target->hide(); }
  void Restart() {
    target->hide();
    target->show();
  }
  tb::ObjectHandle target;
  std::vector<Noted> noted;
};

inline void PrintTo(const Cue::Noted& n, std::ostream* os) { *os << "{" << n.what << " @" << n.frame << "}"; }

struct Stage : TestWorld {
  Stage() {
    // The engine's own list may already hold them.
    if (world.registry().find(tb::Camera::kind) == nullptr) tb::register_render(world.registry());
    if (world.registry().find(tb::DirectedScene::kind) == nullptr) tb::register_directed(world.registry());
    world.registry().add<Cue>();
    tb::install_render(world);
    tb::install_directed(world);
  }
  /// Runs frames until the world's frame number is `frame`.
  void to_frame(std::uint64_t frame, double dt = 1.0 / 60.0) {
    while (world.time().frame < frame) world.run_frame(dt);
  }
  /// A bound handler call, as a scene file would make it.
  tb::HandlerCall call(tb::SceneObject& target, std::string_view qualified, std::int32_t arg = 0) {
    auto [type, handler] = world.registry().find_handler(qualified);
    EXPECT_NE(handler, nullptr) << qualified;
    return tb::HandlerCall{target.handle(), type, handler, arg};
  }
  /// Frames of the journal's events of a kind (optionally about one object).
  std::vector<std::uint64_t> frames_of(std::string_view ev, std::string_view obj = {}) const {
    std::vector<std::uint64_t> out;
    for (const auto& l : journal.of(ev, obj)) out.push_back(l["frame"].get<std::uint64_t>());
    return out;
  }
};

}  // namespace test
