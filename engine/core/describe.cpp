/*
 * Finds component types, fields and handlers by name, words range errors for field readers, and
 * carries out authored handler calls. Lookups go through their lists in order and give nullptr
 * when nothing matches. A call runs on the first component of its type on the target, and does
 * nothing if there is none.
 */
#include "engine/core/describe.h"

#include <cstdio>

#include "engine/core/script.h"
#include "engine/core/world.h"

namespace tb {

// The upper end always belongs to the range. NaN is outside, as comparisons with it are false.
bool inside(float v, const FloatRange& range) {
  const bool above = range.lo_open ? v > range.lo : v >= range.lo;
  return above && v <= range.hi;
}

std::string range_text(const FloatRange& range) {
  return std::string(range.lo_open ? "more than " : "from ") + number(range.lo) +
         (range.lo_open ? " and at most " : " to ") + number(range.hi);
}

// Reports the first number outside and stops; an empty span passes.
bool numbers_inside(FieldReader& r, std::span<const float> numbers, const FloatRange& range) {
  for (const float v : numbers) {
    if (!inside(v, range)) {
      return r.fail((numbers.size() == 1 ? "must be " : "each number must be ") + range_text(range) + ", not " +
                    number(v));
    }
  }
  return true;
}

std::string number(float v) {
  char buf[32];
  // %g keeps six significant digits, so 1000000 reads "1e+06".
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

const FieldInfo* ComponentType::field(std::string_view n) const {
  for (const auto& f : fields) {
    if (f->name == n) return f.get();
  }
  return nullptr;
}

const HandlerInfo* ComponentType::handler(std::string_view n) const {
  for (const auto& h : handlers) {
    if (h->name == n) return h.get();
  }
  return nullptr;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  for (const auto& t : types_) {
    if (t->name == name) return t.get();
  }
  return nullptr;
}

std::pair<const ComponentType*, const HandlerInfo*> ComponentRegistry::find_handler(std::string_view qualified) const {
  const std::size_t dot = qualified.find('.');
  if (dot == std::string_view::npos) return {nullptr, nullptr};
  const ComponentType* type = find(qualified.substr(0, dot));
  if (type == nullptr) return {nullptr, nullptr};
  // A known type with an unknown handler gives a type and nullptr, so callers must test both.
  return {type, type->handler(qualified.substr(dot + 1))};
}

bool HandlerCall::waits_for_start() const {
  SceneObject* o = target.get();
  if (o == nullptr || type == nullptr) return false;
  for (const auto& c : o->components()) {
    // Asks the same component that invoke() would call.
    if (type->is(*c)) return Script::awaits_start(*c);
  }
  return false;
}

void HandlerCall::invoke() const {
  SceneObject* o = target.get();
  if (o == nullptr || type == nullptr || handler == nullptr) return;
  for (const auto& c : o->components()) {
    if (!type->is(*c)) continue;
    Journal& j = o->world().journal();
    // Journalled before the handler runs, so the call is noted ahead of its effects.
    if (j.on()) {
      auto e = j.event("call");
      e.str("handler", handler->qualified).obj(*o);
      if (handler->takes_int) e.integer("arg", arg);
    }
    handler->call(*c, arg);
    return;
  }
}

}  // namespace tb
