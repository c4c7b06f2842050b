#include "archive/CopyFolder.h"

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/ProfilesMgr.h"

#include <memory>
#include <vector>

namespace lx {

namespace {

// A cancel is looked at between steps of this size, so that a video of several GiB does not
// keep the user waiting.
constexpr std::size_t kCopyStep = 8u << 20;

// Copies one file, to its end even when it grew meanwhile; false when `cancel` stopped it. A
// file cut short by the cancel is removed: what stays in the new data folder is whole files only.
bool CopyOneFile(const std::string& from, const std::string& to, const std::atomic<bool>& cancel) {
  platform::File source(from, platform::File::Mode::Read);
  platform::File dest(to, platform::File::Mode::CreateAlways);
  for (;;) {
    if (cancel.load()) {
      dest.Close();
      platform::RemoveFile(to);
      return false;
    }
    if (platform::CopyRange(source, dest, kCopyStep) == 0) break;
  }
  dest.Close();
  return true;
}

// One folder of the walk: its listing, open while the folders below it are copied, and where its
// paths end in the walk's buffers.
struct Level {
  std::unique_ptr<platform::FolderEnumeration> listing;
  std::size_t sourceEnd;
  std::size_t destEnd;
  std::size_t shownEnd;
};

// Copies the tree depth first. The open listings are kept on the heap and the paths in one buffer
// each, so a tree many hundred levels deep (an archive can carry one) costs no stack and no copy
// of the path per level. `shown` is `source` as the user knows it, for messages: without the
// extended-length prefix. Each path ends in a delimiter.
void CopyTree(std::string source, std::string dest, std::string shown,
              const std::atomic<bool>& cancel) {
  std::vector<Level> levels;
  auto enter = [&] {
    auto listing = std::make_unique<platform::FolderEnumeration>(source + "*");
    if (!listing->IsOpen()) throw Error("Cannot read folder \"" + shown + "\".");
    levels.push_back({std::move(listing), source.size(), dest.size(), shown.size()});
  };
  enter();
  platform::DirEntry entry;
  while (!levels.empty()) {
    const Level& level = levels.back();
    source.resize(level.sourceEnd);
    dest.resize(level.destEnd);
    shown.resize(level.shownEnd);
    if (!level.listing->Next(entry)) {
      // A listing that broke off is not the end of the folder: the rest would be missing from
      // the copy without a word.
      if (level.listing->Failed()) throw Error("Cannot read folder \"" + shown + "\".");
      levels.pop_back();
      if (cancel.load()) return;
      continue;
    }
    if (entry.name == "." || entry.name == "..") continue;
    if ((entry.attr & platform::kAttrSymLink) == 0) {
      if ((entry.attr & platform::kAttrDirectory) != 0) {
        platform::CreateFolderTree(dest + entry.name);
        source += entry.name + platform::kPathDelim;
        dest += entry.name + platform::kPathDelim;
        shown += entry.name + platform::kPathDelim;
        enter();
        continue;  // the cancel is looked at when this folder is done
      }
      platform::CreateFolderTree(dest);
      if (!CopyOneFile(source + entry.name, dest + entry.name, cancel)) return;
    }
    if (cancel.load()) return;
  }
}

}  // namespace

void CopyFolder(const std::string& Source, const std::string& Dest,
                const std::atomic<bool>& Cancel) {
  const std::string source = TlxProfilesMgr::TrailingSlash(Source);
  CopyTree(platform::LongPath(source), platform::LongPath(TlxProfilesMgr::TrailingSlash(Dest)),
           source, Cancel);
}

}  // namespace lx
