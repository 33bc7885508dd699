// The runtime's object model: one base for windows, controls, user objects, menus
// and DataStores, with named events dispatched by a per-class handler table.
//
// A class lists the events (and window functions) that it first declares in its
// table; each entry calls a virtual member, so firing by name reaches the
// most-derived override. A descendant extends a handler by overriding it and calling
// Super:: first, or replaces it by not calling it. Names match without regard to
// case; an unknown name does nothing and is no error.
//
//   class w_ejemplo : public tq5::Window {
//     TQ5_CLASS(w_ejemplo, tq5::Window)
//    public:
//     virtual void ue_cerrar();
//   };
//   TQ5_HANDLERS(w_ejemplo, TQ5_ON(ue_cerrar))     // in the .cpp
//
// Everything runs on the one event-loop thread; nothing here is thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/value.h"

namespace tq5 {

class PowerObject;
class Window;

// Arguments of an event, in the order the event declares them.
using Args = std::span<const Value>;

// A runtime error of a script (reference to an object that does not exist, an index
// out of bounds, an unknown class, ...). It ends the whole event that the runtime
// dispatched; the dispatcher records it and goes on with the next event. Nothing
// else catches it. The dispatcher treats a std::logic_error (a Value type mismatch,
// std::out_of_range from an array) the same way.
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(const std::string& message, std::string where = "")
      : std::runtime_error(message), where_(std::move(where)) {}
  // The handler the error was raised in ("w_ejemplo.open"); filled in by the
  // dispatcher when the thrower left it empty.
  const std::string& where() const { return where_; }
  void set_where(std::string where) { where_ = std::move(where); }

 private:
  std::string where_;
};

// --- handler tables ------------------------------------------------------------------

using HandlerFn = Value (*)(PowerObject&, Args);

struct HandlerEntry {
  const char* name;
  HandlerFn fn;
};

// The handler table of one class, flattened with its ancestors' tables: a name
// listed again in a descendant's table takes that class's entry.
class ClassInfo {
 public:
  ClassInfo(const char* name, const ClassInfo* base, std::initializer_list<HandlerEntry> own);
  const char* name() const { return name_; }
  const ClassInfo* base() const { return base_; }
  // The handler for `event` (any case), or nullptr.
  HandlerFn find(std::string_view event) const;
  // Whether this class is `other` or descends from it.
  bool is_a(const ClassInfo& other) const;

 private:
  const char* name_;
  const ClassInfo* base_;
  std::vector<std::pair<std::string, HandlerFn>> table_;  // lower-case names, sorted
};

namespace detail {

template <class T>
T arg_as(Args args, size_t i) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, Value>) {
    return i < args.size() ? args[i] : Value();
  } else {
    if (i >= args.size() || args[i].is_null()) return U{};
    const Value& v = args[i];
    if constexpr (std::is_same_v<U, bool>) {
      return v.as_bool();
    } else if constexpr (std::is_integral_v<U>) {
      return static_cast<U>(v.as_long());
    } else if constexpr (std::is_same_v<U, std::string>) {
      return v.type() == ValueType::String ? v.as_string() : v.to_display();
    } else if constexpr (std::is_same_v<U, Decimal>) {
      return v.as_decimal();
    } else if constexpr (std::is_same_v<U, double>) {
      return v.as_double();
    } else {
      static_assert(sizeof(U) == 0, "unsupported handler argument type");
    }
  }
}

template <class M>
struct member_traits;
template <class C, class R, class... A>
struct member_traits<R (C::*)(A...)> {
  using cls = C;
  using result = R;
  static constexpr bool takes_args = false;
  static constexpr size_t arity = sizeof...(A);
};
template <class C, class R>
struct member_traits<R (C::*)(Args)> {
  using cls = C;
  using result = R;
  static constexpr bool takes_args = true;
  static constexpr size_t arity = 0;
};

template <class R, class F>
Value to_value(F&& f) {
  if constexpr (std::is_void_v<R>) {
    f();
    return Value();
  } else {
    return Value(f());
  }
}

template <auto M, class C, class R, class... A, size_t... I>
Value call_unpacked(C& self, Args args, R (C::*)(A...), std::index_sequence<I...>) {
  return to_value<R>([&]() -> R { return (self.*M)(arg_as<A>(args, I)...); });
}

// Adaptor from the table's uniform signature to a member handler. Arguments convert
// from Values (a missing or null argument gives the type's empty value; a Value
// parameter receives it as is); a void handler returns null.
template <auto M>
Value adapt(PowerObject& o, Args args) {
  using T = member_traits<decltype(M)>;
  auto& self = static_cast<typename T::cls&>(o);
  if constexpr (T::takes_args) {
    return to_value<typename T::result>([&] { return (self.*M)(args); });
  } else {
    return call_unpacked<M>(self, args, M, std::make_index_sequence<T::arity>{});
  }
}

}  // namespace detail

