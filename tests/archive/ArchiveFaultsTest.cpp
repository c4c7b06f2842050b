// Every file-system call an export or an import makes is made to fail in turn, and every report
// is made the moment of a cancel. Each run goes through the workflow the window and the command
// line use, and must leave what the user can trust: a run that says it succeeded delivered
// everything, a failed one says why and where, what clean-up could not remove is named, an older
// archive stays untouched, the host's own files unchanged, and imported profiles are either
// complete or without a descriptor.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ExportTestSupport.h"
#include "FileFaults.h"
#include "ImportTestSupport.h"
#include "TempFolder.h"
#include "TempRedirect.h"
#include "archive/ProfileArchiver.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/PathParts.h"
#include "platform/Paths.h"
#include "profiles/HostFolders.h"
#include "profiles/ProfilesMgr.h"
#include "transfer/ExportRun.h"
#include "transfer/ImportRun.h"
#include "zip/ZipReader.h"

namespace lx {
namespace {

using platform::FileCall;
using test::CallCounts;
using test::FaultPoint;
using test::FaultZone;
using test::FileFaults;
using test::ProgressCall;

constexpr char kLastWeek[] = "the archive of last week";

std::string Describe(const FaultPoint& point) {
  return test::CallName(point.call) + " #" + std::to_string(point.nth) + " in " + point.zone;
}

// Every file below `folder`: relative name -> size, last write and content.
struct FileState {
  std::int64_t size = 0;
  platform::FileTime lastWrite{};
  std::string content;
  friend bool operator==(const FileState&, const FileState&) = default;
};
using Snapshot = std::map<std::string, FileState>;

// Without `content` only names, sizes and last writes are taken: cheap enough for every run.
void SnapshotInto(const std::string& folder, const std::string& prefix, bool content,
                  Snapshot& out) {
  platform::FolderEnumeration listing(folder + "*");
  platform::DirEntry entry;
  while (listing.Next(entry)) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string path = folder + entry.name;
    if ((entry.attr & platform::kAttrDirectory) != 0) {
      out[prefix + entry.name + "/"] = {};
      SnapshotInto(path + platform::kPathDelim, prefix + entry.name + "/", content, out);
    } else {
      out[prefix + entry.name] = {entry.size, entry.lastWriteUtc,
                                  content ? platform::ReadWholeFile(path) : std::string()};
    }
  }
}

Snapshot SnapshotOf(const std::string& folder, bool content = true) {
  Snapshot snapshot;
  SnapshotInto(folder, "", content, snapshot);
  return snapshot;
}

// Each kind and zone a run touched, with how often: the points a fault can be put at.
std::vector<FaultPoint> PointsOf(const CallCounts& counts) {
  std::vector<FaultPoint> points;
  for (const auto& [key, count] : counts) {
    for (int n : test::CallsToTry(count)) points.push_back({key.first, key.second, n});
  }
  return points;
}

// Sets the cancel flag from within the nth report, as a user pressing Cancel at that moment.
struct CancelAt {
  int nth = 0;  // 0: never
  std::atomic<bool> cancel{false};
  std::vector<ProgressCall> calls;
  TlxArchiveProgress Callback() {
    return [this](const std::string& status, std::int32_t percent) {
      calls.push_back({status, percent});
      if (static_cast<int>(calls.size()) == nth) cancel = true;
    };
  }
  bool Completed(const std::string& last) const {
    return !calls.empty() && calls.back().status == last;
  }
};

// The reports to cancel at: for each phase (the status's first word: "Adding:", "Copying",
// "Extracting:", ...) its first, middle and last report and a spread between.
std::vector<int> ReportsToTry(const std::vector<ProgressCall>& calls) {
  std::map<std::string, std::vector<int>> phases;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const std::string& status = calls[i].status;
    phases[status.substr(0, status.find(' '))].push_back(static_cast<int>(i) + 1);
  }
  std::vector<int> picked;
  for (const auto& [phase, reports] : phases) {
    for (int n : test::CallsToTry(static_cast<int>(reports.size()))) {
      picked.push_back(reports[n - 1]);
    }
  }
  return picked;
}

// Each thing left in `folder` must be named among the run's leftovers, with the cause it stayed
// for; then it goes, so that the run's other checks see the folder as a clean run leaves it.
void ExpectLeftoversNamed(const TlxRunOutcome& outcome, const std::string& folder,
                          const std::string& cause) {
  for (const std::string& line : outcome.Leftovers) {
    EXPECT_NE(line.find(cause), std::string::npos) << line;
  }
  for (const std::string& name : test::FolderNames(folder)) {
    const std::string path = folder + name;
    const bool named =
        std::any_of(outcome.Leftovers.begin(), outcome.Leftovers.end(),
                    [&](const std::string& line) { return line.find(path) != std::string::npos; });
    EXPECT_TRUE(named) << path << " stayed without a word";
    platform::RemoveFolderTree(path);
  }
}

