/*
 * Exercises the property stream format: each entry is a name, one blank, then the value's bytes,
 * whose form depends on the type declared for that name. Decoding needs a lookup from name to
 * type, either the shared DeclaredType table or a class's own PropertyTypeOf. Without it the
 * value's length is unknown, so no name means no decode. Applying a stream to a control or window
 * decodes it whole with the target's names, matched without regard to case, and then assigns the
 * entries in stream order.
 */
#include "toolkit/property_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/error.h"
#include "toolkit/window.h"

namespace {

using tk::Color;
using tk::PropertyEntry;
using tk::PropertyValue;

// Each int becomes one char with the same low byte, so values above 0x7F build the intended bytes.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) {
    out += static_cast<char>(v);
  }
  return out;
}

// Encodes a stream of exactly one entry.
std::string Encode(std::string name, PropertyValue value) {
  const std::vector<PropertyEntry> entries{{std::move(name), std::move(value)}};
  return tk::EncodeProperties(entries);
}

// Types come from the shared declared-name table and not from any one class.
std::vector<PropertyEntry> DecodeDeclared(std::string_view bytes) {
  return tk::DecodeProperties(bytes, [](std::string_view name) { return tk::DeclaredType(name); });
}

TEST(TkPropertyStreamTest, WorkedEntriesByteForByte) {
  struct Case {
    const char* name;
    PropertyValue value;
    std::string valueBytes;
  };
  // Integers take 8 bytes and floats 4, doubles 8, booleans and font units 1. A string is a 4-byte
  // count of bytes, low byte first, then those bytes: 6 for "System", 2 for the two-byte text, 17
  // for the accuracy text, and four zero bytes for an empty string. A colour's value is written
  // low byte first, so 0x00FF0000 gives 00 00 FF 00.
  const Case cases[] = {
      {"Width", int64_t{765}, Bytes({0xFD, 0x02, 0, 0, 0, 0, 0, 0})},
      {"Visible", true, Bytes({0x01})},
      {"FontSize", 8.0f, Bytes({0, 0, 0, 0x41})},
      {"X1", 193.0, Bytes({0, 0, 0, 0, 0, 0x20, 0x68, 0x40})},
      {"FontName", std::string("System"), Bytes({6, 0, 0, 0}) + "System"},
      {"Text", std::string("\xCE\xA9"), Bytes({2, 0, 0, 0, 0xCE, 0xA9})},
      {"Text", std::string("A/D accuracy  \xC2\xB1:"),
       Bytes({17, 0, 0, 0}) + "A/D accuracy  \xC2\xB1:"},
      {"Text", std::string(), Bytes({0, 0, 0, 0})},
      {"BackgroundColor", Color{0x00FFFFFF}, Bytes({0xFF, 0xFF, 0xFF, 0x00})},
      {"TextColor", Color{0x00FF0000}, Bytes({0x00, 0x00, 0xFF, 0x00})},
      {"LineColor", Color::Rgb(0xBE, 0x26, 0x1E), Bytes({0x1E, 0x26, 0xBE, 0x00})},
      {"Index", tk::kNoIndex, Bytes({0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"FontUnit", tk::FontUnit{0}, Bytes({0})},
      {"InitialValue", std::string("E6\r\nE12"), Bytes({7, 0, 0, 0}) + "E6\r\nE12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected stream is the name, a blank, then the value bytes. The case must encode to it
    // and decode back to the same name and value.
    const std::string expected = std::string(c.name) + " " + c.valueBytes;
    EXPECT_EQ(Encode(c.name, c.value), expected);
    const std::vector<PropertyEntry> decoded = DecodeDeclared(expected);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].name, c.name);
    EXPECT_EQ(decoded[0].value, c.value);
  }
}

TEST(TkPropertyStreamTest, ColorChannelsAndDeclaredTypes) {
  // A colour's value is laid out as 0x00RRGGBB, as both Red() here and Rgb below show.
  const Color red{0x00FF0000};
  EXPECT_EQ(red.Red(), 0xFF);
  EXPECT_EQ(red.Green(), 0);
  EXPECT_EQ(Color::Rgb(0xFE, 0xFF, 0xF8).value, 0x00FEFFF8u);
  EXPECT_EQ(tk::DeclaredType("Multiline"), tk::PropertyType::Boolean);
  // MACPROCID is found though the window stream spells it MacProcID, so DeclaredType ignores case.
  EXPECT_EQ(tk::DeclaredType("MACPROCID"), tk::PropertyType::Integer);
  EXPECT_EQ(tk::DeclaredType("TextAlignment"), tk::PropertyType::Integer);
  EXPECT_EQ(tk::DeclaredType("FontUnit"), tk::PropertyType::FontUnit);
  // Unknown names and the empty name give nullopt, not a default type.
  EXPECT_EQ(tk::DeclaredType("Backdrop"), std::nullopt);
  EXPECT_EQ(tk::DeclaredType(""), std::nullopt);
}

TEST(TkPropertyStreamTest, EncodeRefusesUnknownNamesAndWrongTypes) {
  // Encoding does not convert: an undeclared name, a double for an Integer and an integer for a
  // Boolean all throw.
  EXPECT_THROW(Encode("Colour", Color{}), tk::UnsupportedFormatError);
  EXPECT_THROW(Encode("Width", 765.0), tk::UnsupportedFormatError);
  EXPECT_THROW(Encode("Visible", int64_t{1}), tk::UnsupportedFormatError);
}

// The calculator window's stream, as the form gives it.
std::string MainWindowStream() {
  // The entries in the window stream's own order, 22 in all.
  const std::vector<PropertyEntry> entries = {
      {"Width", int64_t{765}},
      {"Height", int64_t{569}},
      {"MinimumWidth", int64_t{64}},
      {"MinimumHeight", int64_t{64}},
      {"MaximumWidth", int64_t{32000}},
      {"MaximumHeight", int64_t{32000}},
      {"Type", int64_t{0}},
      {"Title", std::string("Tanzo Calculator")},
      {"HasCloseButton", true},
      {"HasMaximizeButton", false},
      {"HasMinimizeButton", true},
      {"HasFullScreenButton", false},
      {"Resizeable", false},
      {"Composite", false},
      {"MacProcID", int64_t{0}},
      {"FullScreen", false},
      {"DefaultLocation", int64_t{0}},
      {"Visible", true},
      {"HasBackgroundColor", false},
      {"BackgroundColor", Color{0x00FFFFFF}},
      {"MenuBarVisible", true},
      {"LiveResize", true},
  };
  return tk::EncodeProperties(entries);
}

TEST(TkPropertyStreamTest, WindowStreamDecodesWithTheWindowsOwnNames) {
  tk::Window window;
  const std::string stream = MainWindowStream();
  // Typed by the window's own names, the stream decodes to 22 entries and re-encodes to identical
  // bytes.
  const std::vector<PropertyEntry> entries = tk::DecodeProperties(
      stream, [&](std::string_view name) { return window.PropertyTypeOf(name); });
  ASSERT_EQ(entries.size(), 22u);
  EXPECT_EQ(entries.front().name, "Width");
  EXPECT_EQ(entries[14].name, "MacProcID");
  EXPECT_EQ(entries.back().name, "LiveResize");
  EXPECT_EQ(tk::EncodeProperties(entries), stream);
  // A text field's name is no window property.
  EXPECT_EQ(window.PropertyTypeOf("Text"), std::nullopt);
}

TEST(TkPropertyStreamTest, EveryCutShortStreamFailsCleanly) {
  const std::string stream = MainWindowStream();
  // Entry boundaries, where a shorter stream is still whole.
  std::vector<size_t> boundaries{0};
  {
    const auto entries = DecodeDeclared(stream);
    for (size_t n = 1; n <= entries.size(); ++n) {
      // Encoding the first n entries gives exactly the first bytes of the full stream, so these
      // sizes are the offsets where an entry ends.
      boundaries.push_back(tk::EncodeProperties(std::span(entries).first(n)).size());
    }
  }
  // Every other prefix length cuts a name, its blank or its value bytes, and must throw
  // UnsupportedFormatError. Cutting inside the 8 bytes after "Width " is one such case.
  for (size_t length = 0; length < stream.size(); ++length) {
    SCOPED_TRACE(length);
    // A copy of exactly that length, so that a read past its end is caught by
    // the sanitizer build.
    const std::string cut = stream.substr(0, length);
    const bool whole = std::find(boundaries.begin(), boundaries.end(), length) != boundaries.end();
    if (whole) {
      EXPECT_NO_THROW(DecodeDeclared(cut));
    } else {
      EXPECT_THROW(DecodeDeclared(cut), tk::UnsupportedFormatError);
    }
  }
}

TEST(TkPropertyStreamTest, MalformedStreamsAreRefused) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"unknown name", "Colour " + Bytes({1, 2, 3, 4})},
      {"name without its blank", "Visible"},
      {"empty name", " " + Bytes({1})},
      {"string count beyond the end", "Text " + Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + "abc"},
      {"string count one too many", "Text " + Bytes({4, 0, 0, 0}) + "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(DecodeDeclared(c.bytes), tk::UnsupportedFormatError);
  }
  // No lookup at all knows no name.
  EXPECT_THROW(tk::DecodeProperties(Encode("Visible", true), nullptr), tk::UnsupportedFormatError);
}

