// The finish of a level as its watch sees it: a "Finish" zone below the level's group,
// seen live and then hidden, is reached; everything else that leaves the screen is not.
#include "game/records/finish_watch.h"

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "tests/support/world_fixture.h"

namespace {

// Each step changes the scene ("-path" hides, "+path" shows; "watch" and "clear" call
// the watch), then looks once, as a frame does.
struct Step {
  std::vector<std::string> ops;
  bool reached;
};

struct WatchCase {
  const char* what;
  const char* group;  // the level group watched
  std::vector<Step> steps;
};

const WatchCase watch_cases[] = {
    // What it must catch.
    {"the zone hidden as its finish fires", "L1", {{{}, false}, {{"-L1/finish"}, true}}},
    {"a zone deeper in the group", "L1", {{{}, false}, {{"-L1/nested/deep"}, true}}},
    {"still reached on the next frame", "L1", {{{}, false}, {{"-L1/finish"}, true}, {{}, true}}},
    {"a zone hidden at first, then shown and hidden",
     "L1",
     {{{"-L1/finish"}, false}, {{"+L1/finish"}, false}, {{"-L1/finish"}, true}}},
    // What it must not.
    {"a zone hidden before it was ever seen live", "L1", {{{"-L1/finish"}, false}, {{}, false}}},
    {"a zone out of sight with its parent", "L1", {{{}, false}, {{"-L1/nested"}, false}}},
    {"the whole group hidden (a restart, the menu)", "L1", {{{}, false}, {{"-L1"}, false}}},
    {"another level's finish", "L1", {{{}, false}, {{"-L2/finish"}, false}}},
    {"a hidden object of another tag", "L1", {{{}, false}, {{"-L1/gate"}, false}}},
    {"the group itself tagged as a finish", "Tagged", {{{}, false}, {{"-Tagged"}, false}}},
    {"a zone seen before the group was watched again",
     "L1",
     {{{}, false}, {{"watch", "-L1/finish"}, false}, {{}, false}}},
    {"a zone hidden after the watch was cleared", "L1", {{{}, false}, {{"clear", "-L1/finish"}, false}}},
};

struct RecordsFinishWatch : test::WorldFixture {
  RecordsFinishWatch() {
    scene([](tb::Scene& s) {
      auto tagged = [&](const char* name, tb::SceneObject* parent, const char* tag) -> tb::SceneObject& {
        tb::SceneObject& o = s.add_object(name, parent);
        o.set_tag(tag);
        return o;
      };
      tb::SceneObject& l1 = s.add_object("L1");
      tagged("finish", &l1, "Finish");
      tagged("gate", &l1, "Checkpoint");
      tagged("deep", &s.add_object("nested", &l1), "Finish");
      tagged("finish", &s.add_object("L2"), "Finish");
      tagged("Tagged", nullptr, "Finish");
    });
  }
};

TEST_F(RecordsFinishWatch, ReachedOnlyWhenAWatchedZoneSeenLiveIsHidden) {
  for (const WatchCase& c : watch_cases) {
    SCOPED_TRACE(c.what);
    for (const char* path :
         {"L1", "L1/finish", "L1/gate", "L1/nested", "L1/nested/deep", "L2", "L2/finish", "Tagged"}) {
      at(path).show();
    }
    game::FinishWatch watch;
    watch.watch(at(c.group));
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      for (const std::string& op : c.steps[i].ops) {
        if (op == "watch") {
          watch.watch(at(c.group));
        } else if (op == "clear") {
          watch.clear();
        } else {
          at(op.substr(1)).set_shown(op[0] == '+');
        }
      }
      EXPECT_EQ(watch.reached(), c.steps[i].reached) << "step " << i;
    }
  }
}

}  // namespace
