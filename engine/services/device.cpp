#include "engine/services/device.h"

#include <cstdio>
#include <cstring>

namespace tb {

namespace {
std::int32_t read_system_memory_mb() {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (f == nullptr) return 0;
  char line[256];
  long long kb = 0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::sscanf(line, "MemTotal: %lld kB", &kb) == 1) break;
  }
  std::fclose(f);
  return kb > 0 ? static_cast<std::int32_t>(kb / 1024) : 0;
}
}  // namespace

Device::Device(std::int32_t memory_mb) : memory_mb_(memory_mb >= 0 ? memory_mb : read_system_memory_mb()) {}

Device& device_of(World& world) {
  if (Device* d = world.find_service<Device>()) return *d;
  return world.add_service(std::make_unique<Device>());
}

}  // namespace tb
