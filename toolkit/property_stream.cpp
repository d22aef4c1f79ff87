/*
 * Encodes and decodes property streams, in which each entry is a name, a blank and a value whose
 * width comes from the property's type, not from a tag in the stream. Encoding looks up each name
 * in the table kDeclaredTypes, checks the value's variant alternative against that type and
 * appends the bytes. Decoding asks a caller-given lookup for each name's type and reads that many
 * bytes, so a stream reads back correctly only with the types it was written with.
 * ApplyPropertyStream decodes the whole stream with the target's own lookup before it makes any
 * assignment.
 */
#include "toolkit/property_stream.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "toolkit/error.h"
#include "toolkit/text_number.h"

namespace tk {
namespace {

// Values are copied with memcpy in host byte order, so host order must equal stream order; any
// other machine fails to compile here.
static_assert(std::endian::native == std::endian::little,
              "property streams are read by copying little-endian values");

// Pairs a name with its type; the string_view fields refer to literals, which is what lets the
// table below be constexpr.
struct NamedType {
  std::string_view name;
  PropertyType type;
};

using PT = PropertyType;

// Every property name the program's streams use, with its one declared type:
// the format's own list, which reads a stream without knowing its class. The
// control classes' bindings (toolkit/controls) give the same types; encoding a
// class's stream checks each of its entries against this list.
// clang-format off
constexpr std::array kDeclaredTypes = {
    NamedType{"AllowAutoComplete", PT::Boolean}, NamedType{"AllowAutoDeactivate", PT::Boolean},
    NamedType{"AllowFocus", PT::Boolean},        NamedType{"AllowFocusRing", PT::Boolean},
    NamedType{"AllowSpellChecking", PT::Boolean}, NamedType{"AllowTabs", PT::Boolean},
    NamedType{"Bold", PT::Boolean},              NamedType{"Cancel", PT::Boolean},
    NamedType{"Composite", PT::Boolean},         NamedType{"Default", PT::Boolean},
    NamedType{"DoubleBuffer", PT::Boolean},      NamedType{"Enabled", PT::Boolean},
    NamedType{"FullScreen", PT::Boolean},        NamedType{"HasBackgroundColor", PT::Boolean},
    NamedType{"HasBorder", PT::Boolean},         NamedType{"HasCloseButton", PT::Boolean},
    NamedType{"HasFullScreenButton", PT::Boolean}, NamedType{"HasMaximizeButton", PT::Boolean},
    NamedType{"HasMinimizeButton", PT::Boolean}, NamedType{"Italic", PT::Boolean},
    NamedType{"LiveResize", PT::Boolean},        NamedType{"LockBottom", PT::Boolean},
    NamedType{"LockLeft", PT::Boolean},          NamedType{"LockRight", PT::Boolean},
    NamedType{"LockTop", PT::Boolean},           NamedType{"MenuBarVisible", PT::Boolean},
    NamedType{"MultiLine", PT::Boolean},         NamedType{"Password", PT::Boolean},
    NamedType{"ReadOnly", PT::Boolean},          NamedType{"Resizeable", PT::Boolean},
    NamedType{"Selectable", PT::Boolean},        NamedType{"TabStop", PT::Boolean},
    NamedType{"Transparent", PT::Boolean},       NamedType{"Underline", PT::Boolean},
    NamedType{"Value", PT::Boolean},             NamedType{"Visible", PT::Boolean},
    NamedType{"Height", PT::Integer},            NamedType{"Index", PT::Integer},
    NamedType{"Left", PT::Integer},              NamedType{"MacProcId", PT::Integer},
    NamedType{"MaximumCharactersAllowed", PT::Integer}, NamedType{"MaximumHeight", PT::Integer},
    NamedType{"MaximumWidth", PT::Integer},      NamedType{"MinimumHeight", PT::Integer},
    NamedType{"MinimumWidth", PT::Integer},      NamedType{"SelectedRowIndex", PT::Integer},
    NamedType{"TabIndex", PT::Integer},          NamedType{"TabPanelIndex", PT::Integer},
    NamedType{"Top", PT::Integer},               NamedType{"Width", PT::Integer},
    // Enumerations travel as Integer.
    NamedType{"DefaultLocation", PT::Integer},   NamedType{"MacButtonStyle", PT::Integer},
    NamedType{"TextAlignment", PT::Integer},     NamedType{"Type", PT::Integer},
    NamedType{"VisualState", PT::Integer},
    NamedType{"Thickness", PT::Double},          NamedType{"X1", PT::Double},
    NamedType{"X2", PT::Double},                 NamedType{"Y1", PT::Double},
    NamedType{"Y2", PT::Double},
    NamedType{"FontSize", PT::Single},
    NamedType{"FontUnit", PT::FontUnit},
    NamedType{"BackgroundColor", PT::Color}, NamedType{"LineColor", PT::Color},
    NamedType{"TextColor", PT::Color},
    NamedType{"Caption", PT::String},            NamedType{"DataField", PT::String},
    NamedType{"DataSource", PT::String},         NamedType{"FontName", PT::String},
    NamedType{"Format", PT::String},             NamedType{"Hint", PT::String},
    NamedType{"InitialParent", PT::String},      NamedType{"InitialValue", PT::String},
    NamedType{"Name", PT::String},               NamedType{"Text", PT::String},
    NamedType{"Title", PT::String},              NamedType{"Tooltip", PT::String},
    NamedType{"ValidationMask", PT::String},
};
// clang-format on

size_t WidthOf(PropertyType type) {
  // Gives the width of the fixed part of a value: for String that is only the 4-byte count, and
  // the decoder adds the text length itself (Integer gives 8, FontUnit 1).
  switch (type) {
    case PT::Boolean:
    case PT::FontUnit:
      return 1;
    case PT::Single:
    case PT::Color:
      return 4;
    case PT::Integer:
    case PT::Double:
      return 8;
    case PT::String:
      return 4;  // the byte count; the bytes follow
  }
  // Reached only for a value outside the enumerators.
  return 0;
}

// The caller must first make sure that sizeof(T) bytes remain after pos; memcpy also reads values
// that start at unaligned positions in the stream.
template <class T>
T ReadLittleEndian(std::string_view bytes, size_t pos) {
  T value;
  std::memcpy(&value, bytes.data() + pos, sizeof value);
  return value;
}

// Appends the host bytes of the value, which the static_assert above makes little-endian.
template <class T>
void AppendLittleEndian(std::string& out, T value) {
  char buffer[sizeof value];
  std::memcpy(buffer, &value, sizeof value);
  out.append(buffer, sizeof value);
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

// Relies on PropertyValue listing its alternatives in the order of PropertyType's enumerators; for
// example, a std::string holds index 6, which is String.
PropertyType TypeOf(const PropertyValue& value) { return static_cast<PropertyType>(value.index()); }

PropertyValue ZeroValue(PropertyType type) {
  switch (type) {
    case PT::Boolean:
      return false;
    case PT::Integer:
      return int64_t{0};
    case PT::Double:
      return 0.0;
    case PT::Single:
      return 0.0f;
    case PT::FontUnit:
      return FontUnit{};
    case PT::Color:
      return Color{};
    case PT::String:
      return std::string();
  }
  // Reached only for a value outside the enumerators.
  return std::string();
}

// A linear scan that returns the first match ignoring letter case; for example, "multiline" gives
// Boolean through "MultiLine".
std::optional<PropertyType> DeclaredType(std::string_view name) {
  for (const NamedType& entry : kDeclaredTypes) {
    if (EqualsIgnoringCase(entry.name, name)) {
      return entry.type;
    }
  }
  return std::nullopt;
}

std::string EncodeProperties(std::span<const PropertyEntry> entries) {
  std::string out;
  for (const PropertyEntry& entry : entries) {
    // The entry's own spelling is what goes into the stream, even when it matches the table only
    // ignoring case.
    const std::optional<PropertyType> declared = DeclaredType(entry.name);
    if (!declared) {
      throw UnsupportedFormatError("Unknown property " + Quoted(entry.name));
    }
    // A mismatch here would otherwise give a value of the wrong width and break the decoding of
    // every entry after it.
    if (*declared != TypeOf(entry.value)) {
      throw UnsupportedFormatError("Property " + Quoted(entry.name) +
                                   " has a value of another type than it declares");
    }
    // A blank inside a name would end it early on decoding, since the decoder splits at the first
    // blank.
    if (entry.name.empty() || entry.name.find(' ') != std::string::npos) {
      throw UnsupportedFormatError("Property name " + Quoted(entry.name) + " cannot be encoded");
    }
    out += entry.name;
    out += ' ';
    // Dispatches on the held alternative; int64_t, double and float all take the last branch, each
    // at its own sizeof.
    std::visit(
        [&out](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, bool>) {
            out += static_cast<char>(value ? 1 : 0);
          } else if constexpr (std::is_same_v<T, FontUnit>) {
            // One unsigned byte, matching WidthOf's 1 for FontUnit.
            out += static_cast<char>(value.value);
          } else if constexpr (std::is_same_v<T, Color>) {
            AppendLittleEndian(out, value.value);
          } else if constexpr (std::is_same_v<T, std::string>) {
            // The count field is 32 bits, so any longer text could not be described by it.
            if (value.size() > UINT32_MAX) {
              throw UnsupportedFormatError("Text too long for a property stream");
            }
            AppendLittleEndian(out, static_cast<uint32_t>(value.size()));
            out += value;
          } else {
            AppendLittleEndian(out, value);
          }
        },
        entry.value);
  }
  return out;
}

std::vector<PropertyEntry> DecodeProperties(std::string_view bytes,
                                            const PropertyTypeLookup& typeOf) {
  std::vector<PropertyEntry> entries;
  size_t pos = 0;
  // Entries are read until the bytes run out, because the format has no count or terminator; an
  // empty stream gives an empty vector.
  while (pos < bytes.size()) {
    const size_t blank = bytes.find(' ', pos);
    if (blank == std::string_view::npos) {
      throw UnsupportedFormatError("Property stream ends inside a name at byte " +
                                   std::to_string(pos));
    }
    const std::string_view name = bytes.substr(pos, blank - pos);
    if (name.empty()) {
      throw UnsupportedFormatError("Empty property name at byte " + std::to_string(pos));
    }
    // An empty lookup function counts as knowing no name, so any stream with an entry then throws.
    const std::optional<PropertyType> type = typeOf ? typeOf(name) : std::nullopt;
    if (!type) {
      throw UnsupportedFormatError("Unknown property " + Quoted(name) + " at byte " +
                                   std::to_string(pos));
    }
    pos = blank + 1;
    const size_t width = WidthOf(*type);
    // Cannot underflow: blank is less than bytes.size(), so pos is at most bytes.size().
    if (bytes.size() - pos < width) {
      throw UnsupportedFormatError("Value of " + Quoted(name) + " is cut short");
    }
    PropertyValue value;
    switch (*type) {
      case PT::Boolean:
        // Any nonzero byte reads as true.
        value = bytes[pos] != 0;
        break;
      case PT::Integer:
        value = ReadLittleEndian<int64_t>(bytes, pos);
        break;
      case PT::Double:
        value = ReadLittleEndian<double>(bytes, pos);
        break;
      case PT::Single:
        value = ReadLittleEndian<float>(bytes, pos);
        break;
      case PT::FontUnit:
        value = FontUnit{static_cast<uint8_t>(bytes[pos])};
        break;
      case PT::Color:
        value = Color{ReadLittleEndian<uint32_t>(bytes, pos)};
        break;
      case PT::String: {
        const uint32_t count = ReadLittleEndian<uint32_t>(bytes, pos);
        // Safe from underflow because the width check above guarantees at least 4 bytes; for
        // example, 10 bytes left and a count of 7 gives 6 < 7, which throws.
        if (bytes.size() - pos - width < count) {
          throw UnsupportedFormatError("Text of " + Quoted(name) + " is cut short");
        }
        value = std::string(bytes.substr(pos + width, count));
        // The text is skipped here and the count field by the shared step below; for example, a
        // count of 3 moves pos by 3 + 4 = 7.
        pos += count;
        break;
      }
    }
    pos += width;
    // Copies the name out of the view, so the entries outlive `bytes`.
    entries.push_back(PropertyEntry{std::string(name), std::move(value)});
  }
  return entries;
}

void ApplyPropertyStream(PropertyTarget& target, std::string_view bytes) {
  // Decodes the whole stream first, so a stream that fails to decode assigns nothing; the lambda
  // holds `target` by reference and is used only within this call.
  const std::vector<PropertyEntry> entries = DecodeProperties(
      bytes, [&target](std::string_view name) { return target.PropertyTypeOf(name); });
  for (const PropertyEntry& entry : entries) {
    // Assigned in stream order; a throwing assignment leaves the entries before it already
    // applied.
    target.SetProperty(entry.name, entry.value);
  }
}

}  // namespace tk
