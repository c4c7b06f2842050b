#pragma once

#include <stdexcept>
#include <string>

namespace lx {

// The engine reports every failure by throwing this, carrying the text the user sees.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lx
