// Scene files: what a good file binds, and the one line a bad file gives.
#include "engine/content/scene_file.h"

#include <filesystem>

#include "engine/content/json_file.h"
#include "engine/ui/button.h"
#include "tests/support/allocations.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace {

// A once-per-scene script with a field of every kind.
class Controller : public tb::Script {
 public:
  TB_COMPONENT(Controller)
  static void describe(tb::Describe<Controller>& d) {
    // This also makes references strict: an object named by a field must have a name that no other
    // object in the scene shares, as the "two objects of one name" case shows.
    d.once_per_scene();
    d.field("isTesting", &Controller::isTesting);
    d.field("levelNumber", &Controller::levelNumber);
    d.field("speed", &Controller::speed);
    d.field("label", &Controller::label);
    d.field("offset", &Controller::offset);
    d.field("anchor", &Controller::anchor);
    d.field("tint", &Controller::tint);
    // Optional means that an explicit null is accepted and leaves the handle empty.
    d.field("winPanel", &Controller::winPanel).optional();
    d.field("Levels", &Controller::Levels);
    d.field("levelsInfo", &Controller::levelsInfo);
    d.field("nextButton", &Controller::nextButton).optional();
    d.handler("Go", &Controller::Go);
    // Because Pick takes an integer, a button that calls it must give an "arg"; Go takes none.
    d.handler("Pick", &Controller::Pick);
  }
  void Go() { ++gone; }
  void Pick(std::int32_t i) { picked = i; }

  bool isTesting = false;
  std::int32_t levelNumber = 0;
  float speed = 0.0f;
  std::string label;
  tb::Vec3 offset{0.0f};
  tb::Vec2 anchor{0.0f};
  tb::Vec4 tint{0.0f};
  tb::ObjectHandle winPanel;
  std::vector<tb::ObjectHandle> Levels;
  std::vector<std::string> levelsInfo;
  tb::Ref<tb::Button> nextButton;
  int gone = 0;
  // Starts at a value no button here passes, so a call that never came can't look like a good one.
  std::int32_t picked = -1;
};

// A script that may repeat: its references need no unique names. The marker must be
// there and carry a button; the stops may be null.
class Gate : public tb::Script {
 public:
  TB_COMPONENT(Gate)
  static void describe(tb::Describe<Gate>& d) {
    d.field("marker", &Gate::marker);
    // The requirement holds for each entry of the list, and an error names the entry by its index,
    // as in 'lights[0]'.
    d.field("lights", &Gate::lights).needs<tb::Button>();
    // On a list, optional applies to the entries: null may stand among the objects.
    d.field("stops", &Gate::stops).optional();
    // The reference's own type demands a Button, so no needs is written. Without optional, an
    // explicit null is an error.
    d.field("bell", &Gate::bell);
  }
  tb::ObjectHandle marker;
  std::vector<tb::ObjectHandle> lights;
  std::vector<tb::ObjectHandle> stops;
  tb::Ref<tb::Button> bell;
};

// Loads scenes from a temporary folder that plays the part of the scene's folder, the one includes
// may not leave. Both scripts are registered before a test runs, or every file using them would
// fail as an unknown component. load gives null and fills the error when a file is bad.
struct ContentSceneFile : test::WorldFixture {
  ContentSceneFile() {
    world.registry().add<Controller>();
    world.registry().add<Gate>();
  }
  std::unique_ptr<tb::Scene> load(const std::string& file, std::string& error) {
    return tb::load_scene_file(world, dir / file, "Test", 2, error);
  }
  test::TempDir dir;
};

