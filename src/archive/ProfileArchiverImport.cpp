// Installing the profiles of a .lyprofile archive.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "archive/CopyFolder.h"
#include "archive/DescriptorRewrite.h"
#include "archive/ExtractPlan.h"
#include "archive/ImportFolderNames.h"
#include "archive/ImportRenames.h"
#include "archive/ImportTempFolder.h"
#include "archive/InstalledFilesCheck.h"
#include "archive/MediaDatabaseFixup.h"
#include "archive/MediaNameRepair.h"
#include "archive/ProfileArchiver.h"
#include "archive/ProfileManifestRead.h"
#include "archive/UnpackWriter.h"
#include "platform/AccessControl.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/PathParts.h"
#include "platform/Paths.h"
#include "profiles/HostFolders.h"
#include "profiles/ProfilesMgr.h"
#include "profiles/VersionTable.h"
#include "zip/ZipCancelled.h"
#include "zip/ZipReader.h"

namespace lx {

namespace {

constexpr char kNoManifest[] = "Archive does not contain a valid manifest file.";
constexpr char kDatabaseWarning[] =
    "Some media filenames were changed for Windows compatibility, but the media database could "
    "not be updated. Some media files may need to be re-linked manually in Lyrimo.";

std::string Native(const std::string& relative) {
  std::string path = relative;
  for (char& c : path) {
    if (c == '/') c = platform::kPathDelim;
  }
  return path;
}

std::int32_t Percent(double done, double total, std::int32_t base, std::int32_t range) {
  return base + static_cast<std::int32_t>(std::trunc(done / total * range));
}

// Member errors from the reader may not say which member failed; the user needs to know.
[[noreturn]] void FailMember(const std::string& name, const std::exception& e) {
  const std::string message = e.what();
  if (message.find(name) != std::string::npos) throw Error(message);
  throw Error(message + " (archive member \"" + name + "\")");
}

// The manifest the archive shows; an empty member was never unpacked, so there is none.
std::unique_ptr<TlxProfileManifest> ReadManifest(TlxZipReader& reader) {
  const std::optional<std::string> bytes = ReadManifestMember(reader);
  if (!bytes || bytes->empty()) throw Error(kNoManifest);
  return TlxProfileManifest::LoadFromStream(*bytes);
}

// A failure while unpacking member `member`. Once the writer failed, its failure is what the user
// sees, named after the member it was writing, whatever the reader raised meanwhile.
[[noreturn]] void FailUnpack(TlxZipReader& reader, UnpackWriter& writer, std::size_t member,
                             const std::exception& e) {
  if (const std::optional<std::size_t> failed = writer.FailedMember()) {
    try {
      writer.Finish();
    } catch (const std::exception& writing) {
      FailMember(reader.Entry(*failed).name, writing);
    }
  }
  FailMember(reader.Entry(member).name, e);
}

// `relative` (as UnpackedPlace gives it) below the unpacking folder `base`; "" for "".
std::string BelowBase(const std::string& base, const std::string& relative) {
  return relative.empty() ? std::string() : base + Native(relative);
}

// A data folder this run made under a fresh name and that no descriptor points at yet: unless
// its profile is completed, it goes again, so that a stopped import leaves no half profile (nor
// a disk full of one).
class UnfinishedDataFolder {
 public:
  UnfinishedDataFolder(std::string path, std::string& leftover)
      : path_(std::move(path)), leftover_(leftover) {}
  ~UnfinishedDataFolder() {
    if (kept_) return;
    try {
      platform::RemoveFolderTree(platform::LongPath(path_));
    } catch (const std::exception& e) {
      leftover_ = e.what();
    }
  }
  UnfinishedDataFolder(const UnfinishedDataFolder&) = delete;
  UnfinishedDataFolder& operator=(const UnfinishedDataFolder&) = delete;
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  std::string& leftover_;
  bool kept_ = false;
};

// A file the archive unpacked, with what the archive records of it.
struct UnpackedFile {
  std::string relative;  // below the unpacking folder, "/"-separated
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
};

class Import {
 public:
  Import(const TlxArchiveProgress& onProgress, const std::atomic<bool>& cancel,
         std::string& warning, bool verify)
      : onProgress_(onProgress), cancel_(cancel), warning_(warning), verify_(verify) {}

