// Cameras: which live camera is active, and the journal of cuts between them.
#include "engine/render/camera.h"

#include <string>
#include <utility>

#include "tests/engine/directed/stage.h"

namespace {

using test::Stage;

TEST(RenderCamera, TheActiveCameraIsTheLiveOneOfHighestDepthLaterWinningTies) {
  struct Cam {
    const char* name;
    float depth;
    bool shown;
    // The camera's own shown flag can still be true here; being under a hidden parent is what
    // keeps it from being live.
    bool in_hidden_group;
  };
  struct Case {
    const char* name;
    std::vector<Cam> cams;  // in authoring order
    const char* active;     // "" for none
  };
  const Case cases[] = {
      {"highest depth, wherever authored", {{"A", 0, true, false}, {"B", 5, true, false}, {"C", 1, true, false}}, "B"},
      {"a tie goes to the later", {{"A", 2, true, false}, {"B", 2, true, false}}, "B"},
      {"hidden cameras do not count", {{"A", 2, true, false}, {"B", 9, false, false}}, "A"},
      {"nor do cameras in a hidden group", {{"A", 5, true, true}, {"B", 0, true, false}}, "B"},
      {"negative depths", {{"A", -1, true, false}, {"B", -3, true, false}}, "A"},
      {"none live", {{"A", 0, false, false}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new stage for each case, so no camera from an earlier one can win.
    Stage stage;
    stage.scene([&](tb::Scene& s) {
      tb::SceneObject& group = s.add_object("Group", nullptr, false);
      // Adding in list order is what makes the later entry of a tie the later camera.
      for (const Cam& cam : c.cams) {
        tb::SceneObject& o = s.add_object(cam.name, cam.in_hidden_group ? &group : nullptr, cam.shown);
        o.add<tb::Camera>().set_depth(cam.depth);
      }
    });
    const tb::Camera* active = tb::active_camera(stage.world);
    // No active camera is a null pointer, turned into an empty name to match the "none live" case.
    EXPECT_EQ(active != nullptr ? active->object().name() : std::string(), c.active);
  }
}

TEST(RenderCamera, EachCutIsJournaledInTheFrameItHappens) {
  Stage stage;
  tb::SceneObject* drive = nullptr;
  tb::SceneObject* cam2 = nullptr;
  tb::SceneObject* cut = nullptr;
  stage.scene([&](tb::Scene& s) {
    drive = &s.add_object("DriveCam");
    drive->add<tb::Camera>();
    cam2 = &s.add_object("cam2", nullptr, false);
    cam2->add<tb::Camera>().set_depth(1);
    cut = &s.add_object("CutScene10_2", nullptr, false);
    cut->add<tb::DirectedScene>().set_duration(1.0);
    // Shown itself, but live only while its parent is. Its depth of 10 beats cam2's 1, so showing
    // and hiding the parent cuts to it and back without touching cam2.
    s.add_object("CutCam", cut).add<tb::Camera>().set_depth(10);
  });
  // Runs up to the frame before, then opens the wanted frame by hand so that act falls between its
  // begin and its finish. For 10 it stops at 9, and the change is journaled as frame 10.
  auto between_frames = [&](std::uint64_t frame, auto&& act) {
    stage.to_frame(frame - 1);
    stage.world.begin_frame(1.0 / 60.0);
    act();
    stage.world.finish_frame();
  };
  between_frames(10, [&] {  // a closing block's "camera to cam2"
    drive->hide();
    cam2->show();
  });
  between_frames(20, [&] { cut->show(); });
  between_frames(30, [&] { cut->hide(); });
  between_frames(40, [&] {  // off and on again within a frame: no cut
    cam2->hide();
    cam2->show();
  });
  // Ending on frame 50 puts the first frame of the next scene at 51 and that of the scene without
  // cameras at 52.
  stage.to_frame(50);
  // A new scene's camera is a new camera, even with the same name and place.
  stage.scene([](tb::Scene& s) { s.add_object("DriveCam").add<tb::Camera>(); }, "Again");
  stage.frames(1);
  stage.scene([](tb::Scene& s) { s.add_object("Nothing"); }, "Dark");
  stage.frames(1);

  std::vector<std::pair<std::uint64_t, std::string>> cuts;
  // An entry without "obj" is a cut to no camera, written here as "-".
  for (const auto& e : stage.journal.of("camera"))
    cuts.emplace_back(e["frame"].get<std::uint64_t>(), e.contains("obj") ? e["obj"].get<std::string>() : "-");
  // The list is compared whole, so an extra entry fails as well: nothing may appear at 40, where
  // cam2 is active again before the frame finishes. The second DriveCam needs its own entry at 51.
  const std::vector<std::pair<std::uint64_t, std::string>> expected = {
      {1, "DriveCam"}, {10, "cam2"}, {20, "CutCam"}, {30, "cam2"}, {51, "DriveCam"}, {52, "-"}};
  EXPECT_EQ(cuts, expected);
  EXPECT_EQ(tb::active_camera(stage.world), nullptr);
}

}  // namespace
