/*
 * Builds numbered candidate names and searches them in order for the first not in use.
 */
#include "platform/FreeName.h"

#include <utility>

namespace lx::platform {

NameForNumber NumberedNames(std::string stem, std::string separator, std::string suffix) {
  return [stem = std::move(stem), separator = std::move(separator),
          suffix = std::move(suffix)](int n) {
    return n == 0 ? stem + suffix : stem + separator + std::to_string(n) + suffix;
  };
}

int FirstFreeNumber(const NameForNumber& nameFor, const NameTaken& taken, int from, int limit) {
  int n = from;
  while (n < limit && taken(nameFor(n))) ++n;
  // `limit` itself is never put to `taken`, so the name for that number may be in use.
  return n;
}

}  // namespace lx::platform