// A failure's message names what failed: the struck path, or for a helper file written beside
// a destination ("name.tmp", "name.1.tmp"), which the user never heard of, the destination.
void ExpectNamesThePath(const std::string& text, const std::string& struck) {
  std::string chosen = struck;
  const std::string helper = ".tmp";
  if (chosen.size() > helper.size() &&
      chosen.compare(chosen.size() - helper.size(), helper.size(), helper) == 0) {
    chosen.resize(chosen.size() - helper.size());
    const std::size_t dot = chosen.find_last_of('.');
    if (dot != std::string::npos && dot + 1 < chosen.size() &&
        chosen.find_first_not_of("0123456789", dot + 1) == std::string::npos) {
      chosen.resize(dot);
    }
  }
  EXPECT_NE(text.find(chosen), std::string::npos) << struck << " / " << text;
}

// What an archive holds, member by member: size and CRC-32, read back in full (the reader checks
// every byte against the CRC). The manifest carries the time of the export: only its presence
// counts.
using Members = std::map<std::string, std::pair<std::uint64_t, std::uint32_t>>;
Members MembersOf(const std::string& archive) {
  Members members;
  TlxZipReader reader(archive);
  for (std::size_t i = 0; i < reader.Count(); ++i) {
    const TlxZipEntry& entry = reader.Entry(i);
    reader.Extract(i, [](const void*, std::size_t) {});
    members[entry.name] = entry.name == "manifest.json"
                              ? std::pair<std::uint64_t, std::uint32_t>{}
                              : std::pair{entry.uncompressedSize, entry.crc};
  }
  return members;
}

std::string SampleOption(const std::string& sub) {
  return test::SampleHostDir() + platform::kPathDelim + sub;
}

// ---------------------------------------------------------------------------------------------
// Export: the whole sample host into an archive.

struct ExportBox {
  test::TempFolder root;
  std::string temp = root / "temp/";
  std::string out = root / "out/";
  std::string dest = out + "sample.lyprofile";
  test::TempRedirect overrideTemp{(test::MakeFolder(temp), temp)};
  explicit ExportBox(bool destExisted) {
    test::MakeFolder(out);
    if (destExisted) test::WriteFile(dest, kLastWeek);
  }
  std::vector<FaultZone> Zones() const {
    const std::string host = test::SampleHostDir() + platform::kPathDelim;
    return {{"temp", temp}, {"destination", out}, {"host shortcuts", host, ".lnk"}, {"host", host}};
  }
};

class ExportFaults : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    SetHostFolderOverrides(SampleOption("ProgramData"), SampleOption("Public Documents"));
    profiles_ = TlxProfilesMgr::GetProfilesList();
    ASSERT_FALSE(profiles_.empty());
    for (auto& profile : profiles_) {
      TlxProfilesMgr::CalculateProfileSize(*profile);
      chosen_.push_back(profile.get());
    }
    host_ = SnapshotOf(HostDir());
    hostOutline_ = SnapshotOf(HostDir(), false);
  }
  void TearDown() override {
    EXPECT_TRUE(SnapshotOf(HostDir()) == host_) << "the host's files changed";
    SetHostFolderOverrides("", "");
  }
  static std::string HostDir() { return test::SampleHostDir() + platform::kPathDelim; }

  // One export into `box`, as the window and the command line run it.
  TlxRunOutcome Run(const ExportBox& box, CancelAt& progress) const {
    TlxExportRequest request;
    request.ArchivePath = box.dest;
    request.Profiles = chosen_;
    request.IncludeResources = true;
    return RunExport(request, progress.Callback(), progress.cancel);
  }

  // What a failed or cancelled export must leave: the destination as it was, nothing in the
  // temporary folder, the host untouched.
  void ExpectNothingChanged(const ExportBox& box, bool destExisted) {
    if (destExisted) {
      EXPECT_TRUE(platform::FileExists(box.dest) && platform::ReadWholeFile(box.dest) == kLastWeek)
          << "the older archive changed or went";
      EXPECT_EQ(test::FolderNames(box.out), std::vector<std::string>{"sample.lyprofile"});
    } else {
      EXPECT_EQ(test::FolderNames(box.out), std::vector<std::string>{});
    }
    EXPECT_EQ(test::FolderNames(box.temp), std::vector<std::string>{});
    ExpectHostUnchanged();
  }

  // Sizes and times after each run; the content too once the whole loop is through.
  void ExpectHostUnchanged() const {
    EXPECT_TRUE(SnapshotOf(HostDir(), false) == hostOutline_) << "the host's files changed";
  }

  // Every member a run without faults writes, with the same bytes.
  void ExpectArchiveWritten(const ExportBox& box) {
    EXPECT_EQ(TlxProfileArchiver::ReadArchiveManifest(box.dest)->Profiles.size(), chosen_.size());
    if (complete_.empty()) {
      complete_ = MembersOf(box.dest);
    } else {
      EXPECT_TRUE(MembersOf(box.dest) == complete_) << "the archive misses or changed a file";
    }
    EXPECT_EQ(test::FolderNames(box.out), std::vector<std::string>{"sample.lyprofile"});
    EXPECT_EQ(test::FolderNames(box.temp), std::vector<std::string>{});
  }

  TlxProfileList profiles_;
  std::vector<const TlxProfile*> chosen_;
  Snapshot host_;
  Snapshot hostOutline_;
  Members complete_;  // the archive a run without faults writes
};

