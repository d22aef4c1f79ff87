// Property bindings: how a control class takes and gives the entries of its
// property stream. Each class holds one table of bindings in its stream order;
// the names it answers to, their declared types, what SetProperty and
// Property do with them, and the class's stream entries with their defaults
// (toolkit/property_rows.h) all come from that table, so a class states each
// of its property names once.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "toolkit/controls/control_base.h"
#include "toolkit/property_stream.h"

namespace tk {

// A stream value that can stand in a constant table: one alternative per
// PropertyType, in the same order, with texts as string_view.
using StreamDefault = std::variant<bool, int64_t, double, float, FontUnit, Color, std::string_view>;
static_assert(std::variant_size_v<StreamDefault> == std::variant_size_v<PropertyValue>);

struct PropertyBinding {
  using Setter = void (*)(Control& control, const PropertyValue& value);
  using Getter = PropertyValue (*)(const Control& control);

  // The name as the class's stream spells it.
  std::string_view name;
  // The value the class's stream carries unless a form says otherwise; its
  // alternative is the property's declared type.
  StreamDefault streamDefault;
  // Both nullptr for a name with no effect on Qt: the control keeps the value
  // it is given and reads it back.
  Setter set = nullptr;
  Getter get = nullptr;
  // False for a name the class answers to although its stream leaves it out.
  bool streamed = true;

  constexpr PropertyType Type() const { return static_cast<PropertyType>(streamDefault.index()); }
  // The stream default as a property value.
  PropertyValue DefaultValue() const;

  // The same binding with another stream default of its own type.
  constexpr PropertyBinding WithDefault(StreamDefault value) const {
    if (value.index() != streamDefault.index()) {
      throw std::logic_error("A stream default of another type than the property's");
    }
    PropertyBinding changed = *this;
    changed.streamDefault = value;
    return changed;
  }
  // The same binding, answered to but left out of the class's stream.
  constexpr PropertyBinding OutsideStream() const {
    PropertyBinding changed = *this;
    changed.streamed = false;
    return changed;
  }
};

// A control class as its streams see it: its name and its bindings in stream
// order.
struct ControlClass {
  std::string_view name;
  std::span<const PropertyBinding> properties;

  // The binding of that name, letter case ignored; nullptr when the class has
  // none.
  const PropertyBinding* Find(std::string_view propertyName) const;
};

namespace binding_detail {

template <class>
struct GetterTraits;

template <class C, class R>
struct GetterTraits<R (C::*)() const> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
  // How a default of that type is written in a constant table.
  using Default = std::conditional_t<std::is_same_v<Value, std::string>, std::string_view, Value>;
};

}  // namespace binding_detail

// A property the control gives with `Getter` and takes with `Setter`; the
// getter's type is the declared type.
template <auto Getter, auto Setter>
constexpr PropertyBinding Bind(
    std::string_view name,
    typename binding_detail::GetterTraits<decltype(Getter)>::Default streamDefault) {
  using Traits = binding_detail::GetterTraits<decltype(Getter)>;
  using C = typename Traits::Class;
  using T = typename Traits::Value;
  static_assert(std::is_constructible_v<PropertyValue, std::in_place_type_t<T>, T>,
                "a bound property's getter gives a type streams carry");
  return PropertyBinding{
      name, StreamDefault(std::in_place_type<typename Traits::Default>, streamDefault),
      [](Control& control, const PropertyValue& value) {
        (static_cast<C&>(control).*Setter)(std::get<T>(value));
      },
      [](const Control& control) {
        return PropertyValue(std::in_place_type<T>, (static_cast<const C&>(control).*Getter)());
      }};
}

// A property the control keeps without acting on it.
constexpr PropertyBinding Kept(std::string_view name, StreamDefault streamDefault) {
  return PropertyBinding{name, streamDefault};
}

// The bindings most classes share, with the value their streams carry.
// clang-format off
inline constexpr PropertyBinding kAllowAutoDeactivate = Kept("AllowAutoDeactivate", true);
inline constexpr PropertyBinding kAllowFocusRing = Kept("AllowFocusRing", true);
inline constexpr PropertyBinding kAllowTabs      = Kept("AllowTabs", false);
inline constexpr PropertyBinding kBold           = Bind<&Control::Bold, &Control::SetBold>("Bold", false);
inline constexpr PropertyBinding kDataField      = Kept("DataField", "");
inline constexpr PropertyBinding kDataSource     = Kept("DataSource", "");
inline constexpr PropertyBinding kEnabled        = Bind<&Control::Enabled, &Control::SetEnabled>("Enabled", true);
inline constexpr PropertyBinding kFontName       = Bind<&Control::FontName, &Control::SetFontName>("FontName", "System");
inline constexpr PropertyBinding kFontSize       = Bind<&Control::FontSize, &Control::SetFontSize>("FontSize", 0.0f);
inline constexpr PropertyBinding kFontUnit       = Bind<&Control::FontUnit, &Control::SetFontUnit>("FontUnit", FontUnit{0});
inline constexpr PropertyBinding kHeight         = Bind<&Control::Height, &Control::SetHeight>("Height", 20);
inline constexpr PropertyBinding kIndex          = Bind<&Control::Index, &Control::SetIndex>("Index", kNoIndex);
inline constexpr PropertyBinding kInitialParent  = Bind<&Control::InitialParent, &Control::SetInitialParent>("InitialParent", "");
inline constexpr PropertyBinding kItalic         = Bind<&Control::Italic, &Control::SetItalic>("Italic", false);
inline constexpr PropertyBinding kLeft           = Bind<&Control::Left, &Control::SetLeft>("Left", 0);
inline constexpr PropertyBinding kLockBottom     = Kept("LockBottom", false);
inline constexpr PropertyBinding kLockLeft       = Kept("LockLeft", false);
inline constexpr PropertyBinding kLockRight      = Kept("LockRight", false);
inline constexpr PropertyBinding kLockTop        = Kept("LockTop", false);
inline constexpr PropertyBinding kName           = Bind<&Control::Name, &Control::SetName>("Name", "");
inline constexpr PropertyBinding kTabIndex       = Bind<&Control::TabIndex, &Control::SetTabIndex>("TabIndex", 0);
inline constexpr PropertyBinding kTabPanelIndex  = Kept("TabPanelIndex", int64_t{0});
inline constexpr PropertyBinding kTabStop        = Bind<&Control::TabStop, &Control::SetTabStop>("TabStop", true);
inline constexpr PropertyBinding kTooltip        = Bind<&Control::Tooltip, &Control::SetTooltip>("Tooltip", "");
inline constexpr PropertyBinding kTop            = Bind<&Control::Top, &Control::SetTop>("Top", 0);
inline constexpr PropertyBinding kTransparent    = Bind<&Control::Transparent, &Control::SetTransparent>("Transparent", true);
inline constexpr PropertyBinding kUnderline      = Bind<&Control::Underline, &Control::SetUnderline>("Underline", false);
inline constexpr PropertyBinding kVisible        = Bind<&Control::Visible, &Control::SetVisible>("Visible", true);
inline constexpr PropertyBinding kWidth          = Bind<&Control::Width, &Control::SetWidth>("Width", 0);
// clang-format on

}  // namespace tk
