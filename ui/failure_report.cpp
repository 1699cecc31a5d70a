// Walks a chain of nested exceptions into readable lines.
#include "failure_report.h"

#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#endif

namespace tervik {

namespace {

std::string type_name(const std::type_info& type) {
#if __has_include(<cxxabi.h>)
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  if (status == 0 && name) return name.get();
#endif
  return type.name();
}

// Recurses once per nested exception, so A wrapping B gives A's line at depth 0, then B's
// "вызвано" line at depth 1. `failure` must not be null, as std::rethrow_exception requires.
void describe(std::exception_ptr failure, int depth, std::string& out) {
  out += depth == 0 ? "Сбой при запуске Tervik: " : "  вызвано: ";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    out += type_name(typeid(e)) + ": " + e.what() + "\n";
    try {
      // Throws only if `e` carries a nested exception; without the inner try it would escape
      // describe, since a sibling catch doesn't cover this handler.
      std::rethrow_if_nested(e);
    } catch (...) {
      describe(std::current_exception(), depth + 1, out);
    }
  } catch (...) {
    out += "исключение неизвестного типа\n";
  }
}

}  // namespace

std::string describe_failure(std::exception_ptr failure) {
  std::string out;
  describe(failure, 0, out);
  return out;
}

}  // namespace tervik
