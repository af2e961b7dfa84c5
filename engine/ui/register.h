#pragma once
// The on-screen interface's part of the engine set-up: the widgets, the on-screen
// driving controls and the driving input they read.
namespace tb {

class ComponentRegistry;
class World;

/// Adds Button, Text, Slider, Image, UiRect and MobileControlLayout. Adding twice
/// does nothing more.
void register_ui(ComponentRegistry& registry);

/// Adds the world's DriveInput (made now, so that no frame has to make it). Call
/// before any scene loads; twice does nothing more.
void install_ui(World& world);

}  // namespace tb
