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

// Whether a name is already in use.
using NameTaken = std::function<bool(const std::string&)>;

// `stem` for 0, then `stem` + `separator` + n, each followed by `suffix`:
// "Sunday", "Sunday_1", "Sunday_2" ... or "a.lyprofile.tmp", "a.lyprofile.1.tmp" ...
NameForNumber NumberedNames(std::string stem, std::string separator = "_", std::string suffix = "");

// How many names are tried on the file system before the last failure is left to stand.
inline constexpr int kMaxFreeNameTries = 10000;

// The first number from `from` on whose name `taken` does not report; `limit` when none before
// it is free. Names held in memory may pass a larger limit: the set they are checked against is
// finite, so a free name always comes.
int FirstFreeNumber(const NameForNumber& nameFor, const NameTaken& taken, int from = 0,
                    int limit = kMaxFreeNameTries);

// Creates something under the first free name `nameFor` gives, and returns what `create`
// returned. A name that `taken` reports is passed over; so is one that someone else took between
// the look and the creation (`create` raised and the name is now taken). Any other failure of
// `create` stands, as does the last one when no free name was found.
template <typename Create>
auto CreateUnderFreeName(const NameForNumber& nameFor, Create&& create,
                         const NameTaken& taken = PathExistsQuiet)
    -> std::invoke_result_t<Create&, const std::string&> {
  for (int n = FirstFreeNumber(nameFor, taken);; n = FirstFreeNumber(nameFor, taken, n + 1)) {
    const std::string name = nameFor(n);
    try {
      return create(name);
    } catch (const Error&) {
      if (n >= kMaxFreeNameTries || !taken(name)) throw;
    }
  }
}

}  // namespace lx::platform
