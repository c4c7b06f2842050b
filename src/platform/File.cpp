/*
 * Moves whole files between disk and memory, each through one File that lives for the call.
 */
#include "platform/File.h"

#include <vector>

namespace lx::platform {

std::string ReadWholeFile(const std::string& path) {
  File file(path, File::Mode::Read);
  std::string content;
  content.reserve(static_cast<std::size_t>(file.Size()));
  std::vector<char> buffer(1 << 16);
  while (std::size_t n = file.Read(buffer.data(), buffer.size())) content.append(buffer.data(), n);
  return content;
}

void WriteWholeFile(const std::string& path, const std::string& data) {
  File file(path, File::Mode::CreateAlways);
  file.Write(data.data(), data.size());
  // Closing here lets a failure reach the caller, which the destructor could not do.
  file.Close();
}

}  // namespace lx::platform