  // Unpacks every member below the temporary folder; false when cancelled. This thread reads
  // and inflates, the writer's threads make the folders and files.
  bool Unpack(TlxZipReader& reader) {
    const std::vector<TlxMemberPlan> plans = PlanExtraction(reader.Entries(), renames_);
    double total = 0;
    for (const TlxZipEntry& entry : reader.Entries()) total += entry.uncompressedSize;
    double done = 0;
    UnpackWriter writer;
    for (std::size_t i = 0; i < plans.size(); ++i) {
      if (cancel_.load()) return false;
      const TlxZipEntry& entry = reader.Entry(i);
      const TlxMemberPlan& plan = plans[i];
      try {
        if (plan.action == TlxMemberPlan::Action::Folder) {
          writer.MakeFolder(base_ + Native(plan.relative));
        } else if (plan.action == TlxMemberPlan::Action::File) {
          unpacked_.push_back({plan.relative, entry.uncompressedSize, entry.crc});
          writer.BeginFile(base_ + Native(plan.relative), i);
          reader.Extract(i, writer, &cancel_);
          writer.EndFile();
        }
      } catch (const TlxZipCancelled&) {
        // Seen inside a large member; its partial file goes with the temporary folder.
        return false;
      } catch (const std::exception& e) {
        FailUnpack(reader, writer, i, e);
      }
      done += entry.uncompressedSize;
      if (onProgress_ && total > 0) {
        onProgress_("Extracting: " + plan.displayName, Percent(done, total, 0, 80));
      }
    }
    try {
      writer.Finish();
    } catch (const std::exception& e) {
      // Only the writer fails here, and it names its member.
      FailUnpack(reader, writer, 0, e);
    }
    return !cancel_.load();
  }

  // Installs the profiles at `indices`; false when cancelled.
  bool Install(const TlxProfileManifest& manifest, const std::vector<std::int32_t>& indices,
               std::int32_t targetVersion, std::vector<TlxImportedProfile>* imported) {
    const std::string profilesRoot = TlxProfilesMgr::DirectoryForVersionIndex(targetVersion);
    for (std::size_t i = 0; i < indices.size(); ++i) {
      if (cancel_.load()) return false;
      const std::int32_t index = indices[i];
      if (index < 0 || static_cast<std::size_t>(index) >= manifest.Profiles.size()) continue;
      const TlxProfileManifestEntry& entry = manifest.Profiles[index];
      Report("Importing: " + entry.ProfileName,
             Percent(static_cast<double>(i), static_cast<double>(indices.size()), 80, 20));
      if (!InstallOne(entry.ProfileName, profilesRoot, imported)) return false;
    }
    return true;
  }

  const TlxImportStop& Stop() const { return stop_; }
  const std::string& Base() const { return base_; }
  void SetBase(const std::string& base) { base_ = base; }

  void Report(const std::string& status, std::int32_t percent) const {
    if (onProgress_) onProgress_(status, percent);
  }

 private:
  bool InstallOne(const std::string& profileName, const std::string& profilesRoot,
                  std::vector<TlxImportedProfile>* imported) {
    const std::string source = "profiles/" + profileName + "/" + profileName;
    const std::string dataRelative = UnpackedPlace(renames_, source + " Data", true);
    const std::string sourceData = BelowBase(base_, dataRelative);
    const std::string sourceDescriptor =
        BelowBase(base_, UnpackedPlace(renames_, source + ".lyp", false));

    platform::CreateFolderTree(profilesRoot);
    const std::string documents = CommonDocumentsPath();
    if (documents.size() <= 1) {
      throw Error("The public documents folder could not be determined.");
    }
    const std::string candidate = documents + "Corvanta" + platform::kPathDelim + "Lyrimo" +
                                  platform::kPathDelim + ImportFolderName(profileName);
    // From here until its descriptor is written, a stop leaves this profile half installed.
    stop_.ProfileName = profileName;
    const std::string target = CreateUniqueFolder(candidate, profilesRoot);
    UnfinishedDataFolder unfinished(target, stop_.Leftover);
    platform::GrantFolderAccess(target);

    if (!sourceData.empty() && platform::DirectoryExists(sourceData)) {
      CopyFolder(sourceData, target, cancel_);
    }
    if (cancel_.load()) return false;
    // Proven before the media databases change and before the profile becomes visible.
    if (verify_ && !CheckInstalledFiles(ExpectedBelow(dataRelative, target), cancel_)) {
      return false;
    }
    FixDatabases(target, profileName, RenamesBelow(renames_, dataRelative));

    std::string descriptor;
    if (!sourceDescriptor.empty() && platform::FileExists(sourceDescriptor)) {
      descriptor = profilesRoot + platform::LastPart(target) + ".lyp";
      RewriteAppInstDataDir(sourceDescriptor, descriptor, target);
    } else {
      AddWarning("The archive holds no descriptor file for the profile \"" + profileName +
                 "\": its data was copied to " + target +
                 ", but Lyrimo will not list the profile.");
    }
    unfinished.Keep();
    stop_ = {};
    if (imported) imported->push_back({profileName, target, descriptor});
    return true;
  }

