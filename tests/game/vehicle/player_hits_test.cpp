// The jeep's body feels its hits as its scene file says, and a scene file from before
// the body's "feelsHits" field keeps the jeep's hits journaled.
#include "tests/game/vehicle/player_fixture.h"

namespace {

struct VehiclePlayerHits : player_test::PlayerFixture {};

TEST_F(VehiclePlayerHits, TheJeepFeelsItsHitsUnlessItsSceneSaysOtherwise) {
  const struct {
    const char* what;
    const char* authored;  // after the body's last field
    bool feels;
  } cases[] = {
      {"left out, as in a scene from before the field", "", true},
      {"authored on", R"(, "feelsHits": true)", true},
      {"authored off", R"(, "feelsHits": false)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = player_test::jeep_scene;
    text.replace(text.find("ZONES"), 5, "");
    const std::string last = R"("constraints": 4)";
    text.replace(text.find(last), last.size(), last + c.authored);
    load(text);
    EXPECT_EQ(body().feels_hits(), c.feels);
  }
}

}  // namespace
