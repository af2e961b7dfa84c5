#pragma once
// The records of the view that objects give (view_keys.h: objs, particles, trails,
// ui, panels), each written from an object's parts read once per scene. A record's
// has_ function says whether an object gives one; its write_ function writes it, given
// the parts of the object's scene and the letter of that scene in ids ('s' the active
// scene, 'k' the objects kept across loads).
#include "app/web/json_out.h"
#include "app/web/scene_parts.h"

namespace web {

using HasRecord = bool (*)(const ObjectParts& p);
using WriteRecord = void (*)(JsonOut& out, const SceneParts& parts, const ObjectParts& p, char scene);

/// A model: the object has a renderer.
bool has_model(const ObjectParts& p);
void write_model(JsonOut& out, const SceneParts& parts, const ObjectParts& p, char scene);
/// A particle system.
bool has_particles(const ObjectParts& p);
void write_particles(JsonOut& out, const SceneParts& parts, const ObjectParts& p, char scene);
/// A trail of at least two points.
bool has_trail(const ObjectParts& p);
void write_trail(JsonOut& out, const SceneParts& parts, const ObjectParts& p, char scene);
/// A widget, with its path, its panel and its place on screen from its parents.
bool has_widget(const ObjectParts& p);
void write_widget(JsonOut& out, const SceneParts& parts, const ObjectParts& p, char scene);
/// A panel of widgets.
bool has_panel(const ObjectParts& p);
void write_panel(JsonOut& out, const SceneParts& parts, const ObjectParts& p, char scene);

}  // namespace web
