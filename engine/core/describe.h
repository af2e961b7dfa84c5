#pragma once
// How components tell the engine about themselves. Each component class declares,
// once, its authored fields and its handlers by name:
//
//   class Door : public tb::Script {
//    public:
//     TB_COMPONENT(Door)
//     static void describe(tb::Describe<Door>& d) {
//       d.field("speed", &Door::speed);
//       d.handler("Open", &Door::Open);
//     }
//     float speed = 1.0f;
//     void Open();
//   };
//
// The scene loader binds fields through this; buttons, directed-scene signals and
// the command line call handlers through it.
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

/// Declares a component class's registered name.
#define TB_COMPONENT(Name)                        \
  static constexpr std::string_view kind = #Name; \
  std::string_view type_name() const override { return kind; }

namespace tb {

class Script;
class World;
struct ComponentType;
struct HandlerInfo;
class ComponentRegistry;

/// A handler bound in a scene: a target object, the class on it and the handler,
/// with its int argument where it takes one. Used by buttons and signals.
struct HandlerCall {
  ObjectHandle target;
  const ComponentType* type = nullptr;
  const HandlerInfo* handler = nullptr;
  std::int32_t arg = 0;
  /// Calls the handler on the target's component (journaled as "call"). Nothing
  /// happens when the target is gone.
  void invoke() const;
  /// True while the component the call reaches is a script that is due to start but
  /// has not yet (see Script::awaits_start): a tap for it waits for the next frame.
  bool waits_for_start() const;
};

/// What the scene loader asks of a reference field (an object, a component on one, or
/// a list of them). A script trusts its references, so for a script's field a null
/// reference (or list entry) is an error unless the field is declared optional, and so
/// is a field left out of a scene the game plays (see SceneFileChecks); any
/// component's field may name the components its object must carry.
struct FieldRule {
  struct Need {
    std::string_view kind;
    bool (*carried_by)(const SceneObject&);
  };
  bool may_be_empty = false;
  std::vector<Need> needs;
};

/// One authored value that a field is being read from. Made by the scene loader;
/// the read functions return false after recording a clear error.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  virtual bool read(bool& out) = 0;
  virtual bool read(std::int32_t& out) = 0;
  virtual bool read(float& out) = 0;
  virtual bool read(double& out) = 0;
  virtual bool read(std::string& out) = 0;
  virtual bool read(Vec2& out) = 0;
  virtual bool read(Vec3& out) = 0;
  /// [x, y, z, w]; a colour may also be written "#RRGGBB" or "#RRGGBBAA".
  virtual bool read(Vec4& out) = 0;
  /// An object named by its path from the scene root.
  virtual bool read(ObjectHandle& out) = 0;
  /// {"target": path, "handler": "Class.Handler", "arg": int (only for int handlers)}.
  virtual bool read(HandlerCall& out) = 0;
  /// Number of elements of a list value; false (with an error) if it is not a list.
  virtual bool list_size(std::size_t& n) = 0;
  /// Reads element i of a list value with f(FieldReader&).
  virtual bool read_element(std::size_t i, bool (*f)(FieldReader&, void*), void* out) = 0;
  /// Records an error about this value; always returns false.
  virtual bool fail(std::string_view message) = 0;
  /// The world the scene is being built for (its services resolve named assets).
  virtual World& world() = 0;
};

/// How a field type is read. Specialise for new field types.
template <class F, class = void>
struct FieldCodec {
  static bool read(FieldReader& r, F& out) { return r.read(out); }
};

template <class F>
struct FieldCodec<std::vector<F>> {
  static bool read(FieldReader& r, std::vector<F>& out) {
    std::size_t n = 0;
    if (!r.list_size(n)) return false;
    out.assign(n, F{});
    for (std::size_t i = 0; i < n; ++i) {
      if (!r.read_element(
              i, [](FieldReader& e, void* p) { return FieldCodec<F>::read(e, *static_cast<F*>(p)); }, &out[i]))
        return false;
    }
    return true;
  }
};

