/*
 * Reads archives and folders back into plain containers that tests can compare.
 */
#include "ExportTestSupport.h"

#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "zip/ZipReader.h"

namespace lx::test {

ArchiveContent ReadArchive(const std::string& path) {
  ArchiveContent content;
  TlxZipReader reader(path);
  for (std::size_t i = 0; i < reader.Count(); ++i) {
    const TlxZipEntry& entry = reader.Entry(i);
    content.names.push_back(entry.name);
    // If two members share a name, names lists both while the maps keep the later one.
    content.data[entry.name] = reader.Read(i);
    content.method[entry.name] = entry.method;
  }
  return content;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::string pattern = folder;
  // Listing needs a pattern, so "out" becomes "out", a delimiter and "*".
  if (pattern.empty() || !platform::IsPathDelim(pattern.back())) pattern += platform::kPathDelim;
  platform::FolderEnumeration listing(pattern + "*");
  platform::DirEntry entry;
  while (listing.Next(entry)) {
    if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
  }
  // Enumeration order depends on the file system; sorting makes results comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace lx::test
