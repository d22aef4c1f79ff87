// Property streams: the initial-properties record of a window or control.
//
// A stream is a plain concatenation of entries: the property's ASCII name, one
// blank (0x20), then the value with no type tag, encoded by the declared type of
// that property (all numbers little-endian):
//   Boolean 1 byte; Integer (and integer enumerations) 8 bytes signed;
//   Double 8 bytes; Single 4 bytes; FontUnit 1 unsigned byte;
//   Color 4 bytes of 0xTTRRGGBB (stream order blue, green, red, transparency);
//   String a 32-bit byte count, then that many UTF-8 bytes.
// There is no header, count or terminator.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tk {

enum class PropertyType { Boolean, Integer, Double, Single, FontUnit, Color, String };

// 0xTTRRGGBB: TT transparency (0 = opaque), then red, green, blue.
struct Color {
  uint32_t value = 0;
  constexpr uint8_t Red() const { return static_cast<uint8_t>(value >> 16); }
  constexpr uint8_t Green() const { return static_cast<uint8_t>(value >> 8); }
  constexpr uint8_t Blue() const { return static_cast<uint8_t>(value); }
  constexpr uint8_t Transparency() const { return static_cast<uint8_t>(value >> 24); }
  static constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return Color{(uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b}};
  }
  friend constexpr bool operator==(Color, Color) = default;
};

// A font unit travels as one unsigned byte.
struct FontUnit {
  uint8_t value = 0;
  friend constexpr bool operator==(FontUnit, FontUnit) = default;
};

// One alternative per PropertyType, in the same order.
using PropertyValue = std::variant<bool, int64_t, double, float, FontUnit, Color, std::string>;

struct PropertyEntry {
  std::string name;
  PropertyValue value;
  friend bool operator==(const PropertyEntry&, const PropertyEntry&) = default;
};

// The Index value of a control that is no control-array element.
inline constexpr int64_t kNoIndex = -2147483648LL;

PropertyType TypeOf(const PropertyValue& value);
// The value of that type a property reads as while nothing was assigned to it:
// false, 0, an opaque black, "".
PropertyValue ZeroValue(PropertyType type);

// The declared type of a property name used anywhere in the program's streams
// (each name has one type in every class that carries it); the comparison
// ignores letter case. Empty for a name no class declares.
std::optional<PropertyType> DeclaredType(std::string_view name);

// Encodes entries in the given order. Throws tk::UnsupportedFormatError when a name is not
// declared or its value is not of the declared type, so that a table typo
// fails at once instead of producing a stream that decodes wrongly.
std::string EncodeProperties(std::span<const PropertyEntry> entries);

// Decodes a stream, taking each value's width from `typeOf` (the declared
// types of the class the stream is meant for). Throws
// tk::UnsupportedFormatError for an unknown
// name, a name without its blank, or a value cut short; never reads past the
// end of `bytes`.
using PropertyTypeLookup = std::function<std::optional<PropertyType>(std::string_view name)>;
std::vector<PropertyEntry> DecodeProperties(std::string_view bytes,
                                            const PropertyTypeLookup& typeOf);

// Something a stream can be applied to: a window or a control. Property names
// compare without regard to letter case ("Multiline" is the label's
// "MultiLine", "MacProcID" the window's "MacProcId").
class PropertyTarget {
 public:
  virtual ~PropertyTarget() = default;

  // The declared type of a property of this object's class; empty when the
  // class has no property of that name.
  virtual std::optional<PropertyType> PropertyTypeOf(std::string_view name) const = 0;
  // Assigns a value with the same effect as an assignment in code (Visible
  // True shows the object, InitialParent places a control in its container).
  // Throws tk::Error for an unknown name or a value of another type.
  virtual void SetProperty(std::string_view name, const PropertyValue& value) = 0;
  // The current value; throws tk::Error for an unknown name.
  virtual PropertyValue Property(std::string_view name) const = 0;
};

// Applies a stream to an object: decodes it with the object's own declared
// types and assigns the entries in stream order. A stream that does not decode
// (unknown name, value cut short) raises tk::UnsupportedFormatError before any
// entry is assigned; an assignment that fails raises its error and leaves the
// entries before it assigned.
void ApplyPropertyStream(PropertyTarget& target, std::string_view bytes);

}  // namespace tk