TEST(TkPropertyStreamTest, NamesMatchWithoutRegardToCase) {
  tk::Label label;
  // "Multiline" and "TEXT" reach the label's properties although their case differs.
  tk::ApplyPropertyStream(label, "Multiline " + Bytes({1}) + "TEXT " + Bytes({2, 0, 0, 0}) + "Hi");
  EXPECT_TRUE(label.MultiLine());
  EXPECT_EQ(label.Text(), "Hi");
  // Property lookup by name ignores case as well.
  EXPECT_EQ(std::get<bool>(label.Property("multiline")), true);

  tk::Window window;
  tk::ApplyPropertyStream(window, Encode("MacProcID", int64_t{7}));
  EXPECT_EQ(std::get<int64_t>(window.Property("MacProcId")), 7);
}

TEST(TkPropertyStreamTest, ApplyingUsesTheClassesOwnNames) {
  tk::Label label;
  // "HasBorder" is declared, but not by labels: the stream cannot be read.
  EXPECT_THROW(tk::ApplyPropertyStream(label, Encode("HasBorder", true)),
               tk::UnsupportedFormatError);
  // A stream that does not decode assigns nothing, not even its good entries.
  const std::string stream = Encode("Text", std::string("kept out")) + "Bogus " + Bytes({1});
  // Decoding finishes before anything is assigned, so the good Text entry ahead of "Bogus" leaves
  // the label's text empty.
  EXPECT_THROW(tk::ApplyPropertyStream(label, stream), tk::UnsupportedFormatError);
  EXPECT_EQ(label.Text(), "");
  // Names no Qt widget knows are kept and read back.
  tk::TextField field;
  tk::ApplyPropertyStream(field, Encode("DataField", std::string("x")) + Encode("LockRight", true) +
                                     Encode("TabPanelIndex", int64_t{3}));
  EXPECT_EQ(std::get<std::string>(field.Property("DataField")), "x");
  EXPECT_EQ(std::get<bool>(field.Property("LockRight")), true);
  EXPECT_EQ(std::get<int64_t>(field.Property("TabPanelIndex")), 3);
  // A kept property that was never set reads back as an empty string.
  EXPECT_EQ(std::get<std::string>(field.Property("ValidationMask")), "");
  // A name the class lacks throws on reading, and a value of the wrong type throws on setting.
  EXPECT_THROW(field.Property("Caption"), tk::UnsupportedFormatError);
  EXPECT_THROW(field.SetProperty("Width", 3.0), tk::UnsupportedFormatError);
}

TEST(TkPropertyStreamTest, EntriesTakeEffectInStreamOrder) {
  tk::TextField field;
  // Later entries overwrite earlier ones: Text ends as "second", and Index ends as 6 after first
  // taking kNoIndex.
  tk::ApplyPropertyStream(field, Encode("Text", std::string("first")) +
                                     Encode("Text", std::string("second")) +
                                     Encode("Index", tk::kNoIndex) + Encode("Index", int64_t{6}));
  EXPECT_EQ(field.Text(), "second");
  EXPECT_EQ(field.Index(), 6);
}

}  // namespace
