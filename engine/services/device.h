#pragma once
// What the game may ask of the device it runs on.
#include <cstdint>

#include "engine/core/world.h"

namespace tb {

class Device final : public Service {
 public:
  /// memory_mb: the system memory to report; a negative value reads it from the system.
  explicit Device(std::int32_t memory_mb = -1);
  /// System memory in megabytes; 0 when the system does not tell.
  std::int32_t memory_mb() const { return memory_mb_; }

 private:
  std::int32_t memory_mb_;
};

/// The world's device service, added on first use.
Device& device_of(World& world);

}  // namespace tb
