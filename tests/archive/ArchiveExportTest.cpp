#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "ExportTestSupport.h"
#include "IdentitySourceOverride.h"
#include "ShellLinkBytes.h"
#include "TempFolder.h"
#include "TempRedirect.h"
#include "archive/ProfileArchiver.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/HostFolders.h"
#include "profiles/ProfilesMgr.h"
#include "zip/ZipReader.h"

namespace lx {
namespace {

using test::ArchiveContent;
using test::ProgressCall;
using test::ReadArchive;

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// A test's own temporary folder for the engine, so that what an export leaves there shows.
struct ExportSandbox {
  test::TempFolder root;
  std::string temp = root / "temp/";
  std::string out = root / "out/";
  test::TempRedirect overrideTemp{(test::MakeFolder(temp), temp)};
  ExportSandbox() { test::MakeFolder(out); }
  std::vector<std::string> TempLeftovers() const { return test::FolderNames(temp); }
};

struct Recorder {
  std::vector<ProgressCall> calls;
  std::atomic<bool> cancel{false};
  std::string cancelOnPrefix;  // sets Cancel at the first report whose status starts so
  TlxArchiveProgress Callback() {
    return [this](const std::string& status, std::int32_t percent) {
      calls.push_back({status, percent});
      if (!cancelOnPrefix.empty() && StartsWith(status, cancelOnPrefix)) cancel = true;
    };
  }
};

// One profile made by hand: descriptor plus data folder.
struct HandProfile {
  std::string data;
  std::unique_ptr<TlxProfile> profile;
  HandProfile(const test::TempFolder& root, const std::string& name, int version = 3) {
    data = root / ("host/" + name + std::to_string(version) + " data");
    const std::string lyp =
        root / ("host/Profiles" + std::to_string(version) + "/" + name + ".lyp");
    test::WriteFile(lyp, "[Profile]\r\nAppInstDataDir=" + data + "\r\n");
    test::MakeFolder(data);
    profile = std::make_unique<TlxProfile>(version, name, lyp, data);
    profile->SetTotalSizeBytes(0);
  }
  std::string operator/(const std::string& relative) const {
    return data + platform::kPathDelim + test::Native(relative);
  }
};

std::string SampleOption(const std::string& sub) {
  return test::SampleHostDir() + platform::kPathDelim + sub;
}

class SampleHostRoundTrip : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    SetHostFolderOverrides(SampleOption("ProgramData"), SampleOption("Public Documents"));
  }
  void TearDown() override { SetHostFolderOverrides("", ""); }
};