TEST_P(ExportFaults, EveryFailingCallLeavesTheDiskAsItWas) {
  const bool destExisted = GetParam();
  CallCounts counts;
  {
    ExportBox box(destExisted);
    FileFaults faults(box.Zones(), std::nullopt, "");
    CancelAt progress;
    ASSERT_EQ(Run(box, progress).End, TlxRunEnd::Succeeded);
    counts = faults.Counts();
    ExpectArchiveWritten(box);
  }
  for (const FaultPoint& point : PointsOf(counts)) {
    SCOPED_TRACE(Describe(point));
    ExportBox box(destExisted);
    const std::string cause = test::RealisticCause(point.call);
    FileFaults faults(box.Zones(), point, cause);
    CancelAt progress;
    const TlxRunOutcome outcome = Run(box, progress);
    ASSERT_TRUE(faults.Struck());
    SCOPED_TRACE(faults.StruckPath());
    ExpectLeftoversNamed(outcome, box.temp, cause);
    if (outcome.End == TlxRunEnd::Succeeded) {
      // The run could do without the call (a space query answers "unknown"), or only the
      // clean-up failed, which the leftovers name: the archive is complete all the same.
      ExpectArchiveWritten(box);
      ExpectHostUnchanged();
      continue;
    }
    EXPECT_EQ(outcome.End, TlxRunEnd::Failed);
    EXPECT_EQ(outcome.Text.rfind("Export failed: ", 0), 0u) << outcome.Text;
    EXPECT_NE(outcome.Text.find(cause), std::string::npos) << outcome.Text;
    ExpectNamesThePath(outcome.Text, faults.StruckPath());
    ExpectNothingChanged(box, destExisted);
  }
}

TEST_P(ExportFaults, CancelAtEveryReportLeavesTheDiskAsItWas) {
  const bool destExisted = GetParam();
  std::vector<ProgressCall> clean;
  {
    ExportBox box(destExisted);
    CancelAt progress;
    ASSERT_EQ(Run(box, progress).End, TlxRunEnd::Succeeded);
    clean = progress.calls;
  }
  const int reports = static_cast<int>(clean.size());
  for (int n : ReportsToTry(clean)) {
    SCOPED_TRACE("cancel at report " + std::to_string(n));
    ExportBox box(destExisted);
    CancelAt progress;
    progress.nth = n;
    const TlxRunOutcome outcome = Run(box, progress);
    EXPECT_EQ(outcome.ErrorMessage, "");
    ASSERT_GE(progress.calls.size(), static_cast<std::size_t>(n));
    SCOPED_TRACE(progress.calls[n - 1].status);
    if (n == reports) {
      // The cancel came with "Export complete": nothing was left to stop.
      ExpectArchiveWritten(box);
      continue;
    }
    if (progress.calls[n - 1].status.rfind("Verifying: ", 0) == 0) {
      // The archive was complete and being read back: it stays, said to be unverified.
      EXPECT_EQ(outcome.Text,
                "Export cancelled while verifying: the archive is complete but was not verified.");
      ExpectArchiveWritten(box);
      ExpectHostUnchanged();
      continue;
    }
    EXPECT_EQ(outcome.Text, "Export cancelled.");
    EXPECT_FALSE(progress.Completed("Export complete"));
    ExpectNothingChanged(box, destExisted);
  }
}

