#pragma once
namespace tb {
class ComponentRegistry;
}
namespace game {
/// Registers every scene script of the game.
void register_game_scripts(tb::ComponentRegistry& registry);
}  // namespace game
