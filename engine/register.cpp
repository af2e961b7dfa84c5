/*
 * Runs the engine rooms' own set-up functions in a fixed sequence, component types first, then
 * services and systems, with content read by a separate call.
 */
#include "engine/register.h"

#include "engine/audio/register.h"
#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/directed/register.h"
#include "engine/motion/register.h"
#include "engine/physics/register.h"
#include "engine/render/register.h"
#include "engine/services/register.h"
#include "engine/ui/register.h"
#include "engine/vehicle/register.h"

namespace tb {

void register_engine_components(ComponentRegistry& registry) {
  register_physics(registry);
  register_vehicle(registry);
  register_audio(registry);
  register_ui(registry);
  register_motion(registry);
  register_render(registry);
  register_directed(registry);
}

void install_engine(World& world) {
  register_engine_components(world.registry());
  install_services(world);
  install_physics(world);
  install_vehicle(world);
  install_audio(world);
  install_ui(world);
  install_motion(world);
  install_render(world);
  install_directed(world);
}

bool load_engine_content(World& world, const std::string& content_dir, std::string& error) {
  // Audio is read first, and a failure there stops the chain: the sky materials are then not read
  // and error keeps the audio message. Nothing here undoes the audio when the render step fails.
  return load_audio_content(world, content_dir, error) && load_render_content(world, content_dir, error);
}

}  // namespace tb
