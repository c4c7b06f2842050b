// Writing profiles into a .lyprofile archive.
#include <memory>
#include <optional>
#include <string>

#include "archive/ArchiveCopyCheck.h"
#include "archive/CopyFileWithProgress.h"
#include "archive/ExclusiveFile.h"
#include "archive/ExportProfileNames.h"
#include "archive/PartialFile.h"
#include "archive/ProfileArchiver.h"
#include "archive/ProgressBridge.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/PathParts.h"
#include "platform/Paths.h"
#include "platform/Utf8.h"
#include "profiles/AncestorFolders.h"
#include "profiles/ExportSize.h"
#include "profiles/ProfilesMgr.h"
#include "profiles/Shortcut.h"
#include "zip/ZipCancelled.h"
#include "zip/ZipPipeline.h"
#include "zip/ZipWriter.h"

namespace lx {

namespace {

// The shortcut's name as its entry: both extensions off, then every " - Shortcut" (the
// system's addition when a shortcut is made) removed.
std::string CleanShortcutName(const std::string& fileName) {
  std::string name = platform::WithoutExtension(platform::WithoutExtension(fileName));
  const std::string marker = " - shortcut";
  for (;;) {
    const auto at = platform::LowerAscii(name).find(marker);
    if (at == std::string::npos) return name;
    name.erase(at, marker.size());
  }
}

bool IsMediaEntry(const std::string& EntryName) {
  const std::string name = platform::LowerAscii(EntryName);
  return name.find("/videos/") != std::string::npos || name.find("/images/") != std::string::npos ||
         name.find("/audio/") != std::string::npos;
}

// A member's external attributes: the source's own bits, except those that say it is a link.
// The member holds what the link leads to, and an archive has no links.
std::uint32_t StoredAttributes(std::uint32_t sourceAttributes) {
  return sourceAttributes &
         ~static_cast<std::uint32_t>(platform::kAttrSymLink | platform::kAttrReparsePoint);
}

// Whether `path` names a folder (`folder`) or a file; false when it names nothing. lx::Error when
// the system cannot tell.
bool IsKind(const std::string& path, bool folder) {
  if (path.empty()) return false;
  const std::optional<platform::DirEntry> found = platform::EntryOf(path);
  return found && ((found->attr & platform::kAttrDirectory) != 0) == folder;
}

TlxZipWriter::Method MethodFor(const std::string& entryName) {
  return IsMediaEntry(entryName) ? TlxZipWriter::Method::Stored : TlxZipWriter::Method::Deflate;
}

// Removes what this export made at `path`; what could not go is added to `leftovers`.
void RemoveMade(const std::string& path, std::vector<std::string>* leftovers) {
  std::vector<std::string> left = platform::RemoveAsFarAsPossible(path);
  if (leftovers != nullptr) leftovers->insert(leftovers->end(), left.begin(), left.end());
}

// Deletes the temporary archive on every way out; what could not go is added to `leftovers`.
class TempArchive {
 public:
  TempArchive(std::string path, std::vector<std::string>* leftovers)
      : path_(std::move(path)), leftovers_(leftovers) {}
  ~TempArchive() {
    try {
      RemoveMade(path_, leftovers_);
    } catch (...) {
      // Out of memory while removing: nothing more can be done or said from here.
    }
  }
  TempArchive(const TempArchive&) = delete;
  TempArchive& operator=(const TempArchive&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::string>* leftovers_;
};

// The walk of one export over the profiles' data folders.
class ExportWalk {
 public:
  ExportWalk(TlxZipPipeline& writer, bool includeResources, const std::atomic<bool>& cancel)
      : writer_(writer), includeResources_(includeResources), cancel_(cancel) {}

