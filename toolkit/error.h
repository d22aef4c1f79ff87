// The toolkit's run-time failures. Every failure the toolkit raises is a
// tk::Error; the subclasses let callers and tests tell the kinds apart.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace tk {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An object was needed and there was none (no window, no menu bar, no picture).
class NilObjectError : public Error {
 public:
  using Error::Error;
};

// An index or a lookup key that names nothing (a control name or array index
// the window does not hold, a menu item name the bar does not hold).
class OutOfBoundsError : public Error {
 public:
  using Error::Error;
};

// A verifying cast found an object of another class.
class TypeMismatchError : public Error {
 public:
  using Error::Error;
};

// Bytes that cannot be read as what they claim to be (a malformed or
// truncated property stream, an unknown property name, a value of the wrong
// type for its property).
class UnsupportedFormatError : public Error {
 public:
  using Error::Error;
};

// A file could not be created, written or closed.
class IOError : public Error {
 public:
  using Error::Error;
};

// The file could not even be created (a missing folder, no permission, a
// file its mode protects): nothing was written.
class FileNotCreatedError : public IOError {
 public:
  using IOError::IOError;
};

namespace detail {
[[noreturn]] void ThrowCastError(const std::type_info& from, const std::type_info& to);
[[noreturn]] void ThrowNilCast(const std::type_info& to);
}  // namespace detail

// The verifying cast: the object as a T, or TypeMismatchError when it is not one.
template <class T, class U>
requires std::is_polymorphic_v<U> T& CheckCast(U& object) {
  if (auto* result = dynamic_cast<T*>(&object)) {
    return *result;
  }
  detail::ThrowCastError(typeid(object), typeid(T));
}

// Same for a pointer; a null pointer raises NilObjectError.
template <class T, class U>
requires std::is_polymorphic_v<U> T& CheckCast(U* object) {
  if (object == nullptr) {
    detail::ThrowNilCast(typeid(T));
  }
  return CheckCast<T>(*object);
}

// Same for a shared reference; the result shares ownership with the argument.
template <class T, class U>
std::shared_ptr<T> CheckCast(const std::shared_ptr<U>& object) {
  if (object == nullptr) {
    detail::ThrowNilCast(typeid(T));
  }
  if (auto result = std::dynamic_pointer_cast<T>(object)) {
    return result;
  }
  detail::ThrowCastError(typeid(*object), typeid(T));
}

}  // namespace tk