// Game stands first and names objects that come later in the file or from the included files, so
// references can only be bound once the whole tree has been read.
constexpr const char* good_scene = R"({"objects": [
  {"name": "Game", "components": [{"type": "Controller",
    "isTesting": true, "levelNumber": 3, "speed": 2.5, "label": "go", "offset": [1, 2, 3], "anchor": [0, -440], "tint": "#B51212",
    "winPanel": "Canvas/winPanel", "Levels": ["Levels/Level1", "Levels/Level2"],
    "levelsInfo": ["first", "second"], "nextButton": "Canvas/winPanel/next"}]},
  {"name": "Canvas", "children": [
    {"name": "winPanel", "shown": false, "children": [
      {"name": "next", "components": [{"type": "Button", "onTap": [
        {"target": "Game", "handler": "Controller.Go"},
        {"target": "Game", "handler": "Controller.Pick", "arg": 7}], "hideOnTap": ["Canvas/winPanel"]}]}]}]},
  {"name": "Levels", "children": [{"include": "levels/one.json"}, {"include": "levels/two.json"}]}
]})";

TEST_F(ContentSceneFile, BindsEveryKindOfFieldAcrossIncludedFiles) {
  dir.write("main.json", good_scene);
  dir.write("levels/one.json", R"({"name": "Level1", "shown": false, "tag": "group",
    "transform": {"position": [0, 0, 5], "rotation": [0, 90, 0]},
    "children": [{"name": "gate", "components": [{"type": "Gate", "marker": "../marker"}]}, {"name": "marker"}]})");
  dir.write("levels/two.json", R"({"name": "Level2", "shown": false, "children": [
    {"name": "gate", "components": [{"type": "Gate", "marker": "./mark"}], "children": [{"name": "mark"}]}]})");
  std::string error;
  auto s = load("main.json", error);
  ASSERT_TRUE(s) << error;
  // The raw pointer stays usable after the scene is handed to the world below: ownership moves,
  // the component doesn't.
  auto* c = s->find_named("Game")->find<Controller>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->isTesting);
  EXPECT_EQ(c->levelNumber, 3);
  EXPECT_FLOAT_EQ(c->speed, 2.5f);
  EXPECT_EQ(c->label, "go");
  EXPECT_EQ(c->offset, tb::Vec3(1, 2, 3));
  EXPECT_EQ(c->anchor, tb::Vec2(0, -440));
  // The colour's hex pairs divided by 255: B5 is 181 and 12 is 18. With six digits the alpha is 1.
  EXPECT_NEAR(c->tint.r, 181.0f / 255, 1e-6f);
  EXPECT_NEAR(c->tint.g, 18.0f / 255, 1e-6f);
  EXPECT_FLOAT_EQ(c->tint.a, 1.0f);
  EXPECT_EQ(c->winPanel->path(), "Canvas/winPanel");
  // Stops the test before the indexing below could run past a short list.
  ASSERT_EQ(c->Levels.size(), 2u);
  EXPECT_EQ(c->Levels[1]->name(), "Level2");
  EXPECT_EQ(c->levelsInfo, (std::vector<std::string>{"first", "second"}));
  ASSERT_TRUE(c->nextButton);

  tb::SceneObject* level1 = s->find_path("Levels/Level1");
  EXPECT_EQ(level1->tag(), "group");
  EXPECT_FALSE(level1->shown());
  // A turn of 90 degrees about y carries the z axis onto x.
  EXPECT_NEAR(level1->transform_direction({0, 0, 1}).x, 1.0f, 1e-5f);
  // Relative paths start at the object that holds the script: "../marker" is a sibling of the
  // gate, "./mark" in the other level is its child.
  EXPECT_EQ(s->find_path("Levels/Level1/gate")->find<Gate>()->marker->path(), "Levels/Level1/marker");
  EXPECT_EQ(s->find_path("Levels/Level2/gate")->find<Gate>()->marker->path(), "Levels/Level2/gate/mark");

  // Buttons call their handlers in order once the panel is live.
  world.activate(std::move(s));
  // The panel is hidden in the file, so this tap must be refused before any handler runs.
  EXPECT_EQ(c->nextButton->tap(), tb::TapResult::not_live);
  c->winPanel->show();
  EXPECT_EQ(c->nextButton->tap(), tb::TapResult::tapped);
  // Exactly one after two taps, so the refused tap called nothing.
  EXPECT_EQ(c->gone, 1);
  EXPECT_EQ(c->picked, 7);
  EXPECT_FALSE(c->winPanel->shown());  // the panel closes itself after its handlers ran
  ASSERT_EQ(journal.of("call").size(), 2u);
  // The journal keeps the order of the button's list, where Go comes before Pick.
  EXPECT_EQ(journal.of("call")[1]["handler"], "Controller.Pick");
  EXPECT_EQ(journal.of("call")[1]["arg"], 7);
}

