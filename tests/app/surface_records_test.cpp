// The surface table the page receives with the terrain is the physics' table: every
// kind, in the order of the values the samples hold, with its looks and its sound.
#include "app/web/surface_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/physics/surfaces.h"

namespace {

TEST(SurfaceRecords, ThePageReceivesThePhysicsTableRowForRow) {
  web::JsonOut out;
  web::write_surface_table(out);
  const auto page = nlohmann::json::parse(out.text(), nullptr, false);
  ASSERT_TRUE(page.is_array()) << out.text();
  const auto table = tb::surface_table();
  ASSERT_EQ(page.size(), table.size()) << out.text();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const tb::SurfaceKind& k = table[i];
    const nlohmann::json& r = page[i];
    EXPECT_EQ(r.size(), 5u) << r.dump();
    EXPECT_EQ(r.value("name", ""), std::string(k.name)) << i;
    EXPECT_EQ(r.value("paint", -1LL), static_cast<long long>(k.paint)) << k.name;
    EXPECT_EQ(r.value("dust", !k.dust), k.dust) << k.name;
    EXPECT_EQ(r.value("spray", -1LL), static_cast<long long>(k.spray)) << k.name;
    EXPECT_EQ(r.value("sound", "?"), std::string(k.sound)) << k.name;
  }
}

// The rows stand in the order of the values: the samples hold a kind's value, the page
// looks it up by that value, and the journal names the kind by its row.
TEST(SurfaceRecords, EachKindsRowIsItsValue) {
  const struct {
    tb::Surface surface;
    const char* name;
  } cases[] = {{tb::Surface::grass, "grass"},         {tb::Surface::track, "track"}, {tb::Surface::mud, "mud"},
               {tb::Surface::light_mud, "light_mud"}, {tb::Surface::water, "water"}, {tb::Surface::stone, "stone"},
               {tb::Surface::slip, "slip"},           {tb::Surface::bank, "bank"}};
  ASSERT_EQ(tb::surface_table().size(), std::size(cases));
  for (const auto& c : cases) {
    EXPECT_EQ(tb::surface_kind(c.surface).name, c.name);
    EXPECT_EQ(&tb::surface_kind(c.surface), &tb::surface_table()[static_cast<std::size_t>(c.surface)]) << c.name;
  }
  EXPECT_EQ(tb::surface_kind(static_cast<tb::Surface>(200)).name, "grass") << "a value past the table";
}

}  // namespace
