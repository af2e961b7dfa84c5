// Directed scenes and cameras as scene files write them, and the errors of bad ones.
#include "engine/content/scene_file.h"
#include "tests/engine/directed/stage.h"
#include "tests/support/temp_dir.h"

namespace {

using test::Cue;
using test::Stage;

// A level group holding a cutscene with its own camera; a signal hands the view back.
constexpr const char* cutscene_file = R"({"objects": [
  {"name": "GameController", "components": [{"type": "Cue", "target": "Level10/CutScene10_2"}]},
  {"name": "DriveCam", "components": [{"type": "Camera", "depth": 0}]},
  {"name": "Level10", "children": [
    {"name": "mechanic", "transform": {"position": [1, 0, 0]}},
    {"name": "CutScene10_2", "shown": false,
     "components": [{"type": "DirectedScene", "duration": 2,
       "tracks": [
         ["./Cam", [0, [0, 2, -8], [10, 0, 0]], [1, [4, 2, -8], [10, 90, 0]]],
         ["Level10/mechanic", [0, [1, 0, 0], [0, 0, 0]], [2, [1, 0, 6], [0, 0, 0]]]],
       "signals": [
         [0.5, {"target": "GameController", "handler": "Cue.Note", "arg": 5}],
         [1.5, {"target": "GameController", "handler": "Cue.Hide"}]]}],
     "children": [{"name": "Cam", "components": [{"type": "Camera", "depth": 10}]}]}]}
]})";

TEST(DirectedSceneFile, ACutsceneFromAFilePlaysMovesAndSignals) {
  Stage stage;
  test::TempDir dir;
  std::string error;
  auto scene = tb::load_scene_file(stage.world, dir.write("level.json", cutscene_file), "SampleScene", 2, error);
  ASSERT_TRUE(scene) << error;
  // Taken before the pointer is moved into the world, which keeps the scene alive from then on.
  tb::Scene& s = *scene;
  stage.world.activate(std::move(scene));
  // The cutscene starts hidden, so the path lookup has to find hidden objects too.
  tb::SceneObject* root = s.find_path("Level10/CutScene10_2");
  tb::SceneObject* cam = s.find_path("Level10/CutScene10_2/Cam");
  tb::SceneObject* mechanic = s.find_path("Level10/mechanic");
  stage.frames(9);
  // Nine frames have run, so this begins frame 10. Showing the cutscene before the frame finishes
  // makes frame 10 its time zero; its 0.5 s falls in frame 40 and its 1.5 s in frame 100.
  stage.world.begin_frame(1.0 / 60.0);  // frame 10: the story sequence shows the cutscene
  root->show();
  stage.world.finish_frame();
  stage.to_frame(40);  // 0.5 s in
  // The camera's x runs from 0 to 4 over 1 s, so halfway is 2. The mechanic's z runs from 0 to 6
  // over 2 s, so a quarter of the way is 1.5.
  EXPECT_NEAR(cam->local_position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(mechanic->local_position().z, 1.5f, 1e-4f);
  // Both cameras are shown now, and depth 10 wins over DriveCam's 0.
  EXPECT_EQ(tb::active_camera(stage.world)->object().name(), "Cam");
  stage.to_frame(120);
  const Cue* cue = s.find_named("GameController")->find<Cue>();
  // Exactly one entry: the signal fires once and not again in the later frames.
  EXPECT_EQ(cue->noted, (std::vector<Cue::Noted>{{5, 40}}));
  // The 1.5 s signal hid the cutscene at frame 100, before its end: the view is back.
  EXPECT_FALSE(root->shown());
  EXPECT_EQ(tb::active_camera(stage.world)->object().name(), "DriveCam");
  EXPECT_EQ(stage.frames_of("hide", "CutScene10_2"), (std::vector<std::uint64_t>{100}));
  // 1.5 s of 2 s along a path of 6 is 4.5. Frame 99 would have left it at 4.45, so the tracks are
  // posed for frame 100 before its signal hides the scene.
  EXPECT_NEAR(mechanic->local_position().z, 4.5f, 1e-4f);  // left where the cut stopped it
}

// At its end a scene hides its camera and shows what it leaves behind; it stays shown
// itself. Cut short by a hide, it switches nothing.
TEST(DirectedSceneFile, AtItsEndASceneSwitchesItsListsAndStaysShown) {
  // "./Cam" is looked up from the object that holds the component, "sign" from the top of the
  // scene.
  constexpr const char* file = R"({"objects": [
    {"name": "DriveCam", "components": [{"type": "Camera", "depth": 0}]},
    {"name": "sign", "shown": false},
    {"name": "Opening", "components": [{"type": "DirectedScene", "duration": 1,
       "hideAtEnd": ["./Cam"], "showAtEnd": ["sign"]}],
     "children": [{"name": "Cam", "components": [{"type": "Camera", "depth": 10}]}]}]})";
  for (const bool cut_short : {false, true}) {
    SCOPED_TRACE(cut_short);
    Stage stage;
    test::TempDir dir;
    std::string error;
    auto scene = tb::load_scene_file(stage.world, dir.write("opening.json", file), "Opening", 0, error);
    ASSERT_TRUE(scene) << error;
    tb::Scene& s = *scene;
    stage.world.activate(std::move(scene));
    // The scene is live from the load, so its 1 s end falls in frame 60. Frame 59 is the last in
    // which a hide can still cut it short.
    stage.to_frame(59);
    EXPECT_EQ(tb::active_camera(stage.world)->object().name(), "Cam");
    if (cut_short) s.find_path("Opening")->hide();
    stage.to_frame(61);
    EXPECT_EQ(s.find_path("Opening")->shown(), !cut_short);
    // shown() is the object's own switch: after the cut Cam still reads as shown although its
    // parent is hidden.
    EXPECT_EQ(s.find_path("Opening/Cam")->shown(), cut_short);
    EXPECT_EQ(s.find_path("sign")->shown(), !cut_short);
    // The view goes back either way, by Cam's own hide at the end or by its hidden parent after
    // the cut.
    EXPECT_EQ(tb::active_camera(stage.world)->object().name(), "DriveCam");
    if (!cut_short) {
      EXPECT_EQ(stage.frames_of("hide", "Cam"), (std::vector<std::uint64_t>{60}));
    }
  }
}