// Objects nested n deep, each the only child of the one before.
std::string nested(int n) {
  // Makes n + 1 levels, the n objects and the leaf inside them: nested(63) has 64 levels and
  // nested(64) has 65.
  std::string text;
  for (int i = 0; i < n; ++i) text += R"({"name": "n", "children": [)";
  text += R"({"name": "leaf"})";
  for (int i = 0; i < n; ++i) text += "]}";
  return text;
}

// Each text has a single fault, and the error must lead from the file to the object and on to the
// field or list entry. Fields that a case leaves out keep their defaults and raise no error of
// their own, so a case writes only what it needs.
TEST_F(ContentSceneFile, ABadFileIsOneLineNamingFileObjectAndField) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;  // expected after "<dir>/bad.json"
  };
  // Makes "sub" a real folder, so the include cases that pass through it fail for the path they
  // spell and not because the folder is missing.
  dir.write("sub/part.json", R"({"name": "part"})");
  // For malformed text the position is line and column: 2:15 is the character after "tru", where
  // it can no longer become "true", and 2:49 is where 1e400 begins. The values 1e39 and 3.5e38 fit
  // a double but exceed the largest float, about 3.4028e38, so the field refuses them, not the
  // parser. Some expected texts stop early, because what follows is a path or the library's
  // wording.
  const Case cases[] = {
      {"reference to no object",
       R"({"name": "Game", "components": [{"type": "Controller", "winPanel": "Canvas/nope"}]})",
       ": object 'Game' component Controller field 'winPanel': no object at path 'Canvas/nope'"},
      {"unknown component", R"({"name": "a", "children": [{"name": "b", "components": [{"type": "Nope"}]}]})",
       ": object 'a/b' field 'components': unknown component 'Nope'"},
      {"unknown field", R"({"name": "Game", "components": [{"type": "Controller", "levelNumbr": 1}]})",
       ": object 'Game' component Controller field 'levelNumbr': unknown field"},
      {"wrong type", R"({"name": "Game", "components": [{"type": "Controller", "levelNumber": "3"}]})",
       ": object 'Game' component Controller field 'levelNumber': expected an integer"},
      {"wrong element type", R"({"name": "Game", "components": [{"type": "Controller", "levelsInfo": ["a", 2]}]})",
       ": object 'Game' component Controller field 'levelsInfo[1]': expected a string"},
      {"integer too large", R"({"name": "Game", "components": [{"type": "Controller", "levelNumber": 3000000000}]})",
       ": object 'Game' component Controller field 'levelNumber': integer out of range"},
      {"component missing on the object",
       R"({"name": "Game", "components": [{"type": "Controller", "nextButton": "Game"}]})",
       ": object 'Game' component Controller field 'nextButton': the object 'Game' has no Button"},
      {"two objects of one name",
       R"({"objects": [{"name": "Game", "components": [{"type": "Controller", "winPanel": "A/winPanel"}]},
          {"name": "A", "children": [{"name": "winPanel"}]}, {"name": "B", "children": [{"name": "winPanel"}]}]})",
       ": object 'Game' component Controller field 'winPanel': names 'A/winPanel', but 2 objects are called "
       "'winPanel'"},
      {"unknown handler",
       R"({"name": "b", "components": [{"type": "Button", "onTap": [{"target": "b", "handler": "Controller.Stop"}]}]})",
       ": object 'b' component Button field 'onTap[0]': unknown handler 'Controller.Stop'"},
      {"handler target without the script",
       R"({"name": "b", "components": [{"type": "Button", "onTap": [{"target": "b", "handler": "Controller.Go"}]}]})",
       ": object 'b' component Button field 'onTap[0]': the object 'b' has no Controller for 'Controller.Go'"},
      {"int handler without its argument", R"({"objects": [{"name": "Game", "components": [{"type": "Controller"}]},
          {"name": "b", "components": [{"type": "Button", "onTap": [{"target": "Game", "handler": "Controller.Pick"}]}]}]})",
       ": object 'b' component Button field 'onTap[0]': 'Controller.Pick' needs an int \"arg\""},
      {"bad colour", R"({"name": "Game", "components": [{"type": "Controller", "tint": "#B5121"}]})",
       ": object 'Game' component Controller field 'tint': expected [x, y, z, w] or a colour \"#RRGGBB\""},
      {"bad shown flag", R"({"name": "a", "shown": "yes"})", ": object 'a' field 'shown': expected true or false"},
      {"unknown object key", R"({"name": "a", "colour": 1})", ": object 'a': unknown key 'colour'"},
      {"object without a name", R"({"name": "a", "children": [{"tag": "x"}]})",
       ": an object without a name (under 'a/')"},
      {"missing include", R"({"name": "a", "children": [{"include": "gone.json"}]})", ": cannot read scene file '"},
      {"malformed JSON", "{\"name\": \"a\",\n  \"shown\": tru }",
       ":2:15: malformed JSON: syntax error while parsing value - invalid literal"},
      // The library reports this one as out of range, not as a syntax error.
      {"number too large for a double",
       "{\"name\": \"Game\",\n \"components\": [{\"type\": \"Controller\", \"speed\": 1e400}]}",
       ":2:49: malformed JSON: number overflow parsing '1e400'"},
      {"number too large for a float", R"({"name": "Game", "components": [{"type": "Controller", "speed": 1e39}]})",
       ": object 'Game' component Controller field 'speed': number out of range"},
      {"position too large for a float", R"({"name": "a", "transform": {"position": [0, -1e39, 0]}})",
       ": object 'a' field 'transform.position': expected [x, y, z]"},
      {"vector element too large for a float",
       R"({"name": "Game", "components": [{"type": "Controller", "offset": [0, 0, 3.5e38]}]})",
       ": object 'Game' component Controller field 'offset': expected [x, y, z]"},
      // Read as a signed number it would wrap to -1.
      {"integer beyond 64 bits",
       R"({"name": "Game", "components": [{"type": "Controller", "levelNumber": 18446744073709551615}]})",
       ": object 'Game' component Controller field 'levelNumber': integer out of range"},
      {"control codes in a key", "{\"name\": \"a\", \"col\\nour\\u001b\": 1}",
       ": object 'a': unknown key 'col\\nour\\x1b'"},
      {"include above the scene's folder", R"({"name": "a", "children": [{"include": "sub/../../x.json"}]})",
       ": include 'sub/../../x.json' leads outside the scene's folder"},
      {"include by absolute path", R"({"name": "a", "children": [{"include": "/etc/hostname"}]})",
       ": include '/etc/hostname' is not a relative path to a file"},
      {"include of the folder itself", R"({"name": "a", "children": [{"include": "sub/.."}]})",
       ": include 'sub/..' leads outside the scene's folder"},
      {"include of a folder", R"({"name": "a", "children": [{"include": "sub"}]})", ": cannot read scene file '"},
      // Spelled another way each time, it would be read again and again.
      {"include of itself by another name", R"({"name": "a", "children": [{"include": "./sub/../bad.json"}]})",
       ": includes '"},
      {"objects nested too deep", nested(64), ": objects nest deeper than 64 levels"},
      // A script trusts its references: null only where it is declared optional, and
      // an object only with the components the field needs.
      {"null reference", R"({"name": "g", "components": [{"type": "Gate", "marker": null}]})",
       ": object 'g' component Gate field 'marker': null, but Gate needs an object here"},
      {"null list entry", R"({"name": "g", "components": [{"type": "Gate", "lights": ["g", null]}]})",
       ": object 'g' component Gate field 'lights[0]': the object 'g' has no Button"},
      {"null entry after a good one",
       R"({"name": "g", "components": [{"type": "Button"}, {"type": "Gate", "lights": ["g", null]}]})",
       ": object 'g' component Gate field 'lights[1]': null, but Gate needs an object here"},
      {"null component reference", R"({"name": "g", "components": [{"type": "Gate", "bell": null}]})",
       ": object 'g' component Gate field 'bell': null, but Gate needs an object here"},
      {"object of the wrong kind", R"({"name": "g", "components": [{"type": "Gate", "bell": "g"}]})",
       ": object 'g' component Gate field 'bell': the object 'g' has no Button"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same file, so the returned path is the start expected of each
    // error.
    const std::string path = dir.write("bad.json", c.text);
    std::string error;
    EXPECT_FALSE(load("bad.json", error));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind(path + c.error, 0), 0u) << error;
    // Text quoted from the file must not break the line; the key with control codes is there to
    // try it, its line break written out as an escape.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST_F(ContentSceneFile, IncludesMayClimbBackWithinTheScenesFolderAndNestDeeply) {
  // An include is resolved from the folder of the file that holds it: "../shared" seen from levels
  // is the shared folder beside it, still inside the scene's folder.
  dir.write("levels/one.json", R"({"name": "one", "children": [{"include": "../shared/gate.json"}]})");
  dir.write("shared/gate.json", R"({"name": "gate"})");
  // The deepest nesting allowed: 63 objects and the leaf make 64 levels, one fewer than the case
  // that is refused above.
  dir.write("deep.json", nested(63));
  dir.write("ok.json", R"({"objects": [{"include": "levels/one.json"}, {"include": "./deep.json"}]})");
  std::string error;
  auto s = load("ok.json", error);
  ASSERT_TRUE(s) << error;
  EXPECT_NE(s->find_path("one/gate"), nullptr);
  EXPECT_NE(s->find_named("leaf"), nullptr);
}

