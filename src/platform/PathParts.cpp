/*
 * Cuts names at one index found from the end: LastPart and ParentFolder share theirs, as do
 * ExtensionOf and WithoutExtension, so the two pieces joined give the path back.
 */
#include "platform/PathParts.h"

#include "platform/Paths.h"

namespace lx::platform {

namespace {

// Where the last part of `path` starts.
std::size_t LastPartStart(const std::string& path) {
  std::size_t at = path.size();
  while (at > 0 && !IsPathDelim(path[at - 1])) --at;
  return at;
}

// Where the extension of `path` starts; path.size() when it has none.
std::size_t ExtensionStart(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  // A dot before the last part belongs to a folder: in "a.b/c" the dot is at 1 and the last part
  // starts at 4.
  return dot == std::string::npos || dot < LastPartStart(path) ? path.size() : dot;
}

}  // namespace

std::string LastPart(const std::string& path) {
  return path.substr(LastPartStart(path));
}

std::string ParentFolder(const std::string& path) {
  return path.substr(0, LastPartStart(path));
}

std::string ParentFolderOrDrive(const std::string& path) {
  std::size_t at = path.size();
  while (at > 0 && !IsPathDelim(path[at - 1]) && !(path[at - 1] == ':' && kPathDelim == '\\')) {
    --at;
  }
  return path.substr(0, at);
}

std::string ExtensionOf(const std::string& path) {
  return path.substr(ExtensionStart(path));
}

std::string WithoutExtension(const std::string& path) {
  return path.substr(0, ExtensionStart(path));
}

std::string LastMemberPart(const std::string& memberName) {
  // Without a "/" rfind gives npos, and adding 1 wraps to 0, so the whole name is returned.
  return memberName.substr(memberName.rfind('/') + 1);
}

}  // namespace lx::platform