/// An optional value: absent from the file, it stays empty.
template <class F>
struct FieldCodec<std::optional<F>> {
  static bool read(FieldReader& r, std::optional<F>& out) {
    F v{};
    if (!FieldCodec<F>::read(r, v)) return false;
    out = std::move(v);
    return true;
  }
};

/// A reference to a component: the object path, and the object must carry a C.
template <class C>
struct FieldCodec<Ref<C>> {
  static bool read(FieldReader& r, Ref<C>& out) {
    ObjectHandle h;
    if (!r.read(h)) return false;
    if (!h) {  // null: left empty, as for a plain object reference
      out = {};
      return true;
    }
    out = h->template ref<C>();
    if (!out) return r.fail(std::string("the object '") + h->name() + "' has no " + std::string(C::kind));
    return true;
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool read(FieldReader& r, E& out) {
    std::int32_t v = 0;
    if (!r.read(v)) return false;
    out = static_cast<E>(v);
    return true;
  }
};

/// A number as an error message shows it (up to six significant digits).
std::string number(float v);

/// True for the field types that hold references: objects, components, lists of them.
template <class F>
struct IsReference : std::false_type {};
template <>
struct IsReference<ObjectHandle> : std::true_type {};
template <class C>
struct IsReference<Ref<C>> : std::true_type {};
template <class F>
struct IsReference<std::vector<F>> : IsReference<F> {};

/// A declared field: reads its authored value into a component.
struct FieldInfo {
  std::string name;
  bool is_reference = false;
  FieldRule rule;  ///< for reference fields
  virtual ~FieldInfo() = default;
  virtual bool read(Component& c, FieldReader& r) const = 0;
};

/// A declared handler: no argument, or one int.
struct HandlerInfo {
  std::string name;
  std::string qualified;  ///< "Class.Handler", as the journal and input scripts name it
  bool takes_int = false;
  /// The arguments an int handler accepts, both ends included. Scene files and input
  /// scripts that bind a value outside are refused before anything runs.
  std::int32_t arg_min = INT32_MIN;
  std::int32_t arg_max = INT32_MAX;
  bool accepts(std::int32_t arg) const { return arg >= arg_min && arg <= arg_max; }
  virtual ~HandlerInfo() = default;
  virtual void call(Component& c, std::int32_t arg) const = 0;
};

/// What a whole-component check found wrong: the field to name and why.
struct FieldError {
  std::string field;
  std::string message;
};

/// A check of a component as a whole, run once all its authored fields are read (for
/// limits that tie two fields together, or need the objects a reference names).
struct CheckInfo {
  virtual ~CheckInfo() = default;
  virtual std::optional<FieldError> run(const Component& c) const = 0;
};

/// The authored range of a float field: lo (excluded when lo_open) to hi.
struct FloatRange {
  float lo;
  float hi;
  bool lo_open = false;
};

/// The names a string field may hold (a physics material, say); any other authored
/// name is an error of the scene file.
struct NameList {
  std::span<const std::string_view> names;
  bool holds(std::string_view name) const {
    for (const std::string_view n : names) {
      if (n == name) return true;
    }
    return false;
  }
};

/// True when v lies in range; a NaN never does.
bool inside(float v, const FloatRange& range);
/// The range in words: "from 0 to 10", "more than 0 and at most 10".
std::string range_text(const FloatRange& range);
/// True when every one of an authored value's numbers (one for a float, three for a
/// vector) lies in range; otherwise fails r naming the first that does not.
bool numbers_inside(FieldReader& r, std::span<const float> numbers, const FloatRange& range);

/// Everything the engine knows of one component class.
struct ComponentType {
  std::string name;
  std::unique_ptr<Component> (*make)() = nullptr;
  bool (*is)(const Component&) = nullptr;
  bool once_per_scene = false;
  std::vector<std::unique_ptr<FieldInfo>> fields;
  std::vector<std::unique_ptr<HandlerInfo>> handlers;
  std::unique_ptr<CheckInfo> check;