// Declares the class's handler table; put first in the class body (leaves access
// public). `Super` names the ancestor, for calling its handler first.
#define TQ5_CLASS(cls, base)                                                     \
 public:                                                                         \
  using Self = cls;                                                              \
  using Super = base;                                                            \
  static const ::tq5::ClassInfo& static_class_info();                            \
  const ::tq5::ClassInfo& class_info() const override { return static_class_info(); }

// Defines the table of `cls` (in one .cpp): the handlers `cls` first declares.
#define TQ5_HANDLERS(cls, ...)                                                        \
  const ::tq5::ClassInfo& cls::static_class_info() {                                  \
    static const ::tq5::ClassInfo info(#cls, &cls::Super::static_class_info(),        \
                                       {__VA_ARGS__});                                \
    return info;                                                                      \
  }
// An entry named after the member; TQ5_ON_NAMED gives the event another name.
#define TQ5_ON(member) ::tq5::HandlerEntry{#member, &::tq5::detail::adapt<&Self::member>}
#define TQ5_ON_NAMED(name, member) ::tq5::HandlerEntry{name, &::tq5::detail::adapt<&Self::member>}

// The system events that scripts fire by enumeration (ItemChanged!, ...), and their
// names in the handler tables.
enum class SystemEvent {
  Activate, ButtonClicked, Clicked, Close, CloseQuery, Constructor, Create, DbError, Destroy,
  Destructor, DoubleClicked, GetFocus, ItemChanged, ItemError, ItemFocusChanged, Key, LoseFocus,
  Open, RButtonDown, Resize, RetrieveEnd, RetrieveRow, RetrieveStart, RowFocusChanged,
  ScrollVertical, SelectionChanged, Timer,
};
std::string_view event_name(SystemEvent e);
// The system event that a script's numeric event code stands for, or nullopt for a
// code with no meaning here. Only 80 is known: a window's own system event posted
// by number, which the runtime takes as `activate` (harmless: the window already is
// the active one, and a class that handles activate can stand a second one).
std::optional<SystemEvent> system_event_by_code(int event_code);

// --- object references ---------------------------------------------------------------

// A reference that knows when its object has been destroyed. Copyable, cheap.
class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(PowerObject* o);
  // The object, or nullptr when it has been destroyed (or the reference is empty).
  PowerObject* get() const { return life_.expired() ? nullptr : object_; }
  template <class T>
  T* as() const {
    return dynamic_cast<T*>(get());
  }
  explicit operator bool() const { return get() != nullptr; }
  // Whether the reference was ever set (a destroyed object still counts).
  bool is_set() const { return object_ != nullptr; }

 private:
  PowerObject* object_ = nullptr;
  std::weak_ptr<void> life_;
};

// --- drawing seam ----------------------------------------------------------------------

// What a drawing front end would need to follow the objects. The runtime draws
// nothing; it only tells an attached observer. Not owned.
class ObjectObserver {
 public:
  virtual ~ObjectObserver() = default;
  virtual void object_created(PowerObject&) {}
  virtual void object_destroyed(PowerObject&) {}
  virtual void property_changed(PowerObject&, std::string_view /*property*/) {}
};
// Attaches (or with nullptr detaches) the one observer.
void set_object_observer(ObjectObserver* observer);
ObjectObserver* object_observer();

// --- the base object ---------------------------------------------------------------------

class PowerObject {
 public:
  PowerObject();
  virtual ~PowerObject();
  PowerObject(const PowerObject&) = delete;
  PowerObject& operator=(const PowerObject&) = delete;

  static const ClassInfo& static_class_info();
  virtual const ClassInfo& class_info() const { return static_class_info(); }

  // The class name: the name the object was created under by the registry, else the
  // name of its C++ class's table. Controls answer their own name (see Control).
  virtual std::string ClassName() const;
  void set_class_name(std::string name) { class_name_ = std::move(name); }

  // The instance name ("dw_1"); "" when none.
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  // "w_ejemplo.tab_1.dw_2": the window's class, then the names down to this object.
  std::string path() const;

  // The container (control → tab page → tab → window); nullptr at the top.
  PowerObject* GetParent() const { return parent_; }
  // The window at the top of the parent chain, or nullptr (DataStores, menus).
  Window* owner_window() const;
  // This object as a window, or nullptr.
  virtual Window* as_window() { return nullptr; }

