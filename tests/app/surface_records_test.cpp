// The surface table the page receives with the terrain is the physics' table: every
// kind, in the order of the values the samples hold, with its looks and its sound.
#include "app/web/surface_records.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/physics/surfaces.h"

namespace {

TEST(AppSurfaceRecords, ThePageReceivesThePhysicsTableRowForRow) {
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
// looks it up by that value, and the journal names the kind by its row, so no two rows
// may share a name.
TEST(AppSurfaceRecords, EachKindsRowIsItsValueUnderItsOwnName) {
  const auto table = tb::surface_table();
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const tb::SurfaceKind& k = tb::surface_kind(static_cast<tb::Surface>(i));
    EXPECT_EQ(&k, &table[i]) << i;
    EXPECT_FALSE(k.name.empty()) << i;
    EXPECT_TRUE(names.insert(k.name).second) << k.name << " twice";
  }
  EXPECT_EQ(tb::surface_kind(tb::Surface::light_mud).name, "light_mud");
  EXPECT_EQ(&tb::surface_kind(static_cast<tb::Surface>(200)), &table[0]) << "a value past the table reads as grass";
}

}  // namespace