TEST(DirectedSceneFile, ABadCutsceneIsAnErrorNamingTheField) {
  struct Case {
    const char* name;
    // Spliced into the component's JSON right after its type, so it carries no comma at either
    // end.
    const char* component;  // the DirectedScene's fields
    const char* error;      // expected at the end of the error line
  };
  const Case cases[] = {
      {"keyframes out of order", R"("tracks": [["./Cam", [1, [0,0,0], [0,0,0]], [0.5, [0,0,0], [0,0,0]]]])",
       "field 'tracks[0]': keyframe times may not decrease"},
      {"a track without keyframes", R"("tracks": [["./Cam"]])",
       "field 'tracks[0]': a track is [path, keyframe, ...] with at least one keyframe"},
      {"a track to no object", R"("tracks": [["./Nope", [0, [0,0,0], [0,0,0]]]])",
       "field 'tracks[0][0]': no object at path './Nope'"},
      {"a keyframe without rotation", R"("tracks": [["./Cam", [0, [0,0,0]]]])",
       "field 'tracks[0][1]': a keyframe is [time, [x, y, z], [rx, ry, rz]]"},
      {"a negative keyframe time", R"("tracks": [["./Cam", [-1, [0,0,0], [0,0,0]]]])",
       "field 'tracks[0][1]': a keyframe's time may not be negative"},
      {"signals out of order",
       R"("signals": [[2, {"target": "Director", "handler": "Cue.Hide"}], [1, {"target": "Director", "handler": "Cue.Hide"}]])",
       "field 'signals': signal times may not decrease"},
      {"an unknown handler", R"("signals": [[1, {"target": "Director", "handler": "Cue.Vanish"}]])",
       "field 'signals[0][1]': unknown handler 'Cue.Vanish'"},
      {"a signal without a time", R"("signals": [[{"target": "Director", "handler": "Cue.Hide"}]])",
       "field 'signals[0]': a signal is [time, {\"target\": path, \"handler\": \"Class.Handler\"}]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage;
    test::TempDir dir;
    // The Director with its Cue and the child Cam are there so that the paths in the cases
    // resolve, leaving the field under test as the only mistake.
    const std::string text = std::string(R"({"objects": [{"name": "Director", "components": [{"type": "Cue"}]},
      {"name": "Cut", "components": [{"type": "DirectedScene", )") +
                             c.component + R"(}], "children": [{"name": "Cam"}]}]})";
    std::string error;
    // A failed load returns an empty pointer and puts its message in the error string.
    EXPECT_FALSE(tb::load_scene_file(stage.world, dir.write("bad.json", text), "Bad", -1, error));
    const std::string tail = c.error;
    // The size is compared first because the subtraction is unsigned: with a message shorter than
    // the tail it would wrap round, and compare would throw instead of failing the check.
    EXPECT_TRUE(error.size() >= tail.size() && error.compare(error.size() - tail.size(), tail.size(), tail) == 0)
        << error;
    // The tail names only the field; this checks that the message also says which object and
    // component hold it.
    EXPECT_NE(error.find("object 'Cut' component DirectedScene"), std::string::npos) << error;
  }
}

}  // namespace
