#include "archive/CopyFolder.h"

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/ProfilesMgr.h"

namespace lx {

namespace {

void CopyOneFile(const std::string& from, const std::string& to) {
  platform::File source(from, platform::File::Mode::Read);
  platform::File dest(to, platform::File::Mode::CreateAlways);
  platform::CopyRange(source, dest, static_cast<std::size_t>(source.Size()));
  // A file that grew meanwhile is copied to its end.
  while (platform::CopyRange(source, dest, 1 << 20) > 0) {
  }
  dest.Close();
}

void CopyLevel(const std::string& source, const std::string& dest,
               const std::atomic<bool>& cancel) {
  platform::FolderEnumeration listing(source + "*");
  if (!listing.IsOpen()) throw Error("Cannot read folder \"" + source + "\".");
  platform::DirEntry entry;
  while (listing.Next(entry)) {
    if (entry.name == "." || entry.name == "..") continue;
    if ((entry.attr & platform::kAttrSymLink) == 0) {
      if ((entry.attr & platform::kAttrDirectory) != 0) {
        platform::CreateFolderTree(dest + entry.name);
        CopyLevel(source + entry.name + platform::kPathDelim,
                  dest + entry.name + platform::kPathDelim, cancel);
      } else {
        platform::CreateFolderTree(dest);
        CopyOneFile(source + entry.name, dest + entry.name);
      }
    }
    if (cancel.load()) return;
  }
}

}  // namespace

void CopyFolder(const std::string& Source, const std::string& Dest,
                const std::atomic<bool>& Cancel) {
  CopyLevel(platform::LongPath(TlxProfilesMgr::TrailingSlash(Source)),
            platform::LongPath(TlxProfilesMgr::TrailingSlash(Dest)), Cancel);
}

}  // namespace lx