// Export of the whole sample host, then every member read back (CRC-checked) and compared with
// the file it came from, the manifest read through ReadArchiveManifest, and the progress seen.
TEST_P(SampleHostRoundTrip, EveryMemberAndTheManifestReadBack) {
  const bool media = GetParam();
  ExportSandbox box;
  TlxProfileList profiles = TlxProfilesMgr::GetProfilesList();
  ASSERT_EQ(profiles.size(), 6u);
  std::vector<const TlxProfile*> chosen;
  for (auto& p : profiles) {
    TlxProfilesMgr::CalculateProfileSize(*p);
    chosen.push_back(p.get());
  }
  const std::string dest = box.out + "sample.lyprofile";
  Recorder progress;
  TlxProfileArchiver::CreateArchive(dest, chosen, media, progress.Callback(), progress.cancel);

  ArchiveContent archive = ReadArchive(dest);
  ASSERT_FALSE(archive.names.empty());
  EXPECT_EQ(archive.names.back(), "manifest.json");
  EXPECT_EQ(archive.method["manifest.json"], kDeflated);
  auto manifest = TlxProfileArchiver::ReadArchiveManifest(dest);
  ASSERT_EQ(manifest->Profiles.size(), profiles.size());

  for (std::size_t i = 0; i < profiles.size(); ++i) {
    const TlxProfile& p = *profiles[i];
    const TlxProfileManifestEntry& entry = manifest->Profiles[i];
    EXPECT_EQ(entry.ProfileName, p.ProfileName());
    EXPECT_EQ(entry.LYVersionIndex, p.LYVersionIndex());
    EXPECT_EQ(entry.HasResources, media);
    const std::string prefix = "profiles/" + p.ProfileName() + "/";
    const std::string dataPrefix = prefix + p.ProfileName() + " Data/";
    const std::string descriptor = prefix + p.ProfileName() + ".lyp";
    ASSERT_EQ(archive.data.count(descriptor), 1u) << descriptor;
    EXPECT_EQ(archive.data[descriptor], platform::ReadWholeFile(p.LYPPath()));
    EXPECT_EQ(archive.method[descriptor], kDeflated);

    std::int64_t dataBytes = 0;
    int compared = 0;
    for (const std::string& name : archive.names) {
      if (!StartsWith(name, dataPrefix)) continue;
      const std::string inside = name.substr(dataPrefix.size());
      dataBytes += static_cast<std::int64_t>(archive.data[name].size());
      const std::string lower = "/" + Lower(name);
      if (!media) {
        EXPECT_EQ(lower.find("/resources/"), std::string::npos) << name;
      }
      const bool isMedia = lower.find("/videos/") != std::string::npos ||
                           lower.find("/images/") != std::string::npos ||
                           lower.find("/audio/") != std::string::npos;
      EXPECT_EQ(archive.method[name], isMedia ? kStored : kDeflated) << name;
      const std::string source =
          TlxProfilesMgr::TrailingSlash(p.AppInstDataDir()) + test::Native(inside);
      if (platform::FileExists(source)) {
        EXPECT_EQ(archive.data[name], platform::ReadWholeFile(source)) << name;
        ++compared;
      }
    }
    EXPECT_EQ(entry.DataSizeBytes, dataBytes) << p.ProfileName();
    EXPECT_GE(compared, 4) << p.ProfileName();
  }
  // Shortcuts: a file under its clean name, a folder's files under its clean name.
  const std::string shortcuts = "profiles/Profile 2/Profile 2 Data/Resources/";
  EXPECT_EQ(archive.data.count(shortcuts + "Videos/Welcome.mp4"), media ? 1u : 0u);
  EXPECT_EQ(archive.data.count(shortcuts + "Audio/Loops/loop 1.mp3"), media ? 1u : 0u);
  // The Resources rule holds at every depth.
  EXPECT_EQ(archive.data.count("profiles/Profile 10/Profile 10 Data/Templates/Resources/"
                               "template.txt"),
            media ? 1u : 0u);

  // Progress: adding 0..50, copying 50..95, verifying every member 95..100, and "Export
  // complete" at 100 last.
  ASSERT_FALSE(progress.calls.empty());
  EXPECT_EQ(progress.calls.back().status, "Export complete");
  EXPECT_EQ(progress.calls.back().percent, 100);
  int phase = 0;  // adding, copying, verifying
  std::size_t lastCopy = 0;
  std::vector<std::string> verified;
  for (std::size_t i = 0; i + 1 < progress.calls.size(); ++i) {
    const ProgressCall& call = progress.calls[i];
    if (StartsWith(call.status, "Adding: ")) {
      EXPECT_EQ(phase, 0) << "adding after copying began";
      EXPECT_GE(call.percent, 0);
      EXPECT_LE(call.percent, 50);
    } else if (StartsWith(call.status, "Verifying: ")) {
      phase = 2;
      if (verified.empty() || verified.back() != call.status) verified.push_back(call.status);
      EXPECT_GE(call.percent, 95);
      EXPECT_LE(call.percent, 100);
    } else {
      EXPECT_LE(phase, 1) << "copying after verifying began";
      phase = 1;
      lastCopy = i;
      EXPECT_TRUE(StartsWith(call.status, "Copying ")) << call.status;
      EXPECT_NE(call.status.find(" archive to destination (this may take a while)..."),
                std::string::npos);
      EXPECT_GE(call.percent, 50);
      EXPECT_LE(call.percent, 95);
    }
  }
  EXPECT_EQ(progress.calls[lastCopy].percent, 95);
  EXPECT_EQ(verified.size(), archive.names.size());
  EXPECT_EQ(verified.back(), "Verifying: manifest.json");
  EXPECT_TRUE(box.TempLeftovers().empty());
  EXPECT_EQ(test::FolderNames(box.out), std::vector<std::string>{"sample.lyprofile"});
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutMedia, SampleHostRoundTrip, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Media" : "NoMedia"; });

TEST(ArchiveExport, EmptyListGivesAManifestOnly) {
  ExportSandbox box;
  Recorder progress;
  const std::string dest = box.out + "empty.lyprofile";
  TlxProfileArchiver::CreateArchive(dest, {}, true, progress.Callback(), progress.cancel);
  ArchiveContent archive = ReadArchive(dest);
  EXPECT_EQ(archive.names, std::vector<std::string>{"manifest.json"});
  EXPECT_TRUE(TlxProfileArchiver::ReadArchiveManifest(dest)->Profiles.empty());
  ASSERT_FALSE(progress.calls.empty());
  EXPECT_EQ(progress.calls.back().status, "Export complete");
  // TotalBytes 0: no "Adding: " reports at all.
  for (const ProgressCall& call : progress.calls) {
    EXPECT_FALSE(StartsWith(call.status, "Adding: "));
  }
}

// The walk's rules on a profile made for them: Resources at any depth and in any case, media
// folders stored, zero-byte files, shortcuts to a file, to a folder, to nothing and back to the
// data folder itself, and a folder link to an ancestor.
TEST(ArchiveExport, FolderWalkRules) {
  ExportSandbox box;
  HandProfile hand(box.root, "Walk");
  test::WriteFile(hand / "db/main.db", std::string(5000, 'x'));
  test::WriteFile(hand / "empty.txt", "");
  test::WriteFile(hand / "Resources/Images/a.jpg", "jpeg");
  test::WriteFile(hand / "deep/er/resources/hidden.txt", "not with --no-media");
  test::WriteFile(hand / "Videos/clip.mp4", "video");
  const std::string shared = box.root / "shared/";
  test::WriteFile(shared + "song.mp3", "music!");
  test::WriteFile(shared + test::Native("Loops/loop.wav"), "loop");
  test::WriteFile(hand / "Welcome - Shortcut.lnk", test::ShellLinkBytes(shared + "song.mp3"));
  test::WriteFile(hand / "Loops - Shortcut.lnk",
                  test::ShellLinkBytes(shared + test::Native("Loops")));
  test::WriteFile(hand / "Gone.lnk", test::ShellLinkBytes(shared + "missing.mp3"));
  test::WriteFile(hand / "db/Up - Shortcut.lnk", test::ShellLinkBytes(hand.data));
#ifndef _WIN32
  ASSERT_EQ(::symlink(hand.data.c_str(), (hand / "db/loop-link").c_str()), 0);
#endif

  for (bool media : {true, false}) {
    SCOPED_TRACE(media ? "with media" : "without media");
    const std::string dest = box.out + (media ? "m.lyprofile" : "n.lyprofile");
    std::atomic<bool> cancel{false};
    TlxProfileArchiver::CreateArchive(dest, {hand.profile.get()}, media, nullptr, cancel);
    ArchiveContent archive = ReadArchive(dest);
    const std::string d = "profiles/Walk/Walk Data/";
    std::vector<std::string> names = archive.names;
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {
        "manifest.json",   "profiles/Walk/Walk.lyp", d + "Loops/loop.wav", d + "Videos/clip.mp4",
        d + "Welcome.mp3", d + "db/main.db",         d + "empty.txt",
    };
    if (media) {
      expected.push_back(d + "Resources/Images/a.jpg");
      expected.push_back(d + "deep/er/resources/hidden.txt");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(archive.data[d + "Welcome.mp3"], "music!");
    EXPECT_EQ(archive.data[d + "empty.txt"], "");
    EXPECT_EQ(archive.method[d + "Videos/clip.mp4"], kStored);
    EXPECT_EQ(archive.method[d + "db/main.db"], kDeflated);
    auto manifest = TlxProfileArchiver::ReadArchiveManifest(dest);
    // Shortcuts count with their targets' sizes; the missing one and the loops count nothing.
    EXPECT_EQ(manifest->Profiles.at(0).DataSizeBytes, 5000 + 0 + 5 + 6 + 4 + (media ? 4 + 19 : 0));
  }
}

// On a share whose folders all report the same identity (file index 0) every subfolder is
// still exported: none of them passes for a folder the walk is already inside.
TEST(ArchiveExport, FoldersWithoutIdentityAreAllWalked) {
  ExportSandbox box;
  HandProfile hand(box.root, "Share");
  test::WriteFile(hand / "main.db", "db");
  test::WriteFile(hand / "sub/more.db", "more");
  test::WriteFile(hand / "Resources/Images/deep/a.jpg", "jpeg");
  test::IdentitySourceOverride zero([](const std::string&) { return platform::FolderIdentity{}; });
  std::atomic<bool> cancel{false};
  const std::string dest = box.out + "share.lyprofile";
  TlxProfileArchiver::CreateArchive(dest, {hand.profile.get()}, true, nullptr, cancel);
  std::vector<std::string> names = ReadArchive(dest).names;
  std::sort(names.begin(), names.end());
  const std::string d = "profiles/Share/Share Data/";
  EXPECT_EQ(names, (std::vector<std::string>{"manifest.json", d + "Resources/Images/deep/a.jpg",
                                             d + "main.db", d + "sub/more.db",
                                             "profiles/Share/Share.lyp"}));
  EXPECT_EQ(TlxProfileArchiver::ReadArchiveManifest(dest)->Profiles.at(0).DataSizeBytes, 10);
}

// Each member keeps its source's attribute bits (read-only, hidden, system, archive), but never
// the mark of a link: the member holds what the link leads to.
TEST(ArchiveExport, MembersKeepTheSourcesAttributesButNoLinkBit) {
  ExportSandbox box;
  HandProfile hand(box.root, "Attr");
  test::WriteFile(hand / "plain.db", "plain");
  test::WriteFile(hand / "locked.db", "locked");
  test::WriteFile(box.root / "outside.db", "outside");
  const std::string d = "profiles/Attr/Attr Data/";
  std::map<std::string, std::uint32_t> expected = {{"profiles/Attr/Attr.lyp", 0x20},
                                                   {d + "plain.db", 0x20},
                                                   {d + "locked.db", 0x21},
                                                   {"manifest.json", 0}};
#ifdef _WIN32
  test::WriteFile(hand / "shown.db", "shown");
  auto set = [](const std::string& path, DWORD attributes) {
    std::wstring wide(path.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(),
                              static_cast<int>(wide.size()))));
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), attributes)) << path;
  };
  set(hand / "locked.db", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  set(hand / "shown.db", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
  expected[d + "shown.db"] = 0x26;
#else
  test::WriteFile(hand / ".hidden.db", "hidden");
  ASSERT_EQ(::chmod((hand / "locked.db").c_str(), 0444), 0);
  ASSERT_EQ(::symlink((box.root / "outside.db").c_str(), (hand / "linked.db").c_str()), 0);
  expected[d + ".hidden.db"] = 0x22;
  expected[d + "linked.db"] = 0x20;
#endif
  std::atomic<bool> cancel{false};
  const std::string dest = box.out + "attr.lyprofile";
  TlxProfileArchiver::CreateArchive(dest, {hand.profile.get()}, true, nullptr, cancel);
  std::map<std::string, std::uint32_t> stored;
  TlxZipReader reader(dest);
  for (const TlxZipEntry& entry : reader.Entries()) stored[entry.name] = entry.externalAttributes;
  reader.Close();
  EXPECT_EQ(stored, expected);
}

// A data folder written with "/" separators and "." and ".." parts (as descriptors sometimes
// hold it) is exported with its files: the path is made canonical before it is listed.
TEST(ArchiveExport, DataFolderWithSlashesAndDotParts) {
  ExportSandbox box;
  HandProfile hand(box.root, "Dots");
  test::WriteFile(hand / "main.db", "dots");
  test::MakeFolder(hand / "sub");
  std::string odd = hand.data + "/./sub/../";
  for (char& c : odd) {
    if (c == '\\') c = '/';
  }
  TlxProfile profile(3, "Dots", hand.profile->LYPPath(), odd);
  std::atomic<bool> cancel{false};
  const std::string dest = box.out + "dots.lyprofile";
  TlxProfileArchiver::CreateArchive(dest, {&profile}, true, nullptr, cancel);
  ArchiveContent archive = ReadArchive(dest);
  EXPECT_EQ(archive.data["profiles/Dots/Dots Data/main.db"], "dots");
  EXPECT_EQ(TlxProfileArchiver::ReadArchiveManifest(dest)->Profiles.at(0).DataSizeBytes, 4);
}

TEST(ArchiveExport, ProfileNamedLikeAMediaFolderStoresItsData) {
  ExportSandbox box;
  HandProfile hand(box.root, "Audio");
  test::WriteFile(hand / "main.db", std::string(1000, 'a'));
  std::atomic<bool> cancel{false};
  const std::string dest = box.out + "a.lyprofile";
  TlxProfileArchiver::CreateArchive(dest, {hand.profile.get()}, true, nullptr, cancel);
  ArchiveContent archive = ReadArchive(dest);
  EXPECT_EQ(archive.method["profiles/Audio/Audio Data/main.db"], kStored);
  EXPECT_EQ(archive.method["profiles/Audio/Audio.lyp"], kDeflated);
}

// "Main" and "main" (one name to Windows), and the same name in two versions: each gets a name
// of its own, used for its folder, its data folder, its descriptor and its manifest entry.
TEST(ArchiveExport, ProfilesWithTheSameNameGetNumberedNames) {
  ExportSandbox box;
  HandProfile first(box.root, "Main", 2);
  HandProfile second(box.root, "main", 3);
  HandProfile third(box.root, "Main", 1);  // version 1: its own folders, whatever the case rules
  test::WriteFile(first / "a.db", "first");
  test::WriteFile(second / "a.db", "second");
  test::WriteFile(third / "a.db", "third");
  std::atomic<bool> cancel{false};
  const std::string dest = box.out + "dup.lyprofile";
  TlxProfileArchiver::CreateArchive(
      dest, {first.profile.get(), second.profile.get(), third.profile.get()}, true, nullptr,
      cancel);
  ArchiveContent archive = ReadArchive(dest);
  EXPECT_EQ(archive.data["profiles/Main/Main Data/a.db"], "first");
  EXPECT_EQ(archive.data["profiles/main_1/main_1 Data/a.db"], "second");
  EXPECT_EQ(archive.data["profiles/Main_2/Main_2 Data/a.db"], "third");
  EXPECT_EQ(archive.data.count("profiles/Main/Main.lyp"), 1u);
  EXPECT_EQ(archive.data.count("profiles/main_1/main_1.lyp"), 1u);
  EXPECT_EQ(archive.data.count("profiles/Main_2/Main_2.lyp"), 1u);
  auto manifest = TlxProfileArchiver::ReadArchiveManifest(dest);
  ASSERT_EQ(manifest->Profiles.size(), 3u);
  EXPECT_EQ(manifest->Profiles[0].ProfileName, "Main");
  EXPECT_EQ(manifest->Profiles[1].ProfileName, "main_1");
  EXPECT_EQ(manifest->Profiles[2].ProfileName, "Main_2");
}

// A profile named only with dots has its members where the import finds them, under a real
// folder name; profiles whose names are one folder once repaired for Windows are told apart.
TEST(ArchiveExport, ProfilesNamedOnlyDotsOrAlikeOnceRepairedGetFoldersOfTheirOwn) {
  ExportSandbox box;
  HandProfile dots(box.root, "..");
  HandProfile service(box.root, "Service 10-30");
  HandProfile named(box.root, "Profile");
  test::WriteFile(dots / "a.db", "dots");
  test::WriteFile(service / "a.db", "service");
  test::WriteFile(named / "a.db", "named");
  // A name Windows cannot hold is possible elsewhere; only its profile record is needed here.
  TlxProfile colon(3, "Service 10:30", "", service.data);
  colon.SetTotalSizeBytes(0);
  std::atomic<bool> cancel{false};
  const std::string dest = box.out + "dots.lyprofile";
  TlxProfileArchiver::CreateArchive(
      dest, {dots.profile.get(), &colon, service.profile.get(), named.profile.get()}, true, nullptr,
      cancel);
  ArchiveContent archive = ReadArchive(dest);
  EXPECT_EQ(archive.data["profiles/Profile/Profile Data/a.db"], "dots");
  EXPECT_EQ(archive.data.count("profiles/Profile/Profile.lyp"), 1u);
  EXPECT_EQ(archive.data["profiles/Service 10:30/Service 10:30 Data/a.db"], "service");
  EXPECT_EQ(archive.data["profiles/Service 10-30_1/Service 10-30_1 Data/a.db"], "service");
  EXPECT_EQ(archive.data["profiles/Profile_1/Profile_1 Data/a.db"], "named");
  for (const std::string& name : archive.names) {
    EXPECT_EQ(name.find("/../"), std::string::npos) << name;
  }
  auto manifest = TlxProfileArchiver::ReadArchiveManifest(dest);
  ASSERT_EQ(manifest->Profiles.size(), 4u);
  EXPECT_EQ(manifest->Profiles[0].ProfileName, "Profile");
  EXPECT_EQ(manifest->Profiles[1].ProfileName, "Service 10:30");
  EXPECT_EQ(manifest->Profiles[2].ProfileName, "Service 10-30_1");
  EXPECT_EQ(manifest->Profiles[3].ProfileName, "Profile_1");
}

// A profile big enough for several copy steps (stored media, so the archive stays big).
struct BigProfile {
  HandProfile hand;
  explicit BigProfile(const test::TempFolder& root) : hand(root, "Big") {
    std::string noise(3 * 1024 * 1024 + 17, '\0');
    std::uint32_t x = 12345;
    for (char& c : noise) {
      x = x * 1103515245u + 12345u;
      c = static_cast<char>(x >> 24);
    }
    test::WriteFile(hand / "Resources/Videos/big.mp4", noise);
    test::WriteFile(hand / "main.db", "db");
    hand.profile->SetTotalSizeBytes(static_cast<std::int64_t>(noise.size()) + 2);
  }
};

TEST(ArchiveExport, CancelBeforeTheCallWritesNothing) {
  ExportSandbox box;
  BigProfile big(box.root);
  Recorder progress;
  progress.cancel = true;
  const std::string dest = box.out + "x.lyprofile";
  TlxProfileArchiver::CreateArchive(dest, {big.hand.profile.get()}, true, progress.Callback(),
                                    progress.cancel);
  EXPECT_FALSE(platform::PathExistsQuiet(dest));
  EXPECT_TRUE(progress.calls.empty());
  EXPECT_TRUE(box.TempLeftovers().empty());
}

// Cancelled while adding, and while copying: the destination keeps what it held before, and
// neither the temporary archive nor a partial copy remains.
TEST(ArchiveExport, CancelKeepsTheDestinationAsItWas) {
  for (const std::string phase : {"Adding: ", "Copying "}) {
    SCOPED_TRACE(phase);
    ExportSandbox box;
    BigProfile big(box.root);
    const std::string dest = box.out + "keep.lyprofile";
    test::WriteFile(dest, "the archive of last week");
    Recorder progress;
    progress.cancelOnPrefix = phase;
    TlxProfileArchiver::CreateArchive(dest, {big.hand.profile.get()}, true, progress.Callback(),
                                      progress.cancel);
    EXPECT_TRUE(progress.cancel.load());
    EXPECT_EQ(platform::ReadWholeFile(dest), "the archive of last week");
    EXPECT_EQ(test::FolderNames(box.out), std::vector<std::string>{"keep.lyprofile"});
    EXPECT_TRUE(box.TempLeftovers().empty());
    for (const ProgressCall& call : progress.calls) EXPECT_NE(call.status, "Export complete");
  }
}

// A cancel while a 3 GiB video is being added is seen within that file, some megabytes in,
// not gigabytes later: the run ends as cancelled, the half-built archive is gone and the
// destination keeps what it held.
TEST(ArchiveExport, CancelIsSeenWithinALargeFile) {
  ExportSandbox box;
  HandProfile hand(box.root, "Video");
  const std::int64_t size = 3LL << 30;
  test::MakeFolder(hand / "Resources/Videos");
  {
    platform::File video(hand / "Resources/Videos/sermon.mp4", platform::File::Mode::CreateAlways);
    video.Seek(size - 1);  // sparse: only the last byte is written
    video.Write("z", 1);
  }
  hand.profile->SetTotalSizeBytes(size);
  const std::string dest = box.out + "keep.lyprofile";
  test::WriteFile(dest, "the archive of last week");
  Recorder progress;
  progress.cancelOnPrefix = "Adding: sermon.mp4";
  TlxProfileArchiver::CreateArchive(dest, {hand.profile.get()}, true, progress.Callback(),
                                    progress.cancel);
  ASSERT_TRUE(progress.cancel.load());
  // Each report stands for one read of the file; after the cancel at most what was already on
  // its way may be reported.
  std::size_t reports = 0;
  for (const ProgressCall& call : progress.calls) {
    if (call.status == "Adding: sermon.mp4") ++reports;
    EXPECT_LE(call.percent, 1) << call.status;
    EXPECT_NE(call.status, "Export complete");
  }
  EXPECT_GE(reports, 1u);
  EXPECT_LE(reports, 16u);
  EXPECT_EQ(platform::ReadWholeFile(dest), "the archive of last week");
  EXPECT_EQ(test::FolderNames(box.out), std::vector<std::string>{"keep.lyprofile"});
  EXPECT_TRUE(box.TempLeftovers().empty());
}

// A copy that cannot be completed (here: the destination is a folder, so the final rename
// fails) raises, leaves the destination alone and removes the partial copy and the temporary
// archive.
TEST(ArchiveExport, FailedCopyLeavesNoPartialFile) {
  ExportSandbox box;
  BigProfile big(box.root);
  const std::string dest = box.out + "taken.lyprofile";
  test::WriteFile(dest + platform::kPathDelim + "inside.txt", "keep me");
  std::atomic<bool> cancel{false};
  EXPECT_THROW(
      TlxProfileArchiver::CreateArchive(dest, {big.hand.profile.get()}, true, nullptr, cancel),
      Error);
  EXPECT_EQ(platform::ReadWholeFile(dest + platform::kPathDelim + "inside.txt"), "keep me");
  EXPECT_EQ(test::FolderNames(box.out), std::vector<std::string>{"taken.lyprofile"});
  EXPECT_TRUE(box.TempLeftovers().empty());
}

TEST(ArchiveExport, UnreadableSourceFailsAndCleansUp) {
  ExportSandbox box;
  HandProfile hand(box.root, "Locked");
  test::WriteFile(hand / "a.db", "a");
  std::atomic<bool> cancel{false};
  // A data folder that is not there at all is no error...
  HandProfile missing(box.root, "Missing");
  platform::RemoveFolderTree(missing.data);
  TlxProfileArchiver::CreateArchive(box.out + "ok.lyprofile", {missing.profile.get()}, true,
                                    nullptr, cancel);
  EXPECT_EQ(TlxProfileArchiver::ReadArchiveManifest(box.out + "ok.lyprofile")->Profiles.size(), 1u);
  // ...but an existing folder that cannot be listed is, never an empty profile.
  std::string unreadable;
  for (const std::string& candidate : {hand / "sealed", std::string("/proc/1/map_files")}) {
    if (candidate == hand / "sealed") {
      test::MakeFolder(candidate);
#ifndef _WIN32
      ::chmod(candidate.c_str(), 0);
#endif
    }
    bool listed = true;
    try {
      platform::FolderEnumeration probe(candidate + platform::kPathDelim + "*");
      platform::DirEntry entry;
      while (probe.Next(entry)) {
      }
    } catch (const Error&) {
      listed = false;
    }
    if (platform::DirectoryExists(candidate) && !listed) {
      unreadable = candidate;
      break;
    }
  }
#ifndef _WIN32
  ::chmod((hand / "sealed").c_str(), 0700);
#endif
  if (unreadable.empty()) GTEST_SKIP() << "no folder here refuses to be listed";
  TlxProfile profile(3, "Sealed", hand.profile->LYPPath(), unreadable);
  const std::string dest = box.out + "sealed.lyprofile";
  try {
    TlxProfileArchiver::CreateArchive(dest, {&profile}, true, nullptr, cancel);
    ADD_FAILURE() << "the export of an unreadable folder succeeded";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find(unreadable), std::string::npos) << e.what();
  }
  EXPECT_FALSE(platform::PathExistsQuiet(dest));
  EXPECT_TRUE(box.TempLeftovers().empty());
}

}  // namespace
}  // namespace lx
