#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "platform/Error.h"
#include "platform/FileSystem.h"

namespace lx::platform {

// The n-th name to try when a name is taken: n = 0 is the name wanted, 1, 2, ... its numbered
// variants.
using NameForNumber = std::function<std::string(int n)>;

// `stem` for 0, then `stem` + `separator` + n, each followed by `suffix`:
// "Sunday", "Sunday_1", "Sunday_2" ... or "a.lyprofile.tmp", "a.lyprofile.1.tmp" ...
NameForNumber NumberedNames(std::string stem, std::string separator = "_", std::string suffix = "");

// How many names are tried before the last failure is left to stand.
inline constexpr int kMaxFreeNameTries = 10000;

// Creates something under the first free name `nameFor` gives, and returns what `create`
// returned. A name that `taken` reports is passed over; so is one that someone else took between
// the look and the creation (`create` raised and the name is now taken). Any other failure of
// `create` stands, as does the last one when no free name was found.
template <typename Create>
auto CreateUnderFreeName(const NameForNumber& nameFor, Create&& create,
                         const std::function<bool(const std::string&)>& taken = PathExistsQuiet)
    -> std::invoke_result_t<Create&, const std::string&> {
  for (int n = 0;; ++n) {
    const std::string name = nameFor(n);
    const bool last = n >= kMaxFreeNameTries;
    if (!last && taken(name)) continue;
    try {
      return create(name);
    } catch (const Error&) {
      if (last || !taken(name)) throw;
    }
  }
}

}  // namespace lx::platform
