#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lx::test {

// Every member of an archive, read back through the reader (which checks each CRC-32).
struct ArchiveContent {
  std::vector<std::string> names;  // central-directory order
  std::map<std::string, std::string> data;
  std::map<std::string, std::uint16_t> method;
};
ArchiveContent ReadArchive(const std::string& path);

// The names in `folder` (no "." and ".."), sorted.
std::vector<std::string> FolderNames(const std::string& folder);

// Progress calls as they came.
struct ProgressCall {
  std::string status;
  std::int32_t percent;
};

}  // namespace lx::test