  const FieldInfo* field(std::string_view n) const;
  const HandlerInfo* handler(std::string_view n) const;
};

/// Returned by Describe::field, to say more of a reference field:
///   d.field("Player", &GamePlay::Player).needs<VehicleController>().needs<PhysicsBody>();
///   d.field("girl", &Level1Cutscene::girl).optional();
class FieldOptions {
 public:
  explicit FieldOptions(FieldInfo& field) : field_(field) {}
  /// The script copes with an empty reference here (or an empty entry of the list):
  /// the scene may write null or leave the field out.
  FieldOptions& optional() {
    field_.rule.may_be_empty = true;
    return *this;
  }
  /// The object named must carry a C: the script reaches C through it.
  template <class C>
  FieldOptions& needs() {
    field_.rule.needs.push_back({C::kind, [](const SceneObject& o) { return o.find<C>() != nullptr; }});
    return *this;
  }

 private:
  FieldInfo& field_;
};

template <class T>
class Describe {
 public:
  explicit Describe(ComponentType& type) : type_(type) {}

  template <class F>
  FieldOptions field(std::string_view name, F T::*member) {
    struct Slot final : FieldInfo {
      F T::*member;
      bool read(Component& c, FieldReader& r) const override {
        return FieldCodec<F>::read(r, static_cast<T&>(c).*member);
      }
    };
    auto s = std::make_unique<Slot>();
    s->member = member;
    s->is_reference = IsReference<F>::value;
    // Only scripts trust their references; the engine's components check their own.
    s->rule.may_be_empty = !std::is_base_of_v<Script, T>;
    return FieldOptions(add_field(name, std::move(s)));
  }