INSTANTIATE_TEST_SUITE_P(DestinationNewOrExisting, ExportFaults, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Existing" : "New"; });

// ---------------------------------------------------------------------------------------------
// Import: three profiles from an archive into a host of their own.

const std::vector<std::string> kProfiles = {"Alpha", "Beta", "Gamma"};

// The data files of each profile, relative to its data folder.
std::map<std::string, std::string> DataOf(const std::string& name) {
  std::string picture;
  for (int i = 0; picture.size() < 300000; ++i) picture += name + std::to_string(i * 7919);
  return {{"main.db", "database of " + name},
          {"Resources/Images/photo.jpg", picture},
          {"Settings/screens.ini", "[Screens]\r\nCount=2\r\n"}};
}

std::string OldDescriptor(const std::string& name) {
  return test::DescriptorText("C:\\ProgramData\\Old\\" + name);
}

class ImportFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    archive_ = source_ / "three.lyprofile";
    std::vector<std::pair<std::string, std::string>> members;
    for (const std::string& name : kProfiles) {
      const std::string folder = "profiles/" + name + "/";
      members.emplace_back(folder + name + ".lyp", OldDescriptor(name));
      for (const auto& [relative, content] : DataOf(name)) {
        members.emplace_back(folder + name + " Data/" + relative, content);
      }
    }
    members.emplace_back("manifest.json", test::ManifestFor(kProfiles));
    test::WriteArchive(archive_, members);
    // Read before the run, as the window does when the archive is chosen.
    manifest_ = TlxProfileArchiver::ReadArchiveManifest(archive_);
  }

  std::vector<FaultZone> Zones(const test::ImportHost& host) const {
    return {{"temp", host.TempRoot()},
            {"data", host.DataRoot()},
            {"profiles", host.ProfilesRoot()},
            {"archive", source_.Path()}};
  }

  // One import of all three profiles, as the window and the command line run it.
  TlxRunOutcome Run(CancelAt& progress) const {
    TlxImportRequest request;
    request.ArchivePath = archive_;
    request.Manifest = manifest_.get();
    request.SelectedIndices = {0, 1, 2};
    request.TargetVersion = 3;
    return RunImport(request, progress.Callback(), progress.cancel);
  }

  // The run names exactly the profiles that are in place.
  static void ExpectReported(const TlxRunOutcome& outcome, std::size_t complete) {
    std::vector<std::string> reported;
    for (const TlxImportedProfile& profile : outcome.Imported) {
      reported.push_back(profile.ProfileName);
    }
    EXPECT_EQ(reported, std::vector<std::string>(kProfiles.begin(), kProfiles.begin() + complete));
  }

  // Profiles are handled in order: those before the stop are complete (descriptor pointing at a
  // data folder equal to the source), the one being handled may have a partial data folder but
  // no descriptor, and none after it was touched. Nothing is left in the temporary folder.
  // Returns how many were complete.
  static std::size_t ExpectCompleteOrWithoutDescriptor(const test::ImportHost& host) {
    std::size_t complete = 0;
    while (complete < kProfiles.size() &&
           platform::PathExistsQuiet(host.ProfilesRoot() + kProfiles[complete] + ".lyp")) {
      const std::string& name = kProfiles[complete];
      SCOPED_TRACE(name);
      const std::string data = host.DataRoot() + name + platform::kPathDelim;
      EXPECT_EQ(platform::ReadWholeFile(host.ProfilesRoot() + name + ".lyp"),
                test::DescriptorText(data));
      Snapshot copied = SnapshotOf(data);
      std::map<std::string, std::string> files;
      for (const auto& [relative, state] : copied) {
        if (relative.back() != '/') files[relative] = state.content;
      }
      EXPECT_EQ(files, DataOf(name));
      ++complete;
    }
    std::vector<std::string> expectedDescriptors;
    std::vector<std::string> allowedData;
    for (std::size_t i = 0; i < complete; ++i) {
      expectedDescriptors.push_back(kProfiles[i] + ".lyp");
      allowedData.push_back(kProfiles[i]);
    }
    EXPECT_EQ(test::FolderNames(host.ProfilesRoot()), expectedDescriptors)
        << "a descriptor for a profile not completely imported";
    std::vector<std::string> data = platform::DirectoryExists(host.DataRoot())
                                        ? test::FolderNames(host.DataRoot())
                                        : std::vector<std::string>{};
    // The profile being handled keeps the data folder it got, whatever it holds.
    if (complete < kProfiles.size() && data.size() == complete + 1) {
      allowedData.push_back(kProfiles[complete]);
    }
    EXPECT_EQ(data, allowedData);
    EXPECT_EQ(test::ImportTempFolders(), std::set<std::string>{});
    return complete;
  }

  test::TempFolder source_;
  std::string archive_;
  std::unique_ptr<TlxProfileManifest> manifest_;
};