  void AddFolderToArchive(const std::string& Folder, const std::string& EntryPrefix,
                          std::int64_t& DataSize) {
    const std::string base = platform::LongPath(TlxProfilesMgr::TrailingSlash(Folder));
    // A folder link or shortcut back to a folder the walk is inside would never end.
    if (!ancestors_.Enter(base)) return;
    platform::FolderEnumeration listing(base + "*");
    // Gone since the profile was chosen: the profile would be written without it.
    if (!listing.IsOpen()) throw Error("Cannot read folder \"" + Folder + "\".");
    platform::DirEntry entry;
    while (listing.Next(entry)) {
      AddEntry(base, entry, EntryPrefix, DataSize);
      if (cancel_.load()) break;
    }
    ancestors_.Leave();
  }

 private:
  void AddEntry(const std::string& base, const platform::DirEntry& entry,
                const std::string& entryPrefix, std::int64_t& dataSize) {
    if ((entry.attr & platform::kAttrDirectory) != 0) {
      if (entry.name == "." || entry.name == "..") return;
      if (!includeResources_ && platform::EqualsIgnoringAsciiCase(entry.name, "Resources")) return;
      AddFolderToArchive(base + entry.name, entryPrefix + entry.name + "/", dataSize);
      return;
    }
    if (!platform::EqualsIgnoringAsciiCase(platform::ExtensionOf(entry.name), ".lnk")) {
      const std::string entryName = entryPrefix + entry.name;
      TlxZipSourceInfo info;
      info.lastWriteUtc = entry.lastWriteUtc;
      info.attributes = StoredAttributes(entry.attr);
      writer_.AddFile(base + entry.name, entryName, MethodFor(entryName), info);
      dataSize += entry.size;
      return;
    }
    AddShortcut(base + entry.name, entry.name, entryPrefix, dataSize);
  }

  void AddShortcut(const std::string& path, const std::string& fileName,
                   const std::string& entryPrefix, std::int64_t& dataSize) {
    const std::string resolved = ResolveShortcut(path, false);
    if (resolved.empty()) return;
    const std::string target = platform::LongPath(resolved);
    // A target that is gone leaves nothing to take; one that cannot be looked at is an error.
    const std::optional<platform::DirEntry> found = platform::EntryOf(target);
    if (!found) return;
    const std::string cleanName = CleanShortcutName(fileName);
    if ((found->attr & platform::kAttrDirectory) != 0) {
      AddFolderToArchive(target, entryPrefix + cleanName + "/", dataSize);
      return;
    }
    const std::string entryName = entryPrefix + cleanName + platform::ExtensionOf(target);
    TlxZipSourceInfo info = TlxZipWriter::SourceInfoOf(target);
    info.attributes = StoredAttributes(info.attributes);
    writer_.AddFile(target, entryName, MethodFor(entryName), info);
    dataSize += found->size;
  }

