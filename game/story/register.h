#pragma once
// The levels' scene scripts, for scene files.
namespace tb {
class ComponentRegistry;
}

namespace game {

/// Adds Level1Cutscene, Level2, cuttingtree, Level4, Level5 and StopAmbulence. A
/// class already registered is left as it is, so calling it twice does nothing more.
/// Call before scenes load.
void register_story_scripts(tb::ComponentRegistry& registry);

}  // namespace game
