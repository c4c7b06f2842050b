#include "archive/ImportTempFolder.h"

#include "archive/ExclusiveFile.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/FreeName.h"
#include "platform/Paths.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace lx {

namespace {

// A folder of its own, not a link to one and not "." or "..".
bool IsOwnFolder(const platform::DirEntry& entry) {
  return entry.name != "." && entry.name != ".." && (entry.attr & platform::kAttrDirectory) != 0 &&
         (entry.attr & platform::kAttrSymLink) == 0;
}

// The folders one level below each folder at the top of `root` (the unpacked profiles, in an
// import): the pieces its removal is shared out in.
// What cannot be listed is left to the removal of the whole, which reports it.
std::vector<std::string> SecondLevelFolders(const std::string& root) {
  std::vector<std::string> folders;
  try {
    platform::FolderEnumeration top(root + "*");
    platform::DirEntry entry;
    while (top.Next(entry)) {
      if (!IsOwnFolder(entry)) continue;
      const std::string folder = root + entry.name + platform::kPathDelim;
      platform::FolderEnumeration below(folder + "*");
      platform::DirEntry inner;
      while (below.Next(inner)) {
        if (IsOwnFolder(inner)) folders.push_back(folder + inner.name);
      }
    }
  } catch (const Error&) {
    // Only the sharing out is lost: RemoveTree's removal of the whole meets the same folder and
    // names what stays of it.
  }
  return folders;
}

// Removes `root` with everything in it. Tens of thousands of small files cost the kernel as much
// to remove as to write: two threads share the folders below the top, then what is left goes.
// Returns what stayed, as platform::RemoveAsFarAsPossible does.
std::vector<std::string> RemoveTree(const std::string& root) {
  const std::vector<std::string> pieces = SecondLevelFolders(root);
  if (pieces.size() > 1) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t i = next++; i < pieces.size(); i = next++) {
        // What stays is tried again, and reported, with the whole tree below.
        platform::RemoveAsFarAsPossible(pieces[i]);
      }
    };
    std::thread helper;
    try {
      helper = std::thread(work);
    } catch (const std::system_error&) {
      // No second thread: this one does it all.
    }
    work();
    if (helper.joinable()) helper.join();
  }
  return platform::RemoveAsFarAsPossible(root);
}

}  // namespace

std::string CreateExclusiveFolder(const std::string& parent, const std::string& stem) {
  platform::CreateFolderTree(parent);
  return platform::CreateUnderFreeName(platform::NumberedNames(parent + stem),
                                       [](const std::string& path) {
                                         platform::CreateFolder(path);
                                         return path + platform::kPathDelim;
                                       });
}

TlxImportTempFolder::TlxImportTempFolder(std::vector<std::string>* leftovers)
    : path_(CreateExclusiveFolder(platform::TempFolder(), "LYProfileImport_" + LocalTimeStamp())),
      leftovers_(leftovers) {}

TlxImportTempFolder::~TlxImportTempFolder() {
  try {
    std::vector<std::string> left = RemoveTree(path_);
    if (leftovers_ != nullptr) leftovers_->insert(leftovers_->end(), left.begin(), left.end());
  } catch (...) {
    // Out of memory while removing: nothing more can be done or said from here.
  }
}

}  // namespace lx