  /// An int field that only makes sense within [lo, hi] (an index into the scene's own
  /// lists, say): any other authored value is an error of the scene file, reported
  /// with its place, and the scene does not start.
  void field(std::string_view name, std::int32_t T::*member, std::int32_t lo, std::int32_t hi) {
    struct Slot final : FieldInfo {
      std::int32_t T::*member;
      std::int32_t lo;
      std::int32_t hi;
      bool read(Component& c, FieldReader& r) const override {
        std::int32_t v = 0;
        if (!r.read(v)) return false;
        if (v < lo || v > hi) {
          return r.fail("must be from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                        std::to_string(v));
        }
        static_cast<T&>(c).*member = v;
        return true;
      }
    };
    auto s = std::make_unique<Slot>();
    s->member = member;
    s->lo = lo;
    s->hi = hi;
    add_field(name, std::move(s));
  }

  /// A float field that only makes sense within a range (a size, a count of metres):
  /// any other authored value is an error of the scene file, reported with its place.
  void field(std::string_view name, float T::*member, FloatRange range) { ranged_field(name, member, range); }

  /// A vector field each of whose numbers only makes sense within a range (a box's
  /// size, an offset in metres).
  void field(std::string_view name, Vec3 T::*member, FloatRange range) { ranged_field(name, member, range); }

  /// A string field that must hold one of a list of names.
  void field(std::string_view name, std::string T::*member, NameList list) {
    struct Slot final : FieldInfo {
      std::string T::*member;
      NameList list;
      bool read(Component& c, FieldReader& r) const override {
        std::string v;
        if (!r.read(v)) return false;
        if (!list.holds(v)) {
          std::string known;
          for (const std::string_view n : list.names) known += (known.empty() ? "\"" : ", \"") + std::string(n) + "\"";
          return r.fail("unknown name '" + v + "' (one of " + known + ")");
        }
        static_cast<T&>(c).*member = std::move(v);
        return true;
      }
    };
    auto s = std::make_unique<Slot>();
    s->member = member;
    s->list = list;
    add_field(name, std::move(s));
  }

  /// A check of the whole component once its authored fields are read; an error stops
  /// the scene as a field's does.
  void check(std::optional<FieldError> (*fn)(const T&)) { set_check(fn); }
  /// The same check as the component's own member
  ///   bool check_authored(std::string& field, std::string& message) const;
  /// which names the field and says why, and returns false, for what it refuses.
  void check(bool (T::*fn)(std::string& field, std::string& message) const) {
    set_check([fn](const T& c) -> std::optional<FieldError> {
      FieldError e;
      if ((c.*fn)(e.field, e.message)) return std::nullopt;
      return e;
    });
  }

  void handler(std::string_view name, void (T::*fn)()) {
    struct Slot final : HandlerInfo {
      void (T::*fn)();
      void call(Component& c, std::int32_t) const override { (static_cast<T&>(c).*fn)(); }
    };
    auto s = std::make_unique<Slot>();
    s->name = std::string(name);
    s->fn = fn;
    type_.handlers.push_back(std::move(s));
  }

  /// An int handler; min and max bound the argument a scene or an input line may
  /// give it (an index into the script's arrays, say).
  void handler(std::string_view name, void (T::*fn)(std::int32_t), std::int32_t min = INT32_MIN,
               std::int32_t max = INT32_MAX) {
    struct Slot final : HandlerInfo {
      void (T::*fn)(std::int32_t);
      void call(Component& c, std::int32_t arg) const override { (static_cast<T&>(c).*fn)(arg); }
    };
    auto s = std::make_unique<Slot>();
    s->name = std::string(name);
    s->takes_int = true;
    s->arg_min = min;
    s->arg_max = max;
    s->fn = fn;
    type_.handlers.push_back(std::move(s));
  }

  /// The class sits once in its scene: objects its fields name directly must have
  /// names unique in the scene.
  void once_per_scene() { type_.once_per_scene = true; }

 private:
  // Float and vector fields alike: every number must lie within range.
  template <class F>
  void ranged_field(std::string_view name, F T::*member, FloatRange range) {
    struct Slot final : FieldInfo {
      F T::*member;
      FloatRange range;
      bool read(Component& c, FieldReader& r) const override {
        F v(0.0f);
        if (!r.read(v)) return false;
        std::span<const float> numbers;
        if constexpr (std::is_same_v<F, Vec3>) {
          numbers = std::span<const float>(&v[0], 3);
        } else {
          numbers = std::span<const float>(&v, 1);
        }
        if (!numbers_inside(r, numbers, range)) return false;
        static_cast<T&>(c).*member = v;
        return true;
      }
    };
    auto s = std::make_unique<Slot>();
    s->member = member;
    s->range = range;
    add_field(name, std::move(s));
  }

  // Every field kind: named, then kept in declaration order.
  FieldInfo& add_field(std::string_view name, std::unique_ptr<FieldInfo> s) {
    s->name = std::string(name);
    type_.fields.push_back(std::move(s));
    return *type_.fields.back();
  }

  template <class Fn>
  void set_check(Fn fn) {
    struct Slot final : CheckInfo {
      explicit Slot(Fn f) : fn(std::move(f)) {}
      Fn fn;
      std::optional<FieldError> run(const Component& c) const override { return fn(static_cast<const T&>(c)); }
    };
    type_.check = std::make_unique<Slot>(std::move(fn));
  }

  ComponentType& type_;
};

/// Every component class the scene files may name. A room's types may be added again
/// (tests set up one room, then the whole engine): a name already known is kept.
class ComponentRegistry {
 public:
  template <class T>
  void add() {
    if (find(T::kind) != nullptr) return;
    auto type = std::make_unique<ComponentType>();
    type->name = std::string(T::kind);
    type->make = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    type->is = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    Describe<T> d(*type);
    T::describe(d);
    for (auto& h : type->handlers) h->qualified = type->name + "." + h->name;
    types_.push_back(std::move(type));
  }
  const ComponentType* find(std::string_view name) const;
  /// "Class.Handler" split and looked up; nullptrs when unknown.
  std::pair<const ComponentType*, const HandlerInfo*> find_handler(std::string_view qualified) const;

 private:
  std::vector<std::unique_ptr<ComponentType>> types_;
};

}  // namespace tb