// The folder check goes by where a path really leads: a link inside the folder may point
// anywhere, and a file read through it could be quoted back in the error.
TEST_F(ContentSceneFile, AnIncludeThroughALinkIsJudgedByWhereTheLinkLeads) {
  // A second temporary folder, which is not below the scene's.
  test::TempDir outside;
  const std::string secret = outside.write("secret.json", R"({"name": "secret"})");
  dir.write("parts/inside.json", R"({"name": "inside"})");
  // Two links lead out, one to a file and one to a folder, and two stay inside. The pairs show
  // that a link isn't refused for being a link, and that one in the middle of a path is followed
  // too.
  std::filesystem::create_symlink(secret, dir / "leak.json");
  std::filesystem::create_directory_symlink(outside.path(), dir / "out");
  std::filesystem::create_symlink("parts/inside.json", dir / "alias.json");
  std::filesystem::create_directory_symlink(dir / "parts", dir / "also_parts");
  const struct {
    const char* include;
    bool allowed;
  } cases[] = {
      {"leak.json", false},
      {"out/secret.json", false},
      {"alias.json", true},
      {"also_parts/inside.json", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.include);
    // The root file is rewritten for each case with only the include changed.
    const std::string path =
        dir.write("root.json", std::string(R"({"name": "a", "children": [{"include": ")") + c.include + R"("}]})");
    std::string error;
    const auto scene = load("root.json", error);
    if (c.allowed) {
      ASSERT_TRUE(scene) << error;
      // The object takes the name written in the file it was read from, whichever link led there.
      EXPECT_NE(scene->find_path("a/inside"), nullptr);
    } else {
      EXPECT_FALSE(scene);
      // Compared whole: the error quotes the include as it was spelled and shows neither the
      // link's target nor anything from the file behind it.
      EXPECT_EQ(error, path + ": include '" + c.include + "' leads outside the scene's folder");
    }
  }
}

// Two objects are called "m", which Gate accepts because it may repeat in a scene. Its lights and
// bell are left out here and the scene still loads: for a field that isn't optional, only a null
// written in the file is an error.
TEST_F(ContentSceneFile, RepeatingScriptsMayNameObjectsThatShareANameAndNullIsEmpty) {
  dir.write("ok.json", R"({"objects": [
    {"name": "g1", "components": [{"type": "Gate", "marker": "A/m", "stops": [null, "A/m"], "enabled": false}]},
    {"name": "Game", "components": [{"type": "Controller", "winPanel": null, "nextButton": null}]},
    {"name": "A", "children": [{"name": "m"}]}, {"name": "B", "children": [{"name": "m"}]}]})");
  std::string error;
  auto s = load("ok.json", error);
  ASSERT_TRUE(s) << error;
  // A null in the file becomes an empty handle that tests false, so a script can check it before
  // use.
  EXPECT_FALSE(s->find_named("Game")->find<Controller>()->winPanel);
  EXPECT_FALSE(s->find_named("Game")->find<Controller>()->nextButton);
  // Gate doesn't describe "enabled", yet the key is accepted and switches the component off.
  // Without it a component starts enabled, as the Controller does.
  EXPECT_FALSE(s->find_named("g1")->find<Gate>()->enabled());
  EXPECT_TRUE(s->find_named("Game")->find<Controller>()->enabled());
}

}  // namespace

