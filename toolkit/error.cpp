/*
 * Builds the messages of the cast failures declared in error.h, with readable class names taken
 * from type_info.
 */
#include "toolkit/error.h"

#include <cxxabi.h>

#include <cstdlib>

namespace tk::detail {
namespace {

std::string Readable(const std::type_info& type) {
  int status = 0;
  // The demangled name is malloc'd and must be freed. On failure, status is nonzero and the raw
  // name is used instead.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  std::free(demangled);
  return name;
}

}  // namespace

void ThrowCastError(const std::type_info& from, const std::type_info& to) {
  throw TypeMismatchError("An object of class " + Readable(from) + " is not a " + Readable(to));
}

void ThrowNilCast(const std::type_info& to) {
  throw NilObjectError("No object to use as a " + Readable(to));
}

}  // namespace tk::detail
