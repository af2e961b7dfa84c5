#pragma once
namespace tb {
class ComponentRegistry;
/// Registers every component the engine itself provides (widgets, bodies, ...).
void register_engine_components(ComponentRegistry& registry);
}  // namespace tb