  // The files unpacked below `dataRelative`, where the copy into `target` put them.
  std::vector<TlxExpectedFile> ExpectedBelow(const std::string& dataRelative,
                                             const std::string& target) const {
    std::vector<TlxExpectedFile> files;
    if (dataRelative.empty()) return files;
    const std::string prefix = dataRelative + "/";
    for (const UnpackedFile& file : unpacked_) {
      if (file.relative.compare(0, prefix.size(), prefix) != 0) continue;
      files.push_back({target + platform::kPathDelim + Native(file.relative.substr(prefix.size())),
                       file.size, file.crc});
    }
    return files;
  }

  // Makes the databases of the new data folder follow the files this profile got under new
  // names. Databases left unpatched bring the warning, with what went wrong for each; names the
  // databases had to keep bring a note of their own.
  void FixDatabases(const std::string& target, const std::string& profileName,
                    const TlxFolderRenames& renames) {
    if (renames.moved.empty()) return;
    const TlxFixupResult result = FixupMediaDatabases(target, renames.moved, renames.sharedNames);
    if (!renames.sharedNames.empty()) AddWarning(SharedNamesNote(profileName, renames.sharedNames));
    if (result.complete) return;
    AddWarning(kDatabaseWarning);
    for (const std::string& failure : result.failures) AddWarning(failure);
  }

  void AddWarning(const std::string& text) {
    if (warning_.find(text) != std::string::npos) return;
    if (!warning_.empty()) warning_ += "\r\n";
    warning_ += text;
  }

  const TlxArchiveProgress& onProgress_;
  const std::atomic<bool>& cancel_;
  std::string& warning_;
  bool verify_;
  std::string base_;
  TlxImportRenames renames_;
  std::vector<UnpackedFile> unpacked_;
  TlxImportStop stop_;
};

}  // namespace

void TlxProfileArchiver::ExtractArchive(const std::string& ArchivePath,
                                        const std::vector<std::int32_t>& SelectedIndices,
                                        std::int32_t TargetVersionIndex,
                                        const TlxArchiveProgress& OnProgress,
                                        const std::atomic<bool>& Cancel, std::string& WarningMsg,
                                        std::vector<TlxImportedProfile>* Imported,
                                        TlxImportStop* Stop, bool Verify,
                                        std::vector<std::string>* Leftovers) {
  WarningMsg.clear();
  if (Stop) *Stop = {};
  if (TargetVersionIndex < 0 || TargetVersionIndex >= kVersionCount) {
    throw Error("Unknown Lyrimo version index " + std::to_string(TargetVersionIndex) + ".");
  }
  TlxImportTempFolder temp(Leftovers);
  Import import(OnProgress, Cancel, WarningMsg, Verify);
  // Also on the ways out by an error.
  struct TellStop {
    const Import& import;
    TlxImportStop* out;
    ~TellStop() {
      if (out) *out = import.Stop();
    }
  } tellStop{import, Stop};
  // Every member is written through the extended-length form, in which no name is taken for a
  // device.
  import.SetBase(platform::LongPath(temp.Path()));
  import.Report("Extracting archive...", 0);

  std::unique_ptr<TlxProfileManifest> manifest;
  {
    TlxZipReader reader(ArchivePath);
    if (!import.Unpack(reader)) return;
    manifest = ReadManifest(reader);
  }
  if (!import.Install(*manifest, SelectedIndices, TargetVersionIndex, Imported)) return;
  import.Report("Import complete", 100);
}

}  // namespace lx