  // Owned children in creation order.
  const std::vector<std::unique_ptr<PowerObject>>& children() const { return children_; }
  // Takes ownership of `child` and appends it; returns it.
  PowerObject& adopt(std::unique_ptr<PowerObject> child);
  // Creates a child of type T named `name`, appends it and returns it (owned here).
  template <class T, class... A>
  T& add(std::string name, A&&... a) {
    auto p = std::make_unique<T>(std::forward<A>(a)...);
    p->set_name(std::move(name));
    T& ref = *p;
    adopt(std::move(p));
    return ref;
  }
  // The child named `name` (any case), searched depth-first through children that
  // hold children; nullptr when there is none.
  PowerObject* find(std::string_view name) const;
  template <class T>
  T* find_as(std::string_view name) const {
    return dynamic_cast<T*>(find(name));
  }

  ObjectRef ref() { return ObjectRef(this); }

  // --- events
  // Runs the event's handler now and returns its result; null when the class has no
  // handler for `event` (no error). A RuntimeError passes through.
  Value TriggerEvent(std::string_view event, Args args = {});
  Value TriggerEvent(std::string_view event, std::initializer_list<Value> args);
  Value TriggerEvent(SystemEvent event, Args args = {}) { return TriggerEvent(event_name(event), args); }
  // Queues the event (first in, first out over all objects); it runs after the
  // running handler chain has returned, and is dropped if this object is destroyed
  // (or its window closed) by then. Returns 1.
  int PostEvent(std::string_view event, std::vector<Value> args = {});
  int PostEvent(SystemEvent event, std::vector<Value> args = {}) {
    return PostEvent(event_name(event), std::move(args));
  }
  // Posts the system event of a numeric event code (system_event_by_code); a code
  // with no meaning queues nothing and gives -1.
  int PostEvent(int event_code, std::vector<Value> args = {});
  // Queues a plain call on this object (a posted SetText, SetItem, SetFocus), dropped
  // like a posted event. `label` names it in the event log.
  void Post(std::string label, std::function<void()> call);
  // Whether the class has a handler for `event`.
  bool has_event(std::string_view event) const { return class_info().find(event) != nullptr; }

  // Arguments for `event` when it is fired without any (a code-fired itemchanged reads
  // row, column and text from the control). Return false to leave them empty.
  virtual bool default_event_args(std::string_view event, std::vector<Value>& args) const { return false; }

  // Destroyed objects of DataStore kind answer true; windows answer true once closed.
  // Posted events to such objects are dropped.
  virtual bool is_gone() const;

 protected:
  // Reports a property change to the observer.
  void changed(std::string_view property);

 private:
  friend class ObjectRef;
  friend struct RuntimeAccess;
  std::shared_ptr<int> life_;
  // Which of create and destroy have been raised on this object, so that the runtime
  // raises them on tab controls and tab pages only when their code did not.
  bool create_raised_ = false;
  bool destroy_raised_ = false;
  std::string class_name_;
  std::string name_;
  PowerObject* parent_ = nullptr;
  std::vector<std::unique_ptr<PowerObject>> children_;
};

// --- structures ------------------------------------------------------------------------------

// A plain record; copied when passed as a parameter or a result (object-reference
// fields still refer to the same objects).
class Structure {
 public:
  virtual ~Structure() = default;
  // The structure type's name ("str_opciones").
  virtual std::string_view ClassName() const = 0;
  virtual std::unique_ptr<Structure> clone() const = 0;
};

// Base for a structure type: `struct str_x : tq5::StructureOf<str_x> { static constexpr
// std::string_view kClassName = "str_x"; ...fields... };`
template <class Derived>
class StructureOf : public Structure {
 public:
  std::string_view ClassName() const override { return Derived::kClassName; }
  std::unique_ptr<Structure> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// An object parameter: null, a (copied) structure or a reference to an object.
class ObjectParm {
 public:
  ObjectParm() = default;
  ObjectParm(const Structure& s) : structure_(s.clone()) {}  // NOLINT: copies
  ObjectParm(PowerObject& o) : object_(&o) {}                // NOLINT: refers
  static ObjectParm null() { return {}; }

  bool is_null() const { return !structure_ && !object_.get(); }
  bool is_structure() const { return structure_ != nullptr; }
  // The structure held, when it is a T; else nullptr. The holder owns it.
  template <class T>
  const T* structure() const {
    return dynamic_cast<const T*>(structure_.get());
  }
  const Structure* structure() const { return structure_.get(); }
  // The object referred to, when it still exists and is a T; else nullptr.
  template <class T = PowerObject>
  T* object() const {
    return object_.template as<T>();
  }
  // The class name of what is held; "" when null.
  std::string ClassName() const;

