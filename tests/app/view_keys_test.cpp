// The view's keys: the writer's table (app/web/view_keys.h) and the page's
// (web/src/view_keys.js) are one table, record for record and key for key, in order.
#include "app/web/view_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

// The object literal the page's table is frozen from, as JSON.
nlohmann::ordered_json page_table(std::string& error) {
  const std::string path = std::string(TRAILBOUND_TEST_WEB_DIR) + "/src/view_keys.js";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string js = text.str();
  const std::string marker = "export const VIEW_KEYS = Object.freeze(";
  const std::size_t at = js.find(marker);
  const std::size_t end = at == std::string::npos ? at : js.find("});", at);
  if (end == std::string::npos) {
    error = path + ": no '" + marker + "{...});'";
    return {};
  }
  const std::size_t begin = at + marker.size();
  auto table = nlohmann::ordered_json::parse(js.substr(begin, end + 1 - begin), nullptr, false);
  if (table.is_discarded()) error = path + ": the table is not JSON";
  return table;
}

TEST(AppViewKeys, ThePageHasTheWritersTable) {
  std::string error;
  const nlohmann::ordered_json page = page_table(error);
  ASSERT_TRUE(error.empty()) << error;
  nlohmann::ordered_json writer = nlohmann::ordered_json::object();
  for (const web::view_keys::Record& r : web::view_keys::records) {
    auto& keys = writer[std::string(r.name)] = nlohmann::ordered_json::array();
    for (const std::string_view k : r.keys) keys.push_back(std::string(k));
  }
  // Compared as text, so that a record or key out of order shows as a difference too.
  EXPECT_EQ(page.dump(1), writer.dump(1));
}

TEST(AppViewKeys, EveryRecordIsHeldByAKeyOfTheView) {
  // A record is named by the key that holds it: every record but the view itself must
  // be a key of a record, or the page could never find it.
  for (const web::view_keys::Record& r : web::view_keys::records) {
    if (r.name == "view") continue;
    bool held = false;
    for (const web::view_keys::Record& holder : web::view_keys::records) {
      for (const std::string_view k : holder.keys) held = held || web::view_keys::bare(k) == r.name;
    }
    EXPECT_TRUE(held) << r.name;
  }
}

}  // namespace
