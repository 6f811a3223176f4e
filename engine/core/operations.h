#pragma once
// Operations by name. Each component class declares the named operations it offers in one table
// beside its definition:
//
//   // in the class:            BL_OPERATIONS_DECLARE();
//   // in the .cpp:             BL_OPERATIONS(Bee, engine::Component,
//                                  BL_OP(Bee, WalkAnimation),
//                                  BL_OP(Bee, moveUp))
//
// An operation is a member function taking nothing or one argument (int, float, bool, std::string,
// a Vec, a Ref or any copyable type); it may return void, anything else (ignored) or a Routine,
// which is then started on the component. Tables chain to the base class's table.

#include <any>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Routine;
using OpArg = std::any;

namespace detail {
void startRoutineFromOperation(Component& c, Routine&& r);
void logBadOperationArgument(std::string_view op, const OpArg& given, const char* expected);

template <class A>
bool convertArg(const OpArg& in, A& out) {
  if (const A* p = std::any_cast<A>(&in)) {
    out = *p;
    return true;
  }
  if constexpr (std::is_arithmetic_v<A>) {
    if (const int* p = std::any_cast<int>(&in)) return out = static_cast<A>(*p), true;
    if (const float* p = std::any_cast<float>(&in)) return out = static_cast<A>(*p), true;
    if (const double* p = std::any_cast<double>(&in)) return out = static_cast<A>(*p), true;
    if (const bool* p = std::any_cast<bool>(&in)) return out = static_cast<A>(*p), true;
    if (const long* p = std::any_cast<long>(&in)) return out = static_cast<A>(*p), true;
    if (!in.has_value()) return out = A{}, true;
  }
  if constexpr (std::is_same_v<A, std::string>) {
    if (const char* const* p = std::any_cast<const char*>(&in)) return out = *p, true;
    if (const std::string_view* p = std::any_cast<std::string_view>(&in)) return out = std::string(*p), true;
  }
  return false;
}
}  // namespace detail

struct Operation {
  using Fn = void (*)(Component&, const OpArg&, std::string_view name);
  std::string_view name;
  Fn fn = nullptr;
};

class OperationTable {
 public:
  OperationTable(const OperationTable* base, std::vector<Operation> ops) : base_(base), ops_(std::move(ops)) {}
  // Looks the name up here, then in the base tables. Null when nobody offers it.
  Operation::Fn find(std::string_view name) const {
    for (const OperationTable* t = this; t; t = t->base_) {
      for (const Operation& op : t->ops_) {
        if (op.name == name) return op.fn;
      }
    }
    return nullptr;
  }

 private:
  const OperationTable* base_;
  std::vector<Operation> ops_;
};

template <auto MemFn>
struct OperationThunk;

template <class C, class R, R (C::*MemFn)()>
struct OperationThunk<MemFn> {
  static void call(Component& c, const OpArg&, std::string_view) {
    if constexpr (std::is_same_v<R, Routine>) {
      detail::startRoutineFromOperation(c, (static_cast<C&>(c).*MemFn)());
    } else {
      (static_cast<C&>(c).*MemFn)();
    }
  }
};

template <class C, class R, class A, R (C::*MemFn)(A)>
struct OperationThunk<MemFn> {
  static void call(Component& c, const OpArg& arg, std::string_view name) {
    using Arg = std::remove_cvref_t<A>;
    Arg value{};
    if (!detail::convertArg<Arg>(arg, value)) {
      detail::logBadOperationArgument(name, arg, typeid(Arg).name());
      return;
    }
    if constexpr (std::is_same_v<R, Routine>) {
      detail::startRoutineFromOperation(c, (static_cast<C&>(c).*MemFn)(value));
    } else {
      (static_cast<C&>(c).*MemFn)(value);
    }
  }
};

template <auto MemFn>
constexpr Operation makeOperation(std::string_view name) {
  return Operation{name, &OperationThunk<MemFn>::call};
}

}  // namespace engine

#define BL_OPERATIONS_DECLARE()                                  \
  static const ::engine::OperationTable& operationTableStatic(); \
  const ::engine::OperationTable* operations() const override { return &operationTableStatic(); }

#define BL_OP(Class, name) ::engine::makeOperation<&Class::name>(#name)

#define BL_OPERATIONS(Class, Base, ...)                                                        \
  const ::engine::OperationTable& Class::operationTableStatic() {                              \
    static const ::engine::OperationTable table(&Base::operationTableStatic(), {__VA_ARGS__}); \
    return table;                                                                              \
  }
