#include "archive/CopyFolder.h"

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/ProfilesMgr.h"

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

// `shown` is `source` as the user knows it, for messages: without the extended-length prefix.
void CopyLevel(const std::string& source, const std::string& dest, const std::string& shown,
               const std::atomic<bool>& cancel) {
  platform::FolderEnumeration listing(source + "*");
  if (!listing.IsOpen()) throw Error("Cannot read folder \"" + shown + "\".");
  platform::DirEntry entry;
  while (listing.Next(entry)) {
    if (entry.name == "." || entry.name == "..") continue;
    if ((entry.attr & platform::kAttrSymLink) == 0) {
      if ((entry.attr & platform::kAttrDirectory) != 0) {
        platform::CreateFolderTree(dest + entry.name);
        CopyLevel(source + entry.name + platform::kPathDelim,
                  dest + entry.name + platform::kPathDelim,
                  shown + entry.name + platform::kPathDelim, cancel);
      } else {
        platform::CreateFolderTree(dest);
        if (!CopyOneFile(source + entry.name, dest + entry.name, cancel)) return;
      }
    }
    if (cancel.load()) return;
  }
  // A listing that broke off is not the end of the folder: the rest would be missing from the
  // copy without a word.
  if (listing.Failed()) throw Error("Cannot read folder \"" + shown + "\".");
}

}  // namespace

void CopyFolder(const std::string& Source, const std::string& Dest,
                const std::atomic<bool>& Cancel) {
  const std::string source = TlxProfilesMgr::TrailingSlash(Source);
  CopyLevel(platform::LongPath(source), platform::LongPath(TlxProfilesMgr::TrailingSlash(Dest)),
            source, Cancel);
}

}  // namespace lx
