#pragma once
// The records of the view that objects give (view_keys.h: objs, particles, trails,
// ui, panels), each written from an object's parts read once per scene. scene is the
// letter of the object's scene in its id: 's' the active scene, 'k' the kept objects.
#include <string>

#include "app/web/json_out.h"
#include "app/web/scene_parts.h"

namespace web {

/// A model: the object has a renderer.
void write_model(JsonOut& out, const ObjectParts& p, char scene);
/// A particle system: the object has one.
void write_particles(JsonOut& out, const ObjectParts& p, char scene);
/// A trail: the object has one with at least two points (has_trail).
bool has_trail(const ObjectParts& p);
void write_trail(JsonOut& out, const ObjectParts& p, char scene);
/// A panel: p.panel_of_widgets.
void write_panel(JsonOut& out, const ObjectParts& p, char scene);
/// A widget: p.widget. parts is its scene's (for the parents' places on screen); path
/// is a buffer the widget's path is made in.
void write_widget(JsonOut& out, const SceneParts& parts, const ObjectParts& p, char scene, std::string& path);

}  // namespace web