  TlxZipPipeline& writer_;
  bool includeResources_;
  const std::atomic<bool>& cancel_;
  AncestorFolders ancestors_;
};

}  // namespace

TlxExportEnd TlxProfileArchiver::CreateArchive(const std::string& DestPath,
                                               const std::vector<const TlxProfile*>& Profiles,
                                               bool IncludeResources,
                                               const TlxArchiveProgress& OnProgress,
                                               const std::atomic<bool>& Cancel, bool Verify,
                                               std::vector<std::string>* Leftovers) {
  // The same figure the space checks asked for, so that the progress ends where they expected.
  const std::int64_t expected = ExportRequiredBytes(Profiles, IncludeResources);

  TlxProfileManifest manifest;
  auto file = CreateExclusiveFile(platform::TempFolder(), "LYProfileExport_" + LocalTimeStamp(),
                                  ".lyprofile");
  TempArchive temp(file->Path(), Leftovers);
  std::vector<TlxZipWrittenMember> written;
  try {
    TlxZipWriter writer(std::move(file));
    TProgressBridge bridge;
    bridge.ArchiveProgress = OnProgress;
    bridge.BasePercent = 0;
    bridge.RangePercent = 50;
    bridge.StatusPrefix = "Adding: ";
    bridge.TotalBytes = expected;
    // Files are read and deflated on other threads; reports still come on this one.
    TlxZipPipeline pipeline(writer);
    // Also seen within a file, so that a large video does not hold up the cancel.
    pipeline.SetCancel(&Cancel);
    pipeline.SetProgress([&bridge](const std::string& source, std::int64_t position) {
      bridge.OnZipProgress(source, position);
    });

    std::vector<std::string> profileNames;
    for (const TlxProfile* profile : Profiles) profileNames.push_back(profile->ProfileName());
    const std::vector<std::string> archiveNames = UniqueArchiveNames(profileNames);

    ExportWalk walk(pipeline, IncludeResources, Cancel);
    for (std::size_t i = 0; i < Profiles.size() && !Cancel.load(); ++i) {
      const TlxProfile& profile = *Profiles[i];
      const std::string& name = archiveNames[i];
      const std::string prefix = "profiles/" + name + "/";
      // A descriptor or data folder gone since the profile was chosen is left out; one that
      // cannot be looked at fails the export rather than leave it out without a word.
      if (IsKind(profile.LYPPath(), false)) {
        // A renamed profile's descriptor follows its new name, where the import looks for it.
        const std::string descriptorName =
            name == profile.ProfileName() ? platform::LastPart(profile.LYPPath()) : name + ".lyp";
        TlxZipSourceInfo info = TlxZipWriter::SourceInfoOf(profile.LYPPath());
        info.attributes = StoredAttributes(info.attributes);
        pipeline.AddFile(profile.LYPPath(), prefix + descriptorName, TlxZipWriter::Method::Deflate,
                         info);
      }
      std::int64_t dataSize = 0;
      if (IsKind(profile.AppInstDataDir(), true)) {
        walk.AddFolderToArchive(profile.AppInstDataDir(), prefix + name + " Data/", dataSize);
      }
      if (Cancel.load()) break;
      TlxProfileManifestEntry entry;
      entry.ProfileName = name;
      entry.LYVersionIndex = profile.LYVersionIndex();
      entry.HasResources = IncludeResources;
      entry.DataSizeBytes = dataSize;
      manifest.Profiles.push_back(std::move(entry));
    }
    // Files still queued are dropped with the pipeline: the archive goes with them.
    if (Cancel.load()) return TlxExportEnd::Cancelled;
    pipeline.Flush();
    // The manifest is added without progress reports.
    pipeline.SetProgress(nullptr);

    std::string document;
    manifest.SaveToStream(document);
    writer.AddBuffer(document, "manifest.json", TlxZipWriter::Method::Deflate);
    writer.Close();
    written = writer.Written();
  } catch (const TlxZipCancelled&) {
    // Cancelled inside a member: the half-written archive is deleted with `temp`.
    return TlxExportEnd::Cancelled;
  }
  if (Cancel.load()) return TlxExportEnd::Cancelled;

  // Until committed, the copy lies beside the destination under a name of its own, and goes
  // again on every way out: the destination is as it was before the export.
  PartialFile copy(DestPath);
  if (!CopyIntoWithProgress(temp.Path(), copy, OnProgress, Cancel, 50, 45)) {
    return TlxExportEnd::Cancelled;
  }
  if (!Verify) {
    copy.Commit();
    if (Cancel.load()) {
      // Cancelled after the copy was complete: the new archive goes again.
      RemoveMade(DestPath, Leftovers);
      return TlxExportEnd::Cancelled;
    }
    if (OnProgress) OnProgress("Export complete", 100);
    return TlxExportEnd::Complete;
  }
  // Proven before it replaces anything: a copy that does not read back leaves an earlier
  // archive at the destination as it was.
  copy.Finish();
  const bool verified =
      VerifyArchiveCopy(copy.Path(), DestPath, written, OnProgress, Cancel, 95, 5);
  // Cancelled while proving it: the archive is complete, and the user keeps it, told that it was
  // not proven.
  copy.Commit();
  if (!verified) return TlxExportEnd::CancelledUnverified;
  if (OnProgress) OnProgress("Export complete", 100);
  return TlxExportEnd::Complete;
}

}  // namespace lx
