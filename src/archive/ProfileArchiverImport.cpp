// Installing the profiles of a .lyprofile archive.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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
#include "platform/FlushBatch.h"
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
  ~UnfinishedDataFolder() { Remove(); }
  UnfinishedDataFolder(const UnfinishedDataFolder&) = delete;
  UnfinishedDataFolder& operator=(const UnfinishedDataFolder&) = delete;
  void Keep() { kept_ = true; }
  // Removes the folder unless it was kept; what could not be removed goes to the leftover.
  void Remove() {
    if (kept_) return;
    kept_ = true;
    try {
      platform::RemoveFolderTree(platform::LongPath(path_));
    } catch (const std::exception& e) {
      leftover_ = e.what();
    }
  }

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

// A chosen profile whose data is unpacked straight into its new data folder, instead of into the
// temporary folder and copied from there: each file is created and written once.
struct DataDestination {
  std::string profileName;
  std::string dataRelative;  // the data folder below the unpacking folder, as planned
  std::string target;        // the new data folder
  std::string leftover;      // what its removal could not remove
  std::unique_ptr<platform::FlushBatch> flush;
  std::unique_ptr<UnfinishedDataFolder> unfinished;
};

class Import {
 public:
  Import(const TlxArchiveProgress& onProgress, const std::atomic<bool>& cancel,
         std::string& warning, bool verify)
      : onProgress_(onProgress), cancel_(cancel), warning_(warning), verify_(verify) {}

  // Plans the unpacking and makes the new data folder of each profile chosen once, so that the
  // unpacking writes its files there.
  void Prepare(TlxZipReader& reader, const TlxProfileManifest& manifest,
               const std::vector<std::int32_t>& indices, std::int32_t targetVersion) {
    plans_ = PlanExtraction(reader.Entries(), renames_);
    profilesRoot_ = TlxProfilesMgr::DirectoryForVersionIndex(targetVersion);
    for (const std::int32_t index : indices) {
      if (!Chosen(manifest, index)) continue;
      const std::string& name = manifest.Profiles[index].ProfileName;
      // A profile chosen twice is installed twice, each copy from the unpacking folder.
      const bool twice =
          std::count_if(indices.begin(), indices.end(), [&](std::int32_t other) {
            return Chosen(manifest, other) && manifest.Profiles[other].ProfileName == name;
          }) > 1;
      const std::string dataRelative = DataRelative(name);
      if (twice || dataRelative.empty()) continue;
      auto made = std::make_unique<DataDestination>();
      made->profileName = name;
      made->dataRelative = dataRelative;
      // Listed before anything else can fail, so that Finish removes the folder whatever follows.
      destinations_.push_back(std::move(made));
      DataDestination& destination = *destinations_.back();
      destination.target = MakeDataFolder(name);
      destination.unfinished =
          std::make_unique<UnfinishedDataFolder>(destination.target, destination.leftover);
      platform::GrantFolderAccess(destination.target);
      destination.flush = std::make_unique<platform::FlushBatch>(destination.target);
    }
  }

