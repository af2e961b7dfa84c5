#pragma once
// The ruts in the journal, for whoever tunes the mud: on the first frame at or past
// each whole second of scene time, one "rut" event per group of samples (terrain_ruts.h)
// changed since the last: "area", the grid bounds of its changed samples as
// "column,row,column,row" (lowest first, inclusive), and "deepest", its deepest rut in
// metres (3 decimals). Runs with the pose trace (pose_trace.h), so a trace without
// poses stays small. Writes into the journal's buffer: no allocation.
#include <cstdint>

namespace tb {

class World;

class RutTrace {
 public:
  /// Called once after every frame while poses are traced.
  void frame(World& world);

 private:
  std::uint64_t next_ = 0;  // the second due next
  double last_time_ = -1.0;
};

}  // namespace tb
