#include "TempRedirect.h"

#include <cstdlib>

namespace lx::test {

namespace {

// The C runtime's setter also changes the system's copy on Windows, which GetTempPathW reads.
void SetVariable(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
  _putenv_s(name, value ? value->c_str() : "");
#else
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
#endif
}

}  // namespace

TempRedirect::TempRedirect(const std::string& folder) {
  for (Saved& saved : saved_) {
    if (const char* before = std::getenv(saved.name)) saved.value = before;
    SetVariable(saved.name, folder);
  }
}

TempRedirect::~TempRedirect() {
  for (const Saved& saved : saved_) SetVariable(saved.name, saved.value);
}

}  // namespace lx::test
