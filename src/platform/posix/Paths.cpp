#include "platform/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/PathParts.h"

namespace lx::platform {

namespace {

// There are no shared Windows folders here: a sandbox (tests, the demo, a mounted old disk) names
// them through the environment, otherwise these fixed places stand in for them.
constexpr const char* kDefaultProgramData = "/var/lib/lyrimo/ProgramData";
constexpr const char* kDefaultPublicDocuments = "/var/lib/lyrimo/Public Documents";

std::string FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return (value != nullptr && *value != '\0') ? std::string(value) : std::string(fallback);
}

}  // namespace

bool IsPathDelim(char c) {
  return c == '/';
}

std::string CommonAppDataFolder() {
  return FromEnvironment("LYRIMO_PROGRAMDATA", kDefaultProgramData);
}

std::string CommonDocumentsFolder() {
  return FromEnvironment("LYRIMO_PUBLIC_DOCUMENTS", kDefaultPublicDocuments);
}

std::string TempFolder() {
  std::string folder = FromEnvironment("TMPDIR", "/tmp");
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string ProgramPath() {
  std::string buffer(4096, '\0');
  ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0) return {};
  buffer.resize(static_cast<std::size_t>(length));
  return buffer;
}

std::string ProgramFolder() {
  std::string path = ProgramPath();
  if (path.empty()) return "./";
  return ParentFolder(path);
}

std::string LongPath(const std::string& path) {
  return path;
}

std::string LongPathName(const std::string& path) {
  return path;
}

}  // namespace lx::platform