TEST_F(ImportFaults, EveryFailingCallLeavesCompleteProfilesOrNoDescriptor) {
  CallCounts counts;
  {
    test::ImportHost host;
    FileFaults faults(Zones(host), std::nullopt, "");
    CancelAt progress;
    const TlxRunOutcome outcome = Run(progress);
    ASSERT_EQ(outcome.Text, "Profiles imported successfully.");
    counts = faults.Counts();
    EXPECT_EQ(ExpectCompleteOrWithoutDescriptor(host), kProfiles.size());
    ExpectReported(outcome, kProfiles.size());
  }
  const std::string before = platform::ReadWholeFile(archive_);
  for (const FaultPoint& point : PointsOf(counts)) {
    SCOPED_TRACE(Describe(point));
    test::ImportHost host;
    const std::string cause = test::RealisticCause(point.call);
    FileFaults faults(Zones(host), point, cause);
    CancelAt progress;
    const TlxRunOutcome outcome = Run(progress);
    ASSERT_TRUE(faults.Struck());
    SCOPED_TRACE(faults.StruckPath());
    // Whatever the clean-up could not remove is named; where the removal of one unpacked
    // profile failed, the removal of the whole that follows still takes it.
    ExpectLeftoversNamed(outcome, host.TempRoot(), cause);
    if (outcome.End == TlxRunEnd::Succeeded && outcome.Warning.empty()) {
      EXPECT_EQ(ExpectCompleteOrWithoutDescriptor(host), kProfiles.size());
      ExpectReported(outcome, kProfiles.size());
      continue;
    }
    // A step the import can do without (the media databases) may report in the warning.
    EXPECT_TRUE(outcome.End == TlxRunEnd::Failed || !outcome.Warning.empty()) << outcome.Text;
    EXPECT_NE(outcome.Text.find(cause), std::string::npos) << outcome.Text;
    if (outcome.End == TlxRunEnd::Failed) {
      // Named by the path itself or, for a file being unpacked, by its member's name.
      const std::string struck = faults.StruckPath();
      const bool unpacking = struck.find("LYProfileImport_") != std::string::npos;
      if (!unpacking) ExpectNamesThePath(outcome.Text, struck);
    }
    // Files are unpacked on other threads than the one reading the archive: a failure there
    // names the member whose file it struck, not the one being read meanwhile.
    const std::string named = "(archive member \"";
    if (const std::size_t at = outcome.Text.find(named);
        point.zone == "temp" && at != std::string::npos) {
      const std::size_t start = at + named.size();
      std::string member = outcome.Text.substr(start, outcome.Text.find('"', start) - start);
      for (char& c : member) {
        if (c == '/') c = platform::kPathDelim;
      }
      // The struck file, or a folder on its way, below the unpacking folder.
      std::string struck = faults.StruckPath();
      struck =
          struck.substr(struck.find(platform::kPathDelim, struck.find("LYProfileImport_")) + 1);
      while (!struck.empty() && platform::IsPathDelim(struck.back())) struck.pop_back();
      EXPECT_EQ(member.rfind(struck, 0), 0u) << struck << " / " << outcome.Text;
    }
    ExpectReported(outcome, ExpectCompleteOrWithoutDescriptor(host));
  }
  EXPECT_EQ(platform::ReadWholeFile(archive_), before);
}

TEST_F(ImportFaults, CancelAtEveryReportLeavesCompleteProfilesOrNoDescriptor) {
  std::vector<ProgressCall> clean;
  {
    test::ImportHost host;
    CancelAt progress;
    ASSERT_EQ(Run(progress).End, TlxRunEnd::Succeeded);
    clean = progress.calls;
  }
  const int reports = static_cast<int>(clean.size());
  for (int n : ReportsToTry(clean)) {
    SCOPED_TRACE("cancel at report " + std::to_string(n));
    test::ImportHost host;
    CancelAt progress;
    progress.nth = n;
    const TlxRunOutcome outcome = Run(progress);
    EXPECT_EQ(outcome.ErrorMessage, "");
    ASSERT_GE(progress.calls.size(), static_cast<std::size_t>(n));
    SCOPED_TRACE(progress.calls[n - 1].status);
    const std::size_t complete = ExpectCompleteOrWithoutDescriptor(host);
    ExpectReported(outcome, complete);
    if (n == reports) {
      EXPECT_EQ(complete, kProfiles.size());
    } else {
      EXPECT_EQ(outcome.Text, "Import cancelled.");
      EXPECT_FALSE(progress.Completed("Import complete"));
    }
  }
}

}  // namespace
}  // namespace lx