  // Unpacks every member below the temporary folder, or into its new data folder; false when
  // cancelled. This thread reads and inflates, the writer's threads make the folders and files.
  bool Unpack(TlxZipReader& reader) {
    double total = 0;
    for (const TlxZipEntry& entry : reader.Entries()) total += entry.uncompressedSize;
    double done = 0;
    UnpackWriter writer;
    for (std::size_t i = 0; i < plans_.size(); ++i) {
      if (cancel_.load()) return false;
      const TlxZipEntry& entry = reader.Entry(i);
      const TlxMemberPlan& plan = plans_[i];
      try {
        if (plan.action == TlxMemberPlan::Action::Folder) {
          writer.MakeFolder(PlaceOf(plan.relative).first);
        } else if (plan.action == TlxMemberPlan::Action::File) {
          unpacked_.push_back({plan.relative, entry.uncompressedSize, entry.crc});
          auto [path, flush] = PlaceOf(plan.relative);
          writer.BeginFile(std::move(path), i, flush);
          reader.Extract(i, writer, &cancel_);
          writer.EndFile();
        }
      } catch (const TlxZipCancelled&) {
        // Seen inside a large member; its partial file goes with its folder.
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
               std::vector<TlxImportedProfile>* imported) {
    for (std::size_t i = 0; i < indices.size(); ++i) {
      if (cancel_.load()) return false;
      const std::int32_t index = indices[i];
      if (!Chosen(manifest, index)) continue;
      const TlxProfileManifestEntry& entry = manifest.Profiles[index];
      Report("Importing: " + entry.ProfileName,
             Percent(static_cast<double>(i), static_cast<double>(indices.size()), 80, 20));
      if (!InstallOne(entry.ProfileName, imported)) return false;
    }
    return true;
  }

  // Removes the new data folders of the profiles not completed, and tells how the import
  // stopped. A folder that could not be removed is the stop's leftover, or one of `leftovers`
  // when the stop has one already.
  TlxImportStop Finish(std::vector<std::string>* leftovers) {
    for (const std::unique_ptr<DataDestination>& destination : destinations_) {
      if (!destination->unfinished) continue;  // its folder was never made
      destination->unfinished->Remove();
      if (destination->leftover.empty()) continue;
      if (stop_.Leftover.empty()) {
        stop_.Leftover = destination->leftover;
        if (stop_.ProfileName.empty()) stop_.ProfileName = destination->profileName;
      } else if (leftovers) {
        leftovers->push_back(destination->leftover);
      }
    }
    destinations_.clear();
    // The folders this import made for the profiles go again when no profile landed in them.
    for (const std::string& folder : madeShared_) platform::RemoveEmptyFolder(folder);
    return stop_;
  }

  void SetBase(const std::string& base) { base_ = base; }

  void Report(const std::string& status, std::int32_t percent) const {
    if (onProgress_) onProgress_(status, percent);
  }

 private:
  static bool Chosen(const TlxProfileManifest& manifest, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < manifest.Profiles.size();
  }

  static std::string SourceOf(const std::string& profileName) {
    return "profiles/" + profileName + "/" + profileName;
  }

  // The profile's data folder below the unpacking folder, "" when the archive holds none.
  std::string DataRelative(const std::string& profileName) const {
    return UnpackedPlace(renames_, SourceOf(profileName) + " Data", true);
  }

  // A new, empty data folder for the profile, under a name no other data folder or descriptor
  // has. The caller opens it to the computer's users once it will remove it on a failure.
  std::string MakeDataFolder(const std::string& profileName) {
    if (!sharedChecked_ && !platform::DirectoryExists(profilesRoot_)) {
      madeShared_.push_back(profilesRoot_);
    }
    platform::CreateFolderTree(profilesRoot_);
    const std::string documents = CommonDocumentsPath();
    if (documents.size() <= 1) {
      throw Error("The public documents folder could not be determined.");
    }
    const std::string maker = documents + "Corvanta";
    const std::string shared = maker + platform::kPathDelim + "Lyrimo";
    if (!sharedChecked_) {
      sharedChecked_ = true;
      if (!platform::DirectoryExists(shared)) madeShared_.push_back(shared);
      if (!platform::DirectoryExists(maker)) madeShared_.push_back(maker);
    }
    const std::string candidate = shared + platform::kPathDelim + ImportFolderName(profileName);
    return CreateUniqueFolder(candidate, profilesRoot_);
  }

  // Where the planned `relative` is written, and the flush batch it belongs to: inside the new
  // data folder of a profile unpacked there, else below the unpacking folder.
  std::pair<std::string, const platform::FlushBatch*> PlaceOf(const std::string& relative) const {
    for (const std::unique_ptr<DataDestination>& destination : destinations_) {
      const std::string& folder = destination->dataRelative;
      if (relative.compare(0, folder.size(), folder) != 0) continue;
      if (relative.size() == folder.size()) {
        return {platform::LongPath(destination->target), nullptr};
      }
      if (relative[folder.size()] != '/') continue;
      return {platform::LongPath(destination->target) + platform::kPathDelim +
                  Native(relative.substr(folder.size() + 1)),
              destination->flush.get()};
    }
    return {base_ + Native(relative), nullptr};
  }

  DataDestination* DestinationOf(const std::string& profileName) const {
    for (const std::unique_ptr<DataDestination>& destination : destinations_) {
      if (destination->profileName == profileName) return destination.get();
    }
    return nullptr;
  }

  bool InstallOne(const std::string& profileName, std::vector<TlxImportedProfile>* imported) {
    const std::string dataRelative = DataRelative(profileName);
    const std::string sourceDescriptor =
        BelowBase(base_, UnpackedPlace(renames_, SourceOf(profileName) + ".lyp", false));

    // From here until its descriptor is written, a stop leaves this profile half installed.
    stop_.ProfileName = profileName;
    std::string target;
    std::optional<UnfinishedDataFolder> copied;
    UnfinishedDataFolder* unfinished = nullptr;
    if (DataDestination* destination = DestinationOf(profileName)) {
      // Unpacked there already; on the disk once its batch is.
      target = destination->target;
      unfinished = destination->unfinished.get();
      destination->flush->Commit();
    } else {
      target = MakeDataFolder(profileName);
      unfinished = &copied.emplace(target, stop_.Leftover);
      platform::GrantFolderAccess(target);
      const std::string sourceData = BelowBase(base_, dataRelative);
      if (!sourceData.empty() && platform::DirectoryExists(sourceData)) {
        CopyFolder(sourceData, target, cancel_);
      }
    }
    if (cancel_.load()) return false;
    // Proven before the media databases change and before the profile becomes visible.
    if (verify_ && !CheckInstalledFiles(ExpectedBelow(dataRelative, target), cancel_)) {
      return false;
    }
    FixDatabases(target, profileName, RenamesBelow(renames_, dataRelative));

    std::string descriptor;
    if (!sourceDescriptor.empty() && platform::FileExists(sourceDescriptor)) {
      descriptor = profilesRoot_ + platform::LastPart(target) + ".lyp";
      RewriteAppInstDataDir(sourceDescriptor, descriptor, target);
    } else {
      AddWarning("The archive holds no descriptor file for the profile \"" + profileName +
                 "\": its data was copied to " + target +
                 ", but Lyrimo will not list the profile.");
    }
    unfinished->Keep();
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
  std::string profilesRoot_;
  TlxImportRenames renames_;
  std::vector<TlxMemberPlan> plans_;
  std::vector<std::unique_ptr<DataDestination>> destinations_;
  bool sharedChecked_ = false;
  // The descriptors' folder and the folders above the data folders, where this import made them;
  // each below the next where one holds the other.
  std::vector<std::string> madeShared_;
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
  // Also on the ways out by an error: the data folders of the profiles not completed go first.
  struct TellStop {
    Import& import;
    TlxImportStop* out;
    std::vector<std::string>* leftovers;
    ~TellStop() {
      const TlxImportStop stop = import.Finish(leftovers);
      if (out) *out = stop;
    }
  } tellStop{import, Stop, Leftovers};
  // Every member is written through the extended-length form, in which no name is taken for a
  // device.
  import.SetBase(platform::LongPath(temp.Path()));
  import.Report("Extracting archive...", 0);

  std::unique_ptr<TlxProfileManifest> manifest;
  {
    TlxZipReader reader(ArchivePath);
    manifest = ReadManifest(reader);
    import.Prepare(reader, *manifest, SelectedIndices, TargetVersionIndex);
    if (!import.Unpack(reader)) return;
  }
  if (!import.Install(*manifest, SelectedIndices, Imported)) return;
  import.Report("Import complete", 100);
}

}  // namespace lx
