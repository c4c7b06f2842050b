// Member names, one per line, through name repair and unpacking planning; each line also as a
// profile name turned into a folder name.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "archive/ImportFolderNames.h"
#include "archive/MediaNameRepair.h"

using namespace lx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = fuzz::AsText(data, size);
  std::vector<TlxZipEntry> entries;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    TlxZipEntry entry;
    entry.name = std::string(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::string repaired = RepairEntryName(entry.name);
    fuzz::Check(RepairEntryName(repaired) == repaired,
                "repair not final for \"" + entry.name + "\"");
    const std::string folder = ImportFolderName(entry.name);
    fuzz::Check(!folder.empty() && folder != "." && folder != ".." &&
                    folder.find_first_of("/\\") == std::string::npos,
                "folder name \"" + folder + "\" for profile \"" + entry.name + "\"");
    entries.push_back(std::move(entry));
  }
  fuzz::CheckedPlan(entries);
  return 0;
}
