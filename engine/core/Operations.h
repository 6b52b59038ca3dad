#pragma once
// Named operations: a component class lists the operations that may be called by name (messages,
// delayed calls, animation events, button bindings of scenes). Unknown names do nothing.
//
//   static const eng::OperationRegistrar<Door> kDoorOps{
//       {"Open", &Door::Open}, {"SetCode", &Door::SetCode}};
//   static const eng::OperationRegistrar<Enemy, Human> kEnemyOps{...};  // also finds Human's
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>

namespace eng {

class Component;

// The one optional argument of a named call.
using OpArg = std::variant<std::monostate, int, float, std::string>;

class Operations {
public:
  using Invoker = std::function<void(Component&, const OpArg&)>;

  static void add(std::type_index type, std::string name, Invoker invoker);
  static void setBase(std::type_index type, std::type_index base);
  // Calls the named operation on the component's class (or a registered base class).
  // Returns false when there is none or the argument cannot be converted.
  static bool call(Component& c, std::string_view name, const OpArg& arg = {});
  static bool has(const Component& c, std::string_view name);
};

// One entry of a registrar: an operation name and a member function of T.
template <class T>
struct OperationEntry {
  std::string name;
  Operations::Invoker invoker;

  OperationEntry(std::string n, void (T::*fn)())
      : name(std::move(n)), invoker([fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }) {}
  OperationEntry(std::string n, void (T::*fn)(int))
      : name(std::move(n)), invoker([fn](Component& c, const OpArg& a) {
          (static_cast<T&>(c).*fn)(std::holds_alternative<int>(a)     ? std::get<int>(a)
                                   : std::holds_alternative<float>(a) ? int(std::get<float>(a))
                                                                      : 0);
        }) {}
  OperationEntry(std::string n, void (T::*fn)(float))
      : name(std::move(n)), invoker([fn](Component& c, const OpArg& a) {
          (static_cast<T&>(c).*fn)(std::holds_alternative<float>(a) ? std::get<float>(a)
                                   : std::holds_alternative<int>(a) ? float(std::get<int>(a))
                                                                    : 0.0f);
        }) {}
  OperationEntry(std::string n, void (T::*fn)(const std::string&))
      : name(std::move(n)), invoker([fn](Component& c, const OpArg& a) {
          static const std::string kEmpty;
          (static_cast<T&>(c).*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : kEmpty);
        }) {}
  // Any other callable taking (T&, const OpArg&).
  OperationEntry(std::string n, std::function<void(T&, const OpArg&)> f)
      : name(std::move(n)), invoker([f](Component& c, const OpArg& a) { f(static_cast<T&>(c), a); }) {}
};

template <class T, class Base = void>
struct OperationRegistrar {
  OperationRegistrar(std::initializer_list<OperationEntry<T>> entries) {
    if constexpr (!std::is_void_v<Base>) Operations::setBase(typeid(T), typeid(Base));
    for (auto& e : entries) Operations::add(typeid(T), e.name, e.invoker);
  }
};

}  // namespace eng