namespace {

struct ContentSceneFileLimits : ContentSceneFile {};

TEST_F(ContentSceneFileLimits, AFileOverTheSizeLimitIsRefusedUnreadNamingItself) {
  // Spaces after a complete object are valid JSON, so the size is the only reason left to refuse
  // the file.
  const std::string big(tb::max_content_file_bytes + 1, ' ');
  const std::string part = dir.write("levels/big.json", "{\"name\": \"big\"}" + big);
  const std::string root = dir.write("root.json", R"({"name": "a", "children": [{"include": "levels/big.json"}]})");
  std::string error;
  EXPECT_FALSE(load("root.json", error));
  // The error names the included file that is too large, not the root that includes it.
  EXPECT_EQ(error, part + ": the scene file is larger than 16 MB");
  // The limit holds for the root file as well, which is now the one named.
  dir.write("root.json", "{\"name\": \"root\"}" + big);
  EXPECT_FALSE(load("root.json", error));
  EXPECT_EQ(error, root + ": the scene file is larger than 16 MB");
}

// Running out of memory must come back as an ordinary load error, with no scene and no exception
// reaching the caller. The error names the file being read at that moment, here the included one.
TEST_F(ContentSceneFileLimits, RunningOutOfMemoryWhileLoadingIsOneLineNamingTheFile) {
  // A string of 2 MB in a sub-file; allocations of 1 MB or more fail.
  const std::string part =
      dir.write("levels/long.json", R"({"name": "long", "tag": ")" + std::string(2u << 20, 'x') + "\"}");
  dir.write("root.json", R"({"name": "a", "children": [{"include": "levels/long.json"}]})");
  std::string error;
  // Declared outside the block so that the result outlives the failing allocations.
  std::unique_ptr<tb::Scene> scene;
  {
    // The string is 2,097,152 bytes and the limit 1,048,576, so reading it must fail while small
    // allocations, such as those for the error text, still succeed. The block ends the failures
    // before the checks run.
    test::FailLargeAllocations fail(1u << 20);
    scene = load("root.json", error);
  }
  EXPECT_FALSE(scene);
  EXPECT_EQ(error, part + ": out of memory while loading the scene");
}

}  // namespace
