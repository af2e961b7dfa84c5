// Opening addresses for real: the handler gets the address as one argument, with no
// shell in between, and a headless device starts nothing.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/device.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace {

struct ServicesDeviceSpawn : test::WorldFixture {
  // A handler that appends its argument count and arguments to a file.
  ServicesDeviceSpawn() {
    const std::string script =
        dir.write("handler.sh", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> '" + (dir / "out") + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    settings.url_handler = script;
  }
  std::string output() const {
    std::ifstream in(dir / "out");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  test::TempDir dir;
  tb::DeviceSettings settings;
};

TEST_F(ServicesDeviceSpawn, TheAddressArrivesAsOneArgumentWithNoShell) {
  settings.headless = false;
  tb::Device& device = world.add_service(std::make_unique<tb::Device>(settings));
  device.attach_journal(&world.journal());
  // Characters a shell would act on reach the handler untouched.
  const std::string url = "https://example.com/a;b&c=$(id)'x'*";
  EXPECT_EQ(device.open_url(url), tb::OpenUrlResult::opened);
  device.wait_for_handlers();
  EXPECT_EQ(output(), "1|" + url + "|");
  ASSERT_EQ(journal.of("open_url").size(), 1u);
  EXPECT_EQ(journal.of("open_url")[0]["url"], url);
}

TEST_F(ServicesDeviceSpawn, HeadlessAndRefusedAddressesStartNothing) {
  tb::Device& device = world.add_service(std::make_unique<tb::Device>(settings));
  EXPECT_EQ(device.open_url("https://example.com/headless"), tb::OpenUrlResult::journaled);
  device.set_headless(false);
  EXPECT_EQ(device.open_url("file:///etc/passwd"), tb::OpenUrlResult::refused);
  EXPECT_EQ(device.open_url("https://example.com/shown"), tb::OpenUrlResult::opened);
  device.wait_for_handlers();
  // Only the one address was handed over.
  EXPECT_EQ(output(), "1|https://example.com/shown|");
}

TEST_F(ServicesDeviceSpawn, AMissingHandlerIsJournaledAsFailed) {
  settings.headless = false;
  settings.url_handler = dir / "no-such-handler";
  tb::Device& device = world.add_service(std::make_unique<tb::Device>(settings));
  device.attach_journal(&world.journal());
  EXPECT_EQ(device.open_url("https://example.com"), tb::OpenUrlResult::failed);
  ASSERT_EQ(journal.of("open_url").size(), 1u);
  EXPECT_EQ(journal.of("open_url")[0]["failed"], true);
}

}  // namespace
