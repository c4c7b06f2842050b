#pragma once

#include <string>
#include <utility>

#include "platform/Error.h"

namespace lx::platform {

// A failed operation on one file. The message reads `action "path". cause`; the parts stay
// apart so that a caller can put its own text first, or name the file the user chose instead of
// a helper file beside it, without losing the system's reason.
class FileError : public Error {
 public:
  FileError(std::string action, std::string path, std::string cause)
      : Error(action + " \"" + path + "\". " + cause),
        action_(std::move(action)),
        path_(std::move(path)),
        cause_(std::move(cause)) {}

  const std::string& Action() const { return action_; }
  const std::string& Path() const { return path_; }
  // The system's text, such as "No space left on device".
  const std::string& Cause() const { return cause_; }

 private:
  std::string action_;
  std::string path_;
  std::string cause_;
};

}  // namespace lx::platform
