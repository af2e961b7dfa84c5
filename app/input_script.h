#pragma once
// Input scripts: timed player input for headless runs, one command a line.
//   SECONDS tap OBJECT                  tap the button on the named object (or path)
//   SECONDS call Script.Handler [INT]   call a handler of the scene's live script
//   SECONDS drive THROTTLE STEER BRAKE  the player's driving input from then on
// '#' starts a comment. Lines apply in file order, each at the start of the first
// frame whose scene time is at or past SECONDS; after a scene change the next line
// counts in the new scene. A frame that ends in a scene change applies no line after
// the one that asked for it: those wait for the new scene's clock. A tap or call for a
// script that has not had its start call yet (the scene's first frame) waits for the
// first frame after it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tb {
class ComponentRegistry;
class World;
}  // namespace tb

namespace app {

struct InputLine {
  enum class Kind { tap, call, drive };
  double seconds = 0.0;
  Kind kind = Kind::tap;
  int line = 0;        ///< 1-based line in the file
  std::string target;  ///< tap: object name or path; call: "Script.Handler"
  std::optional<std::int32_t> arg;
  float throttle = 0.0f;
  float steer = 0.0f;
  float brake = 0.0f;
};

/// No input script comes near this; a larger file is not one.
constexpr std::size_t input_file_limit = 1 << 20;

/// Reads the input script at path into text. Only a plain file of at most
/// input_file_limit bytes is read (a device or a pipe may never end, or never start);
/// otherwise false with error naming the file.
bool read_input_file(const std::string& path, std::string& text, std::string& error);

/// Parses an input script. On a bad line returns false with error naming the file
/// and line. Handlers are checked against registry.
bool parse_input_script(const std::string& text, const std::string& file, const tb::ComponentRegistry& registry,
                        std::vector<InputLine>& out, std::string& error);

/// Plays parsed lines into a world, frame by frame.
class InputPlayer {
 public:
  explicit InputPlayer(std::vector<InputLine> lines);
  /// Call between World::begin_frame and finish_frame: applies every due line.
  void apply_due(tb::World& world);
  bool finished() const { return next_ >= lines_.size(); }
  /// One line about the lines that reached nothing (a tap no live button answered, a
  /// call no live script took, a line not due before the run ended), naming file and
  /// line; empty when every line reached something.
  std::string missed_summary(const std::string& file) const;

 private:
  struct Miss {
    int line;
    const char* why;
  };
  void apply(tb::World& world, const InputLine& line);
  static bool waits_for_start(tb::World& world, const InputLine& line);
  std::vector<InputLine> lines_;
  std::vector<Miss> missed_;
  std::size_t next_ = 0;
};

}  // namespace app