 private:
  std::shared_ptr<const Structure> structure_;
  ObjectRef object_;
};

// ClassName() as a free function, as scripts call it.
inline std::string ClassName(const PowerObject& o) { return o.ClassName(); }
inline std::string ClassName(const Structure& s) { return std::string(s.ClassName()); }
inline std::string ClassName(const ObjectParm& p) { return p.ClassName(); }

// --- class-wide (shared) variables -----------------------------------------------------------

// Registers a hook that puts class-wide variables back to their start values; run by
// reset_class_variables() ("application restart"). Returns an id for removal.
int add_class_reset_hook(std::function<void()> hook);
void remove_class_reset_hook(int id);
void reset_class_variables();

// One copy of V per class for the application's life: declare in the class as
// `static inline tq5::ClassWide<shared_vars> shared;` and read `shared->field`.
// reset_class_variables() gives back a default-constructed V (the declared values).
template <class V>
class ClassWide {
 public:
  ClassWide() : id_(add_class_reset_hook([this] { value_ = V{}; })) {}
  ~ClassWide() { remove_class_reset_hook(id_); }
  ClassWide(const ClassWide&) = delete;
  ClassWide& operator=(const ClassWide&) = delete;
  V* operator->() { return &value_; }
  V& operator*() { return value_; }

 private:
  V value_{};
  int id_;
};

// --- arrays ------------------------------------------------------------------------------------

// An unbounded array of the language, indexed from 1. Assigning to any index grows it
// (the indexes skipped hold T's empty value); UpperBound() is the highest index set,
// 0 while empty. Reading an index outside 1..UpperBound() is a RuntimeError, as is
// writing to an index below 1. Copied by value, like the language's arrays.
//
//   tq5::Array<std::string> is_columnas;
//   is_columnas[10] = "nit";          // UpperBound(is_columnas) == 10
template <class T>
class Array {
 public:
  Array() = default;
  Array(std::initializer_list<T> items) : items_(items) {}

  // The assignment form: grows the array to `index` when needed.
  T& operator[](int64_t index) {
    if (index < 1) throw RuntimeError("Índice de arreglo fuera de límites: " + std::to_string(index));
    if (static_cast<uint64_t>(index) > items_.size()) items_.resize(static_cast<size_t>(index));
    return items_[static_cast<size_t>(index - 1)];
  }
  // The reading form: never grows.
  const T& operator[](int64_t index) const { return at(index); }
  const T& at(int64_t index) const {
    if (index < 1 || static_cast<uint64_t>(index) > items_.size())
      throw RuntimeError("Índice de arreglo fuera de límites: " + std::to_string(index));
    return items_[static_cast<size_t>(index - 1)];
  }
  int64_t UpperBound() const { return static_cast<int64_t>(items_.size()); }
  bool empty() const { return items_.empty(); }
  void clear() { items_.clear(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  friend bool operator==(const Array&, const Array&) = default;

 private:
  std::deque<T> items_;  // not a vector: Array<bool> must hand out real references
};

// A fixed array of the language, indexed Lower..Lower+N-1 (`is_meses_incluir[1..12]`
// is FixedArray<bool, 12>); every element starts at T's empty value. Any index
// outside the bounds, read or written, is a RuntimeError.
template <class T, int64_t N, int64_t Lower = 1>
class FixedArray {
  static_assert(N > 0, "a fixed array holds at least one element");

 public:
  T& operator[](int64_t index) { return items_[slot(index)]; }
  const T& operator[](int64_t index) const { return items_[slot(index)]; }
  static constexpr int64_t LowerBound() { return Lower; }
  static constexpr int64_t UpperBound() { return Lower + N - 1; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  friend bool operator==(const FixedArray&, const FixedArray&) = default;

 private:
  static size_t slot(int64_t index) {
    if (index < Lower || index > UpperBound())
      throw RuntimeError("Índice de arreglo fuera de límites: " + std::to_string(index));
    return static_cast<size_t>(index - Lower);
  }
  std::array<T, static_cast<size_t>(N)> items_{};
};

// UpperBound(array) and LowerBound(array), as scripts call them.
template <class T>
int64_t UpperBound(const Array<T>& a) {
  return a.UpperBound();
}
template <class T>
int64_t LowerBound(const Array<T>&) {
  return 1;
}
template <class T, int64_t N, int64_t L>
int64_t UpperBound(const FixedArray<T, N, L>&) {
  return FixedArray<T, N, L>::UpperBound();
}
template <class T, int64_t N, int64_t L>
int64_t LowerBound(const FixedArray<T, N, L>&) {
  return L;
}

}  // namespace tq5
