#pragma once

#include <optional>
#include <string>

namespace lx::test {

// Points the process's temporary folder ($TMPDIR here, %TMP% and %TEMP% on Windows) at `folder`
// for the object's life, so that what a run leaves there is the test's alone; the variables are
// put back as they were at the end.
class TempRedirect {
 public:
  explicit TempRedirect(const std::string& folder);
  ~TempRedirect();
  TempRedirect(const TempRedirect&) = delete;
  TempRedirect& operator=(const TempRedirect&) = delete;

 private:
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
#ifdef _WIN32
  Saved saved_[2] = {{"TMP", {}}, {"TEMP", {}}};
#else
  Saved saved_[1] = {{"TMPDIR", {}}};
#endif
};

}  // namespace lx::test
