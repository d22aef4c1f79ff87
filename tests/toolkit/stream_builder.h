// Builds property streams for tests, entry by entry.
#pragma once

#include <string>
#include <vector>

#include "toolkit/property_stream.h"

namespace tktest {

class Stream {
 public:
  // Appends with no check of name or type, and duplicates are kept. Errors show only when Bytes
  // encodes.
  Stream& Set(std::string name, tk::PropertyValue value) {
    entries_.push_back({std::move(name), std::move(value)});
    return *this;
  }
  Stream& Int(std::string name, int64_t value) { return Set(std::move(name), value); }
  Stream& Bool(std::string name, bool value) { return Set(std::move(name), value); }
  Stream& Text(std::string name, std::string value) {
    return Set(std::move(name), std::move(value));
  }
  // Left, Top, Width, Height.
  Stream& Box(int64_t left, int64_t top, int64_t width, int64_t height) {
    // Appends four Integer entries in this order.
    return Int("Left", left).Int("Top", top).Int("Width", width).Int("Height", height);
  }
  std::string Bytes() const { return tk::EncodeProperties(entries_); }
  // The implicit conversion lets a Stream be passed where a string is expected, encoding anew each
  // time.
  operator std::string() const { return Bytes(); }

 private:
  std::vector<tk::PropertyEntry> entries_;
};

}  // namespace tktest
