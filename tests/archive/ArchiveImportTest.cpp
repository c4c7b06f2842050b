/*
 * Builds small profile archives, imports them with TlxProfileArchiver::ExtractArchive into a host
 * made of temporary folders, and compares the result with the archive: data files, descriptors,
 * media database rows, warnings and progress reports. ProfileMembers and the two Archive overloads
 * produce the input, Import runs it and gathers the reports in an Outcome, and ExpectRoundTrip
 * reads the installed files back against the archive's own entries. The fixture holds the folders
 * one test works in and the set of import temporary folders present at its start, against which
 * leftovers are judged. Tests that first export a sample host move the global folder overrides to
 * it and must move them back to the fixture's host before importing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ErrorOf.h"
#include "ExportTestSupport.h"
#include "ImportTestSupport.h"
#include "ReadBackDrive.h"
#include "TempFolder.h"
#include "ZipTestSupport.h"
#include "archive/ExclusiveFile.h"
#include "archive/ProfileArchiver.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/PathParts.h"
#include "platform/Paths.h"
#include "profiles/HostFolders.h"
#include "profiles/MemIniFile.h"
#include "profiles/ProfilesMgr.h"
#include "sqlite/ProfileSQLite.h"
#include "sqlite/SQLiteConnection.h"
#include "zip/ZipReader.h"
#include "zip/ZipWriter.h"

namespace lx {
namespace {

using test::ImportHost;
using test::ManifestFor;
using test::TempFolder;
using Members = std::vector<std::pair<std::string, std::string>>;

// A string rather than a character, so that it can stand between other strings in a chain of +.
const std::string kSlash(1, platform::kPathDelim);

// Members of one profile as the export writes them.
Members ProfileMembers(const std::string& name, const Members& dataFiles,
                       bool withDescriptor = true) {
  // For "A" with the data file "main.db" this yields "profiles/A/A.lyp" and "profiles/A/A
  // Data/main.db". ExpectRoundTrip rebuilds the same two prefixes, so the layouts must change
  // together. Names go in unrepaired, which lets tests pass "..", "a/b" or "CON" as they are.
  Members members;
  const std::string prefix = "profiles/" + name + "/";
  if (withDescriptor) {
    // The descriptor is given a folder under C:\Old, where no test installs anything, so a later
    // look at AppInstDataDir tells whether the import rewrote it.
    members.emplace_back(prefix + name + ".lyp", test::DescriptorText("C:\\Old\\" + name));
  }
  for (const auto& [path, data] : dataFiles) {
    members.emplace_back(prefix + name + " Data/" + path, data);
  }
  return members;
}

// What one finished run reported. The progress pairs keep the order of the calls, so tests may
// address them from the front or the back.
struct Outcome {
  std::string warning;
  std::vector<TlxImportedProfile> imported;
  std::vector<std::pair<std::string, int>> progress;
  TlxImportStop stop;
};

// Runs an import and turns the flag on from inside the progress callback once a status begins with
// cancelAt. The default "\x01" begins none of the statuses expected here; an empty string would
// match the first status and cancel at once. When ExtractArchive throws, the Outcome is lost with
// it, so a test that needs the list or the stop after an error calls ExtractArchive itself.
Outcome Import(const std::string& archive, const std::vector<std::int32_t>& indices,
               std::atomic<bool>* cancel = nullptr, const std::string& cancelAt = "\x01") {
  std::atomic<bool> ownCancel{false};
  // Callers that pass no flag get one that lives for this call only. One that is passed in stays
  // set after a cancel, so its owner has to clear it before the next run.
  std::atomic<bool>& flag = cancel ? *cancel : ownCancel;
  Outcome outcome;
  TlxProfileArchiver::ExtractArchive(
      archive, indices, 3,
      [&](const std::string& status, std::int32_t percent) {
        outcome.progress.emplace_back(status, percent);
        // rfind with position 0 can match only at the start, which makes this a prefix test:
        // "Extracting: " matches "Extracting: main.db" but not "Extracting archive...".
        if (status.rfind(cancelAt, 0) == 0) flag = true;
      },
      flag, outcome.warning, &outcome.imported, &outcome.stop);
  return outcome;
}

class ArchiveImportTest : public ::testing::Test {
 protected:
  // The counter gives each archive of a test a file name of its own (a1, a2, ...), so a later one
  // does not overwrite an earlier one that is still to be compared.
  std::string Archive(const Members& members) {
    const std::string path = files_ / ("a" + std::to_string(++count_) + ".lyprofile");
    test::WriteArchive(path, members);
    return path;
  }
  // An archive of `names`, each profile with one database and one media file.
  std::string Archive(const std::vector<std::string>& names) {
    // The manifest lists the profiles in the order of names, and the indices passed to Import
    // count in that order: with {"A", "B"}, index 1 is B. Callers spell out the vector's type so
    // that the choice between the two overloads is plain.
    Members members;
    for (const std::string& name : names) {
      // The loop keeps the returned vector alive until it ends, so its elements can be moved out.
      for (auto& m : ProfileMembers(name, {{"main.db", "db of " + name},
                                           {"Resources/Images/a.jpg", "jpg of " + name}})) {
        members.push_back(std::move(m));
      }
    }
    members.emplace_back("manifest.json", ManifestFor(names));
    return Archive(members);
  }
  std::string ReadAppInstDataDir(const std::string& descriptor) {
    return TlxMemIniFile(descriptor).ReadString("Profile", "AppInstDataDir", "<none>");
  }
  // Compares with the state at the start of the test instead of demanding an empty set, so folders
  // left by other programs or earlier runs do not count.
  void ExpectNoTempLeft() { EXPECT_EQ(test::ImportTempFolders(), tempBefore_); }

  // Holds the archives and the scratch databases, apart from the host, so that host_.Tree() shows
  // nothing but what an import did.
  TempFolder files_;
  // The host that imports install into. A test that overrides the host folders for an export sets
  // them back to this root afterwards.
  ImportHost host_;
  int count_ = 0;
  // Taken while the fixture is constructed, before the body of the test runs its first import.
  std::set<std::string> tempBefore_ = test::ImportTempFolders();
};

// Every data member of the archive, under its new name, byte for byte; and the descriptor of
// each profile pointing at its new folder with its other lines unchanged.
// With `renamedFiles` the databases are patched and are left to the caller.
void ExpectRoundTrip(const std::string& archive, const std::vector<TlxImportedProfile>& imported,
                     const std::vector<std::pair<std::string, std::string>>& renamedFiles = {}) {
  // Entries are looked up by the archive's profile name and files by the folder the import
  // reported, so the check also holds for profiles installed under a repaired or numbered name, or
  // installed twice.
  TlxZipReader reader(archive);
  std::size_t compared = 0;
  for (const TlxImportedProfile& profile : imported) {
    const std::string prefix = "profiles/" + profile.ProfileName + "/" + profile.ProfileName;
    for (std::size_t i = 0; i < reader.Count(); ++i) {
      std::string name = reader.Entry(i).name;
      if (name.rfind(prefix + " Data/", 0) == 0) {
        // " Data/" has six characters, so "profiles/A/A Data/main.db" loses its prefix and the
        // rest and becomes "main.db", the path below the data folder.
        name = name.substr(prefix.size() + 6);
        for (const auto& [from, to] : renamedFiles) {
          if (name == from) name = to;
        }
        // The size is tested first because size() - 3 would wrap around for a shorter name. The
        // ending is matched with its case, so "Library.DB" would still be compared.
        if (!renamedFiles.empty() && name.size() > 3 && name.substr(name.size() - 3) == ".db") {
          continue;
        }
        // Comparing inside EXPECT_TRUE keeps the bytes of a whole file out of the failure message;
        // the name is printed instead.
        EXPECT_TRUE(platform::ReadWholeFile(profile.DataFolder + kSlash + test::Native(name)) ==
                    reader.Read(i))
            << name;
        ++compared;
      } else if (name == prefix + ".lyp") {
        // The descriptor is not counted in compared, so a match here cannot stand in for the data
        // files.
        const std::string original = reader.Read(i);
        const std::string written = platform::ReadWholeFile(profile.DescriptorPath);
        EXPECT_EQ(TlxMemIniFile(profile.DescriptorPath).ReadString("Profile", "AppInstDataDir", ""),
                  profile.DataFolder + kSlash);
        // Only the key's line differs.
        auto lines = [](const std::string& text) {
          // Splits the text into lines and drops those that mention the key. A run of CR and LF
          // characters counts as one break, so neither the style of the line ends nor blank lines
          // between others take part in the comparison.
          std::vector<std::string> out;
          std::size_t start = 0;
          while (start < text.size()) {
            std::size_t end = text.find_first_of("\r\n", start);
            // A last line without a line end runs to the end of the text.
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            if (line.find("AppInstDataDir") == std::string::npos) out.push_back(line);
            start = text.find_first_not_of("\r\n", end);
            if (start == std::string::npos) break;
          }
          return out;
        };
        EXPECT_EQ(lines(written), lines(original));
      }
    }
  }
  // Without this, a wrong prefix or an empty list of profiles would match no entry and the check
  // would pass having compared nothing.
  EXPECT_GT(compared, 0u);
}

// Goes the whole way from export to import with the sample host: all its profiles are written to
// one archive, installed into the empty host of the fixture and compared with the archive.
TEST_F(ArchiveImportTest, ExportThenImportReproducesEveryFile) {
  std::string archive = files_ / "sample.lyprofile";
  {
    const std::string sample = test::SampleHostDir() + kSlash;
    // The overrides are global: from here on GetProfilesList reads the sample tree and not the
    // fixture's host.
    SetHostFolderOverrides(sample + "ProgramData", sample + "Public Documents");
    TlxProfileList profiles = TlxProfilesMgr::GetProfilesList();
    // These are plain pointers into profiles, which owns the objects and so has to outlive the
    // export.
    std::vector<const TlxProfile*> chosen;
    for (auto& p : profiles) {
      TlxProfilesMgr::CalculateProfileSize(*p);
      chosen.push_back(p.get());
    }
    ASSERT_EQ(chosen.size(), 6u);
    std::atomic<bool> cancel{false};
    TlxProfileArchiver::CreateArchive(archive, chosen, true, nullptr, cancel);
    // Must come before the import, which would otherwise install into the sample tree it was just
    // exported from.
    SetHostFolderOverrides(host_.Root() / "ProgramData", host_.Root() / "Public Documents");
  }
  Outcome outcome = Import(archive, {0, 1, 2, 3, 4, 5});
  EXPECT_EQ(outcome.warning, "");
  ASSERT_EQ(outcome.imported.size(), 6u);
  for (const TlxImportedProfile& p : outcome.imported) {
    // The host starts without profiles, so no name is taken and each profile keeps its own for
    // both folder and descriptor.
    EXPECT_EQ(p.DataFolder, host_.DataRoot() + p.ProfileName);
    EXPECT_EQ(p.DescriptorPath, host_.ProfilesRoot() + p.ProfileName + ".lyp");
  }
  ExpectRoundTrip(archive, outcome.imported);
  ASSERT_FALSE(outcome.progress.empty());
  EXPECT_EQ(outcome.progress.front(), std::make_pair(std::string("Extracting archive..."), 0));
  EXPECT_EQ(outcome.progress.back(), std::make_pair(std::string("Import complete"), 100));
  ExpectNoTempLeft();
}

// The data of a profile chosen once is unpacked into its new folder, that of one chosen twice is
// copied there for each choice: every installation whole, each in a folder of its own.
TEST_F(ArchiveImportTest, AProfileChosenTwiceIsInstalledTwice) {
  const std::string archive = Archive(std::vector<std::string>{"A", "B"});
  // Results come in the order of the selection, not of the manifest: indices 1, 0, 1 give B, A, B.
  Outcome outcome = Import(archive, {1, 0, 1});
  EXPECT_EQ(outcome.warning, "");
  ASSERT_EQ(outcome.imported.size(), 3u);
  EXPECT_EQ(outcome.imported[0].ProfileName, "B");
  EXPECT_EQ(outcome.imported[1].ProfileName, "A");
  EXPECT_EQ(outcome.imported[2].ProfileName, "B");
  // Both installations of B bear the same ProfileName; only the folder and the descriptor tell
  // them apart.
  EXPECT_NE(outcome.imported[0].DataFolder, outcome.imported[2].DataFolder);
  EXPECT_NE(outcome.imported[0].DescriptorPath, outcome.imported[2].DescriptorPath);
  ExpectRoundTrip(archive, outcome.imported);
  ExpectNoTempLeft();
}

#ifndef _WIN32
// The sample host with a media file named with characters Windows forbids: the file arrives
// under its repaired name and the media databases follow.
TEST_F(ArchiveImportTest, RepairedNamesAndDatabaseFixupOnARealHost) {
  if (!test::ToolAvailable("python3")) GTEST_SKIP() << "python3 is needed for the sample host";
  TempFolder sample;
  // The script writes a whole host below the temporary folder, including a file whose name Windows
  // would refuse; this is why the test is built only for other systems.
  ASSERT_TRUE(test::RunQuietly("python3 " +
                               test::ShellQuote(LX_SOURCE_DIR "/scripts/make-sample-host") +
                               " --forbidden-names " + test::ShellQuote(sample.Path())));
  const std::string archive = files_ / "forbidden.lyprofile";
  SetHostFolderOverrides(sample / "ProgramData", sample / "Public Documents");
  TlxProfileList profiles = TlxProfilesMgr::GetProfilesList();
  std::vector<const TlxProfile*> chosen;
  for (auto& p : profiles) chosen.push_back(p.get());
  std::atomic<bool> cancel{false};
  TlxProfileArchiver::CreateArchive(archive, chosen, true, nullptr, cancel);
  SetHostFolderOverrides(host_.Root() / "ProgramData", host_.Root() / "Public Documents");

  // The selection starts with index 4, so the profile with the odd file name is the first result
  // although the manifest lists it later.
  Outcome outcome = Import(archive, {4, 1});
  ASSERT_EQ(outcome.imported.size(), 2u);
  EXPECT_EQ(outcome.imported[0].ProfileName, "Gottesdienst Ä");
  EXPECT_EQ(outcome.warning, "");
  // Each forbidden character becomes one "-": "a:b?.jpg" turns into "a-b-.jpg". Giving a rename
  // also makes the round trip pass over the .db files, and the queries below check the patched
  // one.
  ExpectRoundTrip(archive, outcome.imported,
                  {{"Resources/Images/a:b?.jpg", "Resources/Images/a-b-.jpg"}});
  // The library has to be loaded before this test opens a connection of its own.
  ASSERT_TRUE(TProfileSQLite::TryLoad());
  TlxSQLiteConnection db(outcome.imported[0].DataFolder + kSlash + "media.db");
  // The three columns hold three ways to name a file: a path with backslashes, a name that belongs
  // to nothing in the archive, and a bare file name.
  auto rows = db.Query("SELECT filename, alias_filename, source_filename FROM media WHERE id = 6");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(*rows[0][0], "Resources\\Images\\a-b-.jpg");
  // Names of no file of the archive stay as they are.
  EXPECT_EQ(*rows[0][1], "x|y.png");
  EXPECT_EQ(*rows[0][2], "a-b-.jpg");
  ExpectNoTempLeft();
}
#endif

// A media database holding `rows` in media.filename, as the bytes of its file.
std::string MediaDatabase(const std::string& scratch, const std::vector<std::string>& rows) {
  // The function returns a value, so the ASSERT macros, which return nothing, cannot be used here.
  EXPECT_TRUE(TProfileSQLite::TryLoad());
  // Callers reuse one scratch path several times within a test; a file left there would already
  // have the table and make the CREATE fail.
  platform::RemoveFile(scratch);
  {
    // The inner scope closes the connection before the file is read, so that the bytes are those
    // of a finished database.
    TlxSQLiteConnection db(scratch);
    db.Exec("CREATE TABLE media(id INTEGER PRIMARY KEY, filename TEXT)");
    // The value is bound and not pasted into the statement, so quotes and backslashes in a name
    // arrive unchanged. The ids rise in the order of rows, which MediaRows relies on.
    for (const std::string& row : rows) db.Exec("INSERT INTO media(filename) VALUES(?1)", {row});
  }
  std::string bytes = platform::ReadWholeFile(scratch);
  platform::RemoveFile(scratch);
  return bytes;
}

// Reads the column back in the order MediaDatabase inserted it, so a test can compare whole lists.
// A null value is read as the text "NULL".
std::vector<std::string> MediaRows(const std::string& database) {
  TlxSQLiteConnection db(database);
  std::vector<std::string> rows;
  for (const auto& row : db.Query("SELECT filename FROM media ORDER BY id")) {
    rows.push_back(row.at(0).value_or("NULL"));
  }
  return rows;
}

// Each profile's files are renamed in its own database only, and only where a value names the
// file: a number given against a clash or a repair applies to the file that got it, in the
// profile that holds it. Drive letters, other profiles' rows and names of no file of the
// archive stay as they were.
TEST_F(ArchiveImportTest, DatabasesFollowTheirOwnProfilesFiles) {
  // One profile of a case: what the archive holds for it, what its database says before the
  // import, and what it must say afterwards, row by row.
  struct Profile {
    std::string name;
    std::vector<std::string> files;  // below the data folder
    std::vector<std::string> rows;
    std::vector<std::string> after;
  };
  // Paths as another machine would have stored them. No such folder exists in the test; only the
  // part from the data folder downwards can be matched to a file of the archive.
  const std::string v = "C:\\Users\\Ann\\P Data\\Resources\\Videos\\";
  const std::string r = "C:\\Users\\Ann\\P Data\\Resources\\";
  const std::string r10 = "C:\\Users\\Ann\\P10 Data\\Resources\\";
  // Names no file of any archive here, so it must come through each case unchanged.
  const std::string song = "D:\\Shared\\song.mp3";
  // The file that comes first in the archive keeps its name and a later clash is numbered before
  // the extension: after "welcome.mp4", "Welcome.mp4" becomes "Welcome_1.mp4". A repair can run
  // into a clash as well: "a:b.jpg" becomes "a-b.jpg", which is taken in P, so it ends as
  // "a-b_1.jpg", while P10 has no such file and gets "a-b.jpg". P2 is given rows below "P Data",
  // so a row is followed even where the folder it names is not called after its own profile.
  const struct {
    const char* what;
    std::vector<Profile> profiles;
  } cases[] = {
      {"exact duplicate",
       {{"P",
         {"Resources/Videos/a.mp4", "Resources/Videos/a.mp4"},
         {v + "a.mp4", "a.mp4", song},
         {v + "a.mp4", "a.mp4", song}}}},
      {"case-only duplicate",
       {{"P",
         {"Resources/Videos/welcome.mp4", "Resources/Videos/Welcome.mp4"},
         {v + "welcome.mp4", v + "Welcome.mp4", "Resources/Videos/Welcome.mp4", song},
         {v + "welcome.mp4", v + "Welcome_1.mp4", "Resources/Videos/Welcome_1.mp4", song}},
        {"P10",
         {"Resources/Videos/Welcome.mp4"},
         {r10 + "Videos\\Welcome.mp4"},
         {r10 + "Videos\\Welcome.mp4"}}}},
      {"repair plus clash",
       {{"P",
         {"Resources/a-b.jpg", "Resources/a:b.jpg"},
         {r + "a-b.jpg", r + "a:b.jpg", "c:/Shows/x|y.png"},
         {r + "a-b.jpg", r + "a-b_1.jpg", "c:/Shows/x|y.png"}},
        {"P10", {"Resources/a:b.jpg"}, {r10 + "a:b.jpg", song}, {r10 + "a-b.jpg", song}}}},
      {"clash in one profile, the same name in another",
       {{"P2",
         {"Resources/Intro.mp4", "Resources/intro.mp4"},
         {r + "Intro.mp4", r + "intro.mp4"},
         {r + "Intro.mp4", r + "intro_1.mp4"}},
        {"P10", {"Resources/intro.mp4"}, {r10 + "intro.mp4"}, {r10 + "intro.mp4"}}}},
      {"plain repair",
       {{"P",
         {"Resources/Images/a:b?.jpg"},
         {r + "Images\\a:b?.jpg", "a:b?.jpg", "x|y.png", song},
         {r + "Images\\a-b-.jpg", "a-b-.jpg", "x|y.png", song}},
        {"P10",
         {"Resources/ok.jpg"},
         {"E:\\Media\\a:b?.jpg", "ok.jpg", "a:b?.jpg"},
         {"E:\\Media\\a:b?.jpg", "ok.jpg", "a:b?.jpg"}}}},
      {"folder-only repair",
       {{"P",
         {"Resources/Vid:eos/x.mp4", "Resources/CON/y.mp4"},
         {r + "Vid:eos\\x.mp4", "Resources/Vid:eos/x.mp4", r + "CON\\y.mp4", r + "ICON\\y.mp4"},
         {r + "Vid-eos\\x.mp4", "Resources/Vid-eos/x.mp4", r + "CON_\\y.mp4", r + "ICON\\y.mp4"}}}},
      {"drive letters",
       {{"P",
         {"Resources/q?.jpg"},
         {"C:\\a.mp4", "c:/b.mp4", "\\\\?\\D:\\c.mp4", "\\\\?\\UNC\\srv\\d?.mp4",
          "C:\\odd:name.mp4", "C:", "a:b.mp4", "C:\\P Data\\Resources\\q?.jpg",
          "\\\\?\\UNC\\srv\\P Data\\Resources\\q?.jpg", "q?.jpg"},
         {"C:\\a.mp4", "c:/b.mp4", "\\\\?\\D:\\c.mp4", "\\\\?\\UNC\\srv\\d?.mp4",
          "C:\\odd:name.mp4", "C:", "a:b.mp4", "C:\\P Data\\Resources\\q-.jpg",
          "\\\\?\\UNC\\srv\\P Data\\Resources\\q-.jpg", "q-.jpg"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Members members;
    std::vector<std::string> names;
    for (const Profile& profile : c.profiles) {
      Members data = {{"main.db", MediaDatabase(files_ / "scratch.db", profile.rows)}};
      for (const std::string& file : profile.files) data.emplace_back(file, "data of " + file);
      for (auto& m : ProfileMembers(profile.name, data)) members.push_back(std::move(m));
      names.push_back(profile.name);
    }
    members.emplace_back("manifest.json", ManifestFor(names));
    std::vector<std::int32_t> all;
    // Selects each profile of the manifest by its index, so that result i belongs to profile i of
    // the case.
    for (std::size_t i = 0; i < names.size(); ++i) all.push_back(static_cast<std::int32_t>(i));
    Outcome outcome = Import(Archive(members), all);
    EXPECT_EQ(outcome.warning, "");
    ASSERT_EQ(outcome.imported.size(), c.profiles.size());
    for (std::size_t i = 0; i < c.profiles.size(); ++i) {
      SCOPED_TRACE(c.profiles[i].name);
      // The folder comes from the outcome and is not put together from the name: the descriptors
      // of earlier cases stay on the host, and a name held by a descriptor is given a number.
      EXPECT_EQ(MediaRows(outcome.imported[i].DataFolder + kSlash + "main.db"),
                c.profiles[i].after);
      platform::RemoveFolderTree(outcome.imported[i].DataFolder);
    }
  }
  ExpectNoTempLeft();
}

// Every file below `folder`, relative, "/"-separated -> its bytes.
std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  // Walks the tree with a list of folders still to visit instead of recursion; the empty string
  // stands for the folder itself. Empty folders leave no entry in the result.
  std::map<std::string, std::string> files;
  std::vector<std::string> pending = {""};
  while (!pending.empty()) {
    // A copy, since pop_back destroys the element and the loop below may grow the vector.
    const std::string relative = pending.back();
    pending.pop_back();
    const std::string path = folder + kSlash + test::Native(relative);
    for (const std::string& name : test::FolderNames(path)) {
      // Children of the top folder get no leading "/", so the keys equal the member paths that
      // ProfileMembers was given.
      const std::string child = relative.empty() ? name : relative + "/" + name;
      const std::string full = folder + kSlash + test::Native(child);
      if (platform::DirectoryExists(full)) {
        pending.push_back(child);
      } else {
        files[child] = platform::ReadWholeFile(full);
      }
    }
  }
  return files;
}

// Profiles whose names are one folder name for Windows (once repaired, or without case) are
// unpacked apart: each gets exactly its own files, descriptor and rows.
TEST_F(ArchiveImportTest, ProfilesWhoseNamesAreOneForWindowsStayApart) {
  // Each list reduces to one folder name in a different way: "10:30" is repaired to "10-30", in
  // either order; "Sunday" and "SUNDAY" differ in case only; "a?b" and "a*b" both become "a-b",
  // which equals "A-B" without case, and "a-b_1" is the very name a numbered folder would take.
  const std::vector<std::vector<std::string>> cases = {
      {"Service 10:30", "Service 10-30"},
      {"Service 10-30", "Service 10:30"},
      {"Sunday", "SUNDAY"},
      {"a?b", "a*b", "A-B", "a-b_1"},
  };
  for (const auto& names : cases) {
    SCOPED_TRACE(names.front() + " ...");
    Members members;
    std::vector<std::map<std::string, std::string>> expected;
    for (const std::string& name : names) {
      // The last row carries the profile's own name, so the databases differ between profiles and
      // a mix-up would show.
      const std::vector<std::string> rows = {"Resources\\Images\\a.jpg", "settings.txt", name};
      Members data = {{"settings.txt", "settings of " + name},
                      {"Library.DB", MediaDatabase(files_ / "scratch.db", rows)},
                      {"Resources/Images/a.jpg", "jpg of " + name}};
      // Copies the members into a map with the same kind of keys as FilesBelow returns. No file
      // inside these profiles needs a new name, so the databases too must match byte for byte.
      expected.emplace_back(data.begin(), data.end());
      for (auto& m : ProfileMembers(name, data)) members.push_back(std::move(m));
    }
    members.emplace_back("manifest.json", ManifestFor(names));
    std::vector<std::int32_t> all;
    for (std::size_t i = 0; i < names.size(); ++i) all.push_back(static_cast<std::int32_t>(i));
    const std::string archive = Archive(members);
    Outcome outcome = Import(archive, all);
    EXPECT_EQ(outcome.warning, "");
    ASSERT_EQ(outcome.imported.size(), names.size());
    ExpectRoundTrip(archive, outcome.imported);
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Comparing whole maps finds missing files as well as files that strayed in from another
      // profile of the list.
      EXPECT_EQ(FilesBelow(outcome.imported[i].DataFolder), expected[i]) << names[i];
      EXPECT_NE(outcome.imported[i].DescriptorPath, "");
      // Folder and descriptor both go, because the next case may use the same names and either one
      // would make the import number them.
      platform::RemoveFolderTree(outcome.imported[i].DataFolder);
      platform::RemoveFile(outcome.imported[i].DescriptorPath);
    }
  }
  ExpectNoTempLeft();
}

// Files whose names hold path syntax (a backslash, a drive) are renamed; rows naming other files
// stay as they were, in every profile, delimiters and drives included.
TEST_F(ArchiveImportTest, NamesWithPathSyntaxChangeOnlyRowsNamingThem) {
  // Rows that are to stay. The second ends in "\intro.mp4", which without case equals the odd name
  // "\Intro.mp4" of the last case, and its drive "C:" has the shape of the odd name "A:".
  const std::string plain = "Resources\\Images\\plain.jpg";
  const std::string intro = "C:\\Users\\Public\\Videos\\intro.mp4";
  // Each pair is a file name as the archive holds it and as it is installed: the backslash and the
  // colon each become "-", so "A:" arrives as "A-".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\\", "-"}, {"A:", "A-"}, {"\\Intro.mp4", "-Intro.mp4"}};
  for (const auto& [odd, repaired] : cases) {
    SCOPED_TRACE(odd);
    // The row that gives the path of the odd file; the row holding odd alone names the same file
    // without its folder.
    const std::string named = "Resources\\Videos\\" + odd;
    Members members = ProfileMembers(
        "P", {{"main.db", MediaDatabase(files_ / "scratch.db", {plain, intro, named, odd})},
              {"Resources/Videos/" + odd, "odd"},
              {"Resources/Images/plain.jpg", "plain"}});
    // Q has the same rows as P but no file with the odd name, so nothing in its database may
    // change.
    for (auto& m : ProfileMembers("Q", {{"main.db", MediaDatabase(files_ / "scratch.db",
                                                                  {plain, intro, named, odd})}})) {
      members.push_back(std::move(m));
    }
    members.emplace_back("manifest.json", ManifestFor({"P", "Q"}));
    Outcome outcome = Import(Archive(members), {0, 1});
    EXPECT_EQ(outcome.warning, "");
    ASSERT_EQ(outcome.imported.size(), 2u);
    EXPECT_EQ(MediaRows(outcome.imported[0].DataFolder + kSlash + "main.db"),
              (std::vector<std::string>{plain, intro, "Resources\\Videos\\" + repaired, repaired}));
    EXPECT_EQ(MediaRows(outcome.imported[1].DataFolder + kSlash + "main.db"),
              (std::vector<std::string>{plain, intro, named, odd}));
    // The file itself must lie under the repaired name, or the patched rows would point at
    // nothing.
    EXPECT_EQ(platform::ReadWholeFile(outcome.imported[0].DataFolder + kSlash +
                                      test::Native("Resources/Videos/" + repaired)),
              "odd");
    for (const auto& profile : outcome.imported) platform::RemoveFolderTree(profile.DataFolder);
  }
}

// A file numbered against a clash of case (or a device name repaired) is followed by the rows
// that name it alone, not only by those that give its path; a name that other files of the
// profile bear too is left, and the warning says why.
TEST_F(ArchiveImportTest, RowsNamingAFileAloneFollowItsNewName) {
  // One archive of a single profile P; rows and after correspond by position.
  struct Case {
    std::vector<std::string> files;  // below Resources
    std::vector<std::string> rows;
    std::vector<std::string> after;
    std::string note;  // a name the warning must list, or ""
  };
  const std::string i = "Resources\\Images\\";
  const Case cases[] = {
      {{"Images/null", "Images/NULL"},
       {"null", "NULL", i + "NULL"},
       {"null", "NULL_1", i + "NULL_1"},
       ""},
      {{"Images/Sunday.JPG", "Images/sunday.jpg"},
       {"Sunday.JPG", "sunday.jpg", i + "sunday.jpg"},
       {"Sunday.JPG", "sunday_1.jpg", i + "sunday_1.jpg"},
       ""},
      {{"Images/\u00c4rger.jpg", "Images/\u00e4rger.jpg"},
       {"\u00e4rger.jpg", "\u00c4rger.jpg"},
       {"\u00e4rger_1.jpg", "\u00c4rger.jpg"},
       ""},
      {{"Images/\u03a3\u039f\u03a6\u0399\u0391", "Images/\u03c3\u03bf\u03c6\u03b9\u03b1"},
       {"\u03c3\u03bf\u03c6\u03b9\u03b1"},
       {"\u03c3\u03bf\u03c6\u03b9\u03b1_1"},
       ""},
      {{"Audio/lpt\u00b2.mp3", "Audio/COM\u00b9"},
       {"lpt\u00b2.mp3", "COM\u00b9", "Resources\\Audio\\COM\u00b9"},
       {"lpt\u00b2_.mp3", "COM\u00b9_", "Resources\\Audio\\COM\u00b9_"},
       ""},
      {{"Images/photo.jpg", "Videos/Photo.jpg", "Videos/photo.jpg"},
       {"photo.jpg", "Resources\\Videos\\photo.jpg", "Photo.jpg"},
       {"photo.jpg", "Resources\\Videos\\photo_1.jpg", "Photo.jpg"},
       "\"photo.jpg\""},
  };
  for (const Case& c : cases) {
    // The last file names the case, since it is the one that clashes or is repaired.
    SCOPED_TRACE(c.files.back());
    Members data = {{"main.db", MediaDatabase(files_ / "scratch.db", c.rows)}};
    for (const std::string& file : c.files) data.emplace_back("Resources/" + file, file);
    Members members = ProfileMembers("P", data);
    members.emplace_back("manifest.json", ManifestFor({"P"}));
    Outcome outcome = Import(Archive(members), {0});
    ASSERT_EQ(outcome.imported.size(), 1u);
    EXPECT_EQ(MediaRows(outcome.imported[0].DataFolder + kSlash + "main.db"), c.after);
    if (c.note.empty()) {
      EXPECT_EQ(outcome.warning, "");
    } else {
      // Looks for the listed name right behind the words that introduce it, so that a mention
      // elsewhere in the warning does not pass.
      EXPECT_NE(outcome.warning.find("are named " + c.note), std::string::npos) << outcome.warning;
    }
    platform::RemoveFolderTree(outcome.imported[0].DataFolder);
  }
}

// Databases the fix-up could not patch bring the warning, with the file and SQLite's reason.
TEST_F(ArchiveImportTest, ADatabaseThatCannotBePatchedBringsTheWarning) {
  std::string damaged = MediaDatabase(files_ / "scratch.db", {"a:b.jpg"});
  // The page size of the header is a power of two; this is no database SQLite will read.
  damaged[16] = '\x7f';
  // The size is stored with its high byte first, so the two bytes 7F 01 give 32513, which is no
  // power of two.
  damaged[17] = '\x01';
  // The file with the colon causes a rename, which gives the databases something to follow. One of
  // them can be patched, one is damaged, and Thumbs.db has the extension but is no SQLite file at
  // all.
  Members members = ProfileMembers(
      "A", {{"Resources/Images/a:b.jpg", "jpg"},
            {"good.db", MediaDatabase(files_ / "scratch.db", {"a:b.jpg"})},
            {"damaged.db", damaged},
            {"Resources/Images/Thumbs.db", "not SQLite at all: another program's file"}});
  members.emplace_back("manifest.json", ManifestFor({"A"}));
  Outcome outcome = Import(Archive(members), {0});
  ASSERT_EQ(outcome.imported.size(), 1u);
  const std::string data = outcome.imported[0].DataFolder + kSlash;
  // The damaged neighbour must not keep this database from being patched.
  EXPECT_EQ(MediaRows(data + "good.db"), std::vector<std::string>{"a-b.jpg"});
  const std::string warning =
      "Some media filenames were changed for Windows compatibility, but the media database "
      "could not be updated. Some media files may need to be re-linked manually in Lyrimo.";
  // The two extra characters are the line end, so this checks that the general text comes first
  // and that details follow on lines of their own.
  EXPECT_EQ(outcome.warning.substr(0, warning.size() + 2), warning + "\r\n");
  EXPECT_NE(outcome.warning.find("damaged.db"), std::string::npos) << outcome.warning;
  // A file that is not SQLite has no rows to follow the rename, so the warning must not list it.
  EXPECT_EQ(outcome.warning.find("Thumbs.db"), std::string::npos) << outcome.warning;
}

// A name counts as taken when either the data folder or the descriptor of that name exists, and
// also when an earlier choice of the same run has used it.
TEST_F(ArchiveImportTest, NamesTakenByFoldersOrDescriptorsAreNumbered) {
  // A local profile "Sunday" whose data lives elsewhere: only its descriptor holds the name.
  test::WriteFile(host_.ProfilesRoot() + "Sunday.lyp", test::DescriptorText("E:\\Sunday"));
  // Only the folder exists here. The expected result is "Band_3" and not "Band_2_1": the number
  // already at the end of the name is counted on.
  test::MakeFolder(host_.DataRoot() + "Band_2");
  const std::string archive = Archive(std::vector<std::string>{"Sunday", "Band_2"});
  // Sunday is chosen twice: number 1 goes to the first choice because the descriptor holds the
  // plain name, and number 2 to the second because the first has used 1.
  Outcome outcome = Import(archive, {0, 1, 0});
  ASSERT_EQ(outcome.imported.size(), 3u);
  EXPECT_EQ(outcome.imported[0].DataFolder, host_.DataRoot() + "Sunday_1");
  EXPECT_EQ(outcome.imported[1].DataFolder, host_.DataRoot() + "Band_3");
  EXPECT_EQ(outcome.imported[2].DataFolder, host_.DataRoot() + "Sunday_2");
  EXPECT_EQ(outcome.imported[2].DescriptorPath, host_.ProfilesRoot() + "Sunday_2.lyp");
  // The local descriptor must still hold its old text, which shows that the import did not write
  // over it.
  EXPECT_EQ(platform::ReadWholeFile(host_.ProfilesRoot() + "Sunday.lyp"),
            test::DescriptorText("E:\\Sunday"));
  EXPECT_EQ(ReadAppInstDataDir(host_.ProfilesRoot() + "Sunday_1.lyp"),
            host_.DataRoot() + "Sunday_1" + kSlash);
  ExpectRoundTrip(archive, outcome.imported);
  // Report 0 is the opening one, so 1 is the first member, shown without its folders. From the
  // end, -1 is the final report, and -4 to -2 are the three profiles in the order of the
  // selection.
  EXPECT_EQ((std::vector<std::string>{outcome.progress[1].first, outcome.progress.end()[-4].first,
                                      outcome.progress.end()[-3].first,
                                      outcome.progress.end()[-2].first}),
            (std::vector<std::string>{"Extracting: Sunday.lyp", "Importing: Sunday",
                                      "Importing: Band_2", "Importing: Sunday"}));
  // The profiles' steps climb within 80 to 100, before the final 100.
  for (int back = 4; back >= 2; --back) {
    EXPECT_GE(outcome.progress.end()[-back].second, 80);
    EXPECT_LT(outcome.progress.end()[-back].second, 100);
  }
  // The percentages have to rise from profile to profile, and not merely stay within the range.
  EXPECT_LT(outcome.progress.end()[-4].second, outcome.progress.end()[-3].second);
  EXPECT_LT(outcome.progress.end()[-3].second, outcome.progress.end()[-2].second);
  EXPECT_EQ(outcome.progress.back(), std::make_pair(std::string("Import complete"), 100));
}

// Imports profiles whose names are paths, dots, nothing or devices, and checks both the folder
// each one gets and that no other place of the host was written to.
TEST_F(ArchiveImportTest, HostileProfileNamesStayInTheirPlaces) {
  const std::vector<std::string> names = {
      "..", ".", "", "CON", "Sunday.", "Sunday ", "a/b", "..\\..\\evil", "nul.txt", "COM\u00b9"};
  const std::string archive = Archive(names);
  // What the host held beforehand; paths in this set are not charged to the import.
  const auto before = host_.Tree();
  std::vector<std::int32_t> all;
  for (std::size_t i = 0; i < names.size(); ++i) all.push_back(static_cast<std::int32_t>(i));
  Outcome outcome = Import(archive, all);
  ASSERT_EQ(outcome.imported.size(), names.size());
  // The entries follow names by position. "..", "." and the empty name leave nothing usable and
  // become "Profile" with a number from the second on; "Sunday." and "Sunday " both become
  // "Sunday-", so the second is numbered; "nul.txt" gets its "_" before the extension.
  const std::vector<std::string> expected = {"Profile",  "Profile_1", "Profile_2", "CON_",
                                             "Sunday-",  "Sunday-_1", "a-b",       "..-..-evil",
                                             "nul_.txt", "COM\u00b9_"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(outcome.imported[i].DataFolder, host_.DataRoot() + expected[i]) << names[i];
  }
  // Every new path lies in a data folder of its own or is a descriptor in the Profiles folder.
  const std::string data = "Public Documents/Corvanta/Lyrimo/";
  const std::string profiles = "ProgramData/Corvanta/Lyrimo.v8/Profiles/";
  for (const std::string& path : host_.Tree()) {
    // The parent folders are made by the import too and belong to no profile. Tree entries have no
    // trailing slash, while data ends in one, hence the added "/".
    if (before.count(path) != 0 || path == "Public Documents/Corvanta" || path + "/" == data) {
      continue;
    }
    const bool inData = path.rfind(data, 0) == 0;
    // No further "/" may follow the Profiles folder, so a descriptor in a subfolder would fail the
    // check.
    const bool descriptor = path.rfind(profiles, 0) == 0 &&
                            path.find('/', profiles.size()) == std::string::npos &&
                            path.size() > 4 && path.substr(path.size() - 4) == ".lyp";
    EXPECT_TRUE(inData || descriptor) << path;
    if (inData) {
      // Cuts out the first part below the data root: "Public
      // Documents/Corvanta/Lyrimo/CON_/main.db" gives "CON_". For the folder itself find returns
      // npos, the count stays larger than the rest, and substr takes everything to the end.
      const std::string folder =
          path.substr(data.size(), path.find('/', data.size()) - data.size());
      EXPECT_NE(std::find(expected.begin(), expected.end(), folder), expected.end()) << path;
    }
  }
  // Every profile arrives whole, with its descriptor, also those whose names are dots.
  ExpectRoundTrip(archive, outcome.imported);
  for (const TlxImportedProfile& profile : outcome.imported) {
    // Folder and descriptor must agree on the repaired and numbered name, not only on the name in
    // the archive.
    EXPECT_EQ(profile.DescriptorPath,
              host_.ProfilesRoot() + platform::LastPart(profile.DataFolder) + ".lyp");
  }
  EXPECT_EQ(outcome.warning, "");
  ExpectNoTempLeft();
}

// A profile name of thousands of "a/" parts fits in a few hundred bytes of compressed manifest.
// Its members are looked up where the export puts them (a ZIP name cannot hold them all), and
// its data folder gets the name repaired into one part, which the file system then refuses as
// too long: an error, reached in time and memory that grow with the name's length.
TEST_F(ArchiveImportTest, AProfileNameOfManyPartsEndsInAnError) {
  // Makes a name of 40001 characters that would be 20001 nested folders if its slashes were taken
  // as delimiters.
  std::string name;
  for (int i = 0; i < 20000; ++i) name += "a/";
  name += "P";
  const std::string archive = Archive(Members{{"manifest.json", ManifestFor({name})}});
  const auto before = host_.Tree();
  EXPECT_EQ(test::ErrorOf([&] { Import(archive, {0}); }).rfind("Cannot create folder", 0), 0u);
  // Parent folders may have been made before the error, so the tree need not equal the earlier
  // one; what must not appear is a path built from the long name.
  for (const std::string& path : host_.Tree()) {
    EXPECT_TRUE(before.count(path) != 0 || path.size() < 1000) << path.substr(0, 200);
  }
  ExpectNoTempLeft();
}

// Mixes members that point outside the profile with ones that only have awkward names. The first
// kind must appear nowhere, the second must end up inside the data folder under a repaired name.
TEST_F(ArchiveImportTest, HostileMembersAreSkippedOrContained) {
  // The token is derived from this run's own temporary path, so a file left by another run is not
  // taken for one that escaped.
  const std::string token = "evil" + std::to_string(std::hash<std::string>{}(files_.Path()));
  Members members = ProfileMembers("P", {{"main.db", "db"}});
  members.emplace_back("../" + token + "1", "x");
  members.emplace_back("/" + token + "2", "x");
  members.emplace_back("C:/" + token + "3", "x");
  members.emplace_back("profiles/P/P Data/../../../../" + token + "4", "x");
  members.emplace_back("profiles/P/P Data/sub\\..\\..\\" + token + "5", "x");
  members.emplace_back("profiles/P/P Data/Resources/link.lnk", "L\0\0\0 a shortcut");
  members.emplace_back("profiles/P/P Data/Resources/CON.jpg", "not a device");
  members.emplace_back("manifest.json", ManifestFor({"P"}));
  const std::string archive = Archive(members);
  Outcome outcome = Import(archive, {0});
  ASSERT_EQ(outcome.imported.size(), 1u);
  const std::string data = outcome.imported[0].DataFolder + kSlash;
  // Backslashes are characters of a ZIP name, not delimiters, so "sub\..\..\" is repaired into one
  // file name and its dots lose their meaning as steps upwards.
  EXPECT_EQ(platform::ReadWholeFile(data + "sub-..-..-" + token + "5"), "x");
  // A device name stays one with an extension behind it, so the "_" goes before ".jpg".
  EXPECT_EQ(platform::ReadWholeFile(data + test::Native("Resources/CON_.jpg")), "not a device");
  EXPECT_FALSE(platform::PathExistsQuiet(data + test::Native("Resources/link.lnk")));
  for (const std::string& path : host_.Tree()) {
    EXPECT_TRUE(path.find(token + "1") == std::string::npos &&
                path.find(token + "4") == std::string::npos)
        << path;
  }
  // Looks in the places that climbing or absolute names might reach. Number 5 is left out because
  // it is installed, under its repaired name.
  for (const std::string& where : {platform::TempFolder(), files_.Path(), host_.Root().Path()}) {
    for (int i = 1; i <= 4; ++i) {
      EXPECT_FALSE(platform::PathExistsQuiet(where + token + std::to_string(i))) << where << i;
    }
  }
  ExpectNoTempLeft();
}

// The central header of the archive's first member.
std::size_t FirstCentralHeader(const std::string& bytes) {
  // In the ZIP format the end record stores the offset of the central directory at its byte 16,
  // and the directory starts with the header of the first member.
  return test::Le32(bytes, test::FindEndRecord(bytes) + 16);
}

// Three archives, each wrong in one field of the same member, must fail without leaving a trace,
// and the error must say which member it was.
TEST_F(ArchiveImportTest, DamagedMembersFailTheImportNamingTheMember) {
  // big.bin has to be the first member, since FirstCentralHeader finds only that one.
  const std::string good = test::BuildRawZip(
      {{.name = "profiles/P/P Data/big.bin", .data = std::string(100000, 'z'), .deflate = true},
       {.name = "manifest.json", .data = ManifestFor({"P"})}});
  std::string badCrc = good;
  // In a central header the CRC-32 stands at byte 16 and the unpacked size at byte 24. The value
  // written here belongs to other data, so the member unpacks completely and fails only on its
  // checksum.
  test::PutLe32(badCrc, FirstCentralHeader(good) + 16, test::Crc32Of("other"));
  std::string shortSize = good;
  // One byte fewer than the 100000 the member unpacks to; the next variant claims one byte more.
  // Together they check the size from both sides.
  test::PutLe32(shortSize, FirstCentralHeader(good) + 24, 99999);
  std::string longSize = good;
  test::PutLe32(longSize, FirstCentralHeader(good) + 24, 100001);
  const auto before = host_.Tree();
  for (const std::string* bytes : {&badCrc, &shortSize, &longSize}) {
    const std::string path = files_ / "damaged.lyprofile";
    platform::WriteWholeFile(path, *bytes);
    // Only an Error counts as the expected failure; an exception of another type leaves the test
    // and fails it.
    try {
      Import(path, {0});
      ADD_FAILURE() << "a damaged member was imported";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("profiles/P/P Data/big.bin"), std::string::npos)
          << e.what();
    }
    // The whole tree must be as before, including the parent folders.
    EXPECT_EQ(host_.Tree(), before);
    ExpectNoTempLeft();
  }
  platform::WriteWholeFile(files_ / "good.lyprofile", good);
  // The unpatched archive imports, which shows that the failures above come from the patched
  // fields and not from how the archive was built.
  EXPECT_EQ(Import(files_ / "good.lyprofile", {0}).imported.size(), 1u);
}

// Settles which member is the manifest when several would do, and which errors a missing, empty,
// oversized or malformed one brings.
TEST_F(ArchiveImportTest, TheManifestIsTheMemberTheArchiveShows) {
  Members members = ProfileMembers("A", {{"a.db", "a"}});
  for (auto& m : ProfileMembers("B", {{"b.db", "b"}})) members.push_back(m);
  // Two members match when case is ignored, and they list different profiles. The first in the
  // archive is used, so A is expected from both the reader of the manifest and the import.
  members.emplace_back("Manifest.JSON", ManifestFor({"A"}));
  members.emplace_back("manifest.json", ManifestFor({"B"}));
  const std::string archive = Archive(members);
  EXPECT_EQ(TlxProfileArchiver::ReadArchiveManifest(archive)->Profiles.at(0).ProfileName, "A");
  Outcome outcome = Import(archive, {0});
  ASSERT_EQ(outcome.imported.size(), 1u);
  EXPECT_EQ(outcome.imported[0].ProfileName, "A");

  const std::string noManifest = "Archive does not contain a valid manifest file.";
  // An absent and an empty manifest give the same error. The third holds 17 << 20 = 17825792
  // spaces, which is above the 16 MB limit although it is valid JSON, and the last names the
  // thirtieth of February.
  const struct {
    Members members;
    std::string error;
  } bad[] = {
      {ProfileMembers("A", {{"a.db", "a"}}), noManifest},
      {Members{{"profiles/A/A.lyp", "x"}, {"manifest.json", ""}}, noManifest},
      {Members{{"manifest.json", "{\"profiles\": [" + std::string(17 << 20, ' ') + "]}"}},
       "The archive's manifest is larger than 16 MB; it is not a profile archive."},
      {Members{{"manifest.json", R"({"createdDate": "2024-02-30T10:00:00Z", "profiles": []})"}},
       "Invalid date string: 2024-02-30T10:00:00Z"},
  };
  for (const auto& c : bad) {
    // These errors have to come before anything is installed, so the tree is compared for each
    // archive.
    const auto before = host_.Tree();
    EXPECT_EQ(test::ErrorOf([&] { Import(Archive(c.members), {0}); }), c.error);
    EXPECT_EQ(host_.Tree(), before);
  }
  ExpectNoTempLeft();
}

// Cancels once while members are being unpacked and once while the second profile is being
// installed, and checks what each run leaves behind.
TEST_F(ArchiveImportTest, CancellationLeavesWhatWasDoneAndCleansUp) {
  const std::string archive = Archive(std::vector<std::string>{"A", "B"});
  const auto before = host_.Tree();
  std::atomic<bool> cancel{false};
  // The colon and the space keep the opening "Extracting archive..." from matching, so the cancel
  // comes with the first member's report, and no further report may follow it.
  Outcome unpacking = Import(archive, {0, 1}, &cancel, "Extracting: ");
  EXPECT_TRUE(unpacking.imported.empty());
  EXPECT_EQ(host_.Tree(), before);
  EXPECT_EQ(unpacking.progress.back().first.rfind("Extracting: ", 0), 0u);
  ExpectNoTempLeft();

  // The flag is still set from the first run and would end the second one at its start.
  cancel = false;
  // By the time B is reported, A is installed completely, so A stays and only B is taken back.
  Outcome second = Import(archive, {0, 1}, &cancel, "Importing: B");
  ASSERT_EQ(second.imported.size(), 1u);
  EXPECT_TRUE(platform::FileExists(host_.ProfilesRoot() + "A.lyp"));
  // The profile being handled loses the data folder this run made for it: no half profile stays.
  EXPECT_FALSE(platform::PathExistsQuiet(host_.DataRoot() + "B"));
  EXPECT_FALSE(platform::PathExistsQuiet(host_.ProfilesRoot() + "B.lyp"));
  EXPECT_EQ(second.stop.ProfileName, "B");
  // Empty because the data folder of B could be removed, so nothing remains for the user to look
  // after.
  EXPECT_EQ(second.stop.Leftover, "");
  EXPECT_EQ(second.progress.back().first, "Importing: B");
  ExpectNoTempLeft();
}

// Each installed file is read back from the disk before its profile becomes visible: one that
// does not hold the archive's bytes, or cannot be read, fails the import naming it, and its
// profile loses its data folder; the profile installed before stays.
TEST_F(ArchiveImportTest, AnInstalledFileThatDoesNotReadBackFailsItsProfile) {
  // readFailure chooses the kind of fault: when it is empty a byte of the file is changed,
  // otherwise reading back fails with that message.
  const struct {
    const char* what;
    const char* first;   // installed completely
    const char* second;  // its file does not read back
    const char* readFailure;
    const char* expected;
  } cases[] = {
      {"a byte changed", "A", "B", "", "does not hold what the archive holds"},
      {"a read fails", "C", "D", "Input/output error", "Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own pair of names, so the profile that the first case leaves on the host
    // does not cause a number in the second.
    const std::string archive = Archive(std::vector<std::string>{c.first, c.second});
    const std::string data = host_.DataRoot() + c.second;
    bool flipped = false;
    // Set up for the second profile's folder only, so that the first one is installed undisturbed.
    test::ReadBackDrive drive(
        data + kSlash,
        [&](const std::string& path) {
          // Acts on the first call only, and not at all in the case where the read itself fails.
          if (flipped || *c.readFailure != '\0') return;
          flipped = true;
          test::FlipByte(path, 0);
        },
        c.readFailure);
    std::atomic<bool> cancel{false};
    std::string warning;
    std::vector<TlxImportedProfile> imported;
    TlxImportStop stop;
    // Calls ExtractArchive directly: it throws, and imported and stop must still be there to look
    // at afterwards.
    const std::string error = test::ErrorOf([&] {
      TlxProfileArchiver::ExtractArchive(archive, {0, 1}, 3, nullptr, cancel, warning, &imported,
                                         &stop);
    });
    EXPECT_NE(error.find(data), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_TRUE(platform::FileExists(host_.ProfilesRoot() + c.first + ".lyp"));
    EXPECT_FALSE(platform::PathExistsQuiet(data));
    EXPECT_FALSE(platform::PathExistsQuiet(host_.ProfilesRoot() + c.second + ".lyp"));
    EXPECT_EQ(stop.ProfileName, c.second);
    // Shows that files were opened through the drive, so the failure came from reading back.
    EXPECT_GT(drive.Opened(), 0);
  }
  ExpectNoTempLeft();
  // Without the check nothing is read back.
  const std::string archive = Archive(std::vector<std::string>{"E"});
  test::ReadBackDrive drive(host_.DataRoot(), nullptr, "");
  std::atomic<bool> cancel{false};
  std::string warning;
  // The last argument, false, turns the reading back off; the import then succeeds without the
  // drive seeing a single opening.
  TlxProfileArchiver::ExtractArchive(archive, {0}, 3, nullptr, cancel, warning, nullptr, nullptr,
                                     false);
  EXPECT_TRUE(platform::FileExists(host_.ProfilesRoot() + "E.lyp"));
  EXPECT_EQ(drive.Opened(), 0);
}

// A cancel while a member of a gigabyte is being unpacked is seen within that member: the run
// ends as cancelled before the member is through (its "Extracting:" report never comes), no
// profile is touched and the temporary folder is gone.
TEST_F(ArchiveImportTest, CancelIsSeenWithinALargeMember) {
  // 258 is the longest match deflate allows, so this is one byte and 4200000 full matches,
  // 1083600001 bytes in all. Such data packs very small, which keeps the archive itself little.
  const std::uint64_t zeros = 1 + 258ull * 4'200'000;  // about 1 GiB
  const std::string archive = files_ / "big.lyprofile";
  {
    TlxZipWriter writer(archive);
    for (const auto& [name, data] : ProfileMembers("Big", {})) {
      writer.AddBuffer(data, name, TlxZipWriter::Method::Deflate);
    }
    const std::string stream = test::DeflatedZeros(zeros);
    // Hands over a stream that is already compressed, together with its checksum and both sizes,
    // so the test need not hold or compress a gigabyte.
    writer.AddEncoded(
        "profiles/Big/Big Data/Resources/Videos/big.mp4", TlxZipWriter::Method::Deflate, {}, zeros,
        [&](const TlxZipWriter::PutEncoded& put) {
          put(stream.data(), stream.size());
          return TlxZipWriter::EncodedTotals{test::ZerosCrc32(zeros), zeros, stream.size()};
        });
    writer.AddBuffer(ManifestFor({"Big"}), "manifest.json", TlxZipWriter::Method::Deflate);
    // The central directory has to be written before the archive can be opened for the import.
    writer.Close();
  }
  const auto before = host_.Tree();
  // The unpacking reports only between members, so the cancel comes from another thread, as
  // the window's does: as soon as the big member's file has begun to fill.
  std::atomic<bool> cancel{false};
  // Ends the watcher when the import finishes without having been cancelled; otherwise its loop
  // would run on and the join would wait for it.
  std::atomic<bool> done{false};
  std::thread watcher([&] {
    while (!done.load() && !cancel.load()) {
      // Unpacked straight into the profile's new data folder.
      const std::string big =
          host_.DataRoot() + "Big" + kSlash + test::Native("Resources/Videos/big.mp4");
      try {
        // A size above zero shows that the member has begun to unpack and is not merely created,
        // so the cancel falls within it.
        if (platform::PathExistsQuiet(big) && platform::FileSizeOf(big) > 0) cancel = true;
      } catch (const Error&) {
        // Gone between the two looks: the run is over.
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  Outcome outcome;
  try {
    outcome = Import(archive, {0}, &cancel);
  } catch (...) {
    // A thread that is still joinable when it is destroyed ends the whole program, so it is joined
    // here before the exception goes on.
    done = true;
    watcher.join();
    throw;
  }
  done = true;
  watcher.join();
  // If the import outran the watcher, the checks below would say nothing about cancelling.
  ASSERT_TRUE(cancel.load()) << "the member was through before the watcher saw it";
  for (const auto& [status, percent] : outcome.progress) {
    EXPECT_NE(status, "Extracting: big.mp4");
    EXPECT_NE(status, "Import complete");
  }
  EXPECT_TRUE(outcome.imported.empty());
  // The folder the big file was growing in was made by this run, so it must be gone, partial file
  // included.
  EXPECT_EQ(host_.Tree(), before);
  ExpectNoTempLeft();
}

// Covers selections that are empty or out of range, and profiles for which the archive lacks the
// descriptor or all files.
TEST_F(ArchiveImportTest, EdgesOfTheSelectionAndTheArchive) {
  // A zero-byte file is data like any other; an index outside the list is passed over.
  Members members = ProfileMembers("A", {{"empty.flag", ""}, {"main.db", "db"}});
  for (auto& m : ProfileMembers("NoDescriptor", {{"main.db", "db"}}, false)) members.push_back(m);
  // "Missing" is listed in the manifest but has no member in the archive.
  members.emplace_back("manifest.json", ManifestFor({"A", "NoDescriptor", "Missing"}));
  const std::string archive = Archive(members);

  // An empty selection is no error: the run ends normally and reports its completion.
  Outcome none = Import(archive, {});
  EXPECT_TRUE(none.imported.empty());
  EXPECT_EQ(none.progress.back(), std::make_pair(std::string("Import complete"), 100));

  // 7 and -1 fall outside the list of three. They leave no gap in the results, so result 0 is A, 1
  // is NoDescriptor and 2 is Missing.
  Outcome outcome = Import(archive, {7, -1, 0, 1, 2});
  ASSERT_EQ(outcome.imported.size(), 3u);
  EXPECT_EQ(platform::FileSizeOf(outcome.imported[0].DataFolder + kSlash + "empty.flag"), 0);
  EXPECT_EQ(outcome.imported[1].DescriptorPath, "");
  EXPECT_FALSE(platform::PathExistsQuiet(host_.ProfilesRoot() + "NoDescriptor.lyp"));
  EXPECT_EQ(platform::ReadWholeFile(outcome.imported[1].DataFolder + kSlash + "main.db"), "db");
  // A profile the archive has no files of still gets its (empty) data folder and descriptor... if
  // it had one: here neither.
  EXPECT_TRUE(platform::DirectoryExists(outcome.imported[2].DataFolder));
  EXPECT_NE(outcome.warning.find("\"NoDescriptor\""), std::string::npos) << outcome.warning;
  EXPECT_NE(outcome.warning.find("\"Missing\""), std::string::npos) << outcome.warning;

  // The same call with 3 in this place works in the other tests; 9 is refused with an Error.
  EXPECT_THROW(TlxProfileArchiver::ExtractArchive(archive, {0}, 9, nullptr, std::atomic<bool>{},
                                                  none.warning),
               Error);
  ExpectNoTempLeft();
}

// Without SQLite the import must still succeed with the files renamed; only the rows cannot
// follow, and the warning says so.
TEST_F(ArchiveImportTest, WithoutSQLiteTheRenamesBringTheWarning) {
  Members members = ProfileMembers("A", {{"Resources/Images/a:b.jpg", "jpg"}});
  members.emplace_back("manifest.json", ManifestFor({"A"}));
  const std::string archive = Archive(members);
  // Comes first, since a library loaded by an earlier test would remain usable whatever the search
  // says.
  TProfileSQLite::Unload();
  test::MakeFolder(files_ / "nowhere");
  // The folder exists but is empty, so the search finds no library there.
  TProfileSQLite::SetSearch({{files_ / "nowhere"}, ""});
  Outcome outcome = Import(archive, {0});
  // Search and library are shared by all tests of the program. Unloading once more makes the next
  // user look again with the normal search.
  TProfileSQLite::ResetSearch();
  TProfileSQLite::Unload();
  // The whole text is compared: no database was tried, so no list of files follows.
  EXPECT_EQ(outcome.warning,
            "Some media filenames were changed for Windows compatibility, but the media database "
            "could not be updated. Some media files may need to be re-linked manually in Lyrimo.");
  EXPECT_EQ(platform::ReadWholeFile(outcome.imported.at(0).DataFolder + kSlash +
                                    test::Native("Resources/Images/a-b.jpg")),
            "jpg");
}

// Places a folder under the name an import started at this moment would choose, and checks that
// the import neither uses nor removes it.
TEST_F(ArchiveImportTest, ATemporaryFolderOfTheSameNameIsLeftAlone) {
  const std::string archive = Archive(std::vector<std::string>{"A"});
  // The name holds a time stamp, so the clash happens only if the clock does not move on in
  // between. A few attempts make it likely that one of them meets it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string stamp = LocalTimeStamp();
    const std::string other = platform::TempFolder() + "LYProfileImport_" + stamp;
    // A folder that is there already belongs to somebody else: it is neither filled nor removed,
    // and its content is not checked.
    const bool existed = platform::PathExistsQuiet(other);
    if (!existed) test::WriteFile(other + kSlash + "another import.txt", "in use");
    tempBefore_ = test::ImportTempFolders();
    Import(archive, {0});
    // The same stamp before and after means that the import ran while the name was taken, so this
    // attempt was a real test and the loop can end.
    const bool sameSecond = LocalTimeStamp() == stamp;
    if (!existed) {
      EXPECT_EQ(platform::ReadWholeFile(other + kSlash + "another import.txt"), "in use");
      platform::RemoveFolderTree(other);
    }
    tempBefore_ = test::ImportTempFolders();
    if (sameSecond) return;
  }
}

#ifdef _WIN32
// Without folder overrides the import goes where Windows keeps them: the descriptor below the
// shared application data folder, the data folder in the public documents folder.
TEST(ArchiveImportWindows, InstallsIntoTheSystemsFolders) {
  // No fixture is used here: its host would redirect the folders, and the real ones are what this
  // test is about.
  TempFolder files;
  const std::string appData = platform::CommonAppDataFolder();
  const std::string documents = platform::CommonDocumentsFolder();
  ASSERT_FALSE(appData.empty());
  ASSERT_FALSE(documents.empty());
  // A name no other run uses: the temporary folder's own.
  std::string name = files.Path().substr(0, files.Path().size() - 1);
  name = "Wine import " + name.substr(name.rfind('\\') + 1);
  const std::string archive = files / "w.lyprofile";
  Members members = ProfileMembers(name, {{"main.db", "db"}, {"Resources/Images/a:b.jpg", "jpg"}});
  members.emplace_back("manifest.json", ManifestFor({name}));
  test::WriteArchive(archive, members);

  std::string warning;
  std::vector<TlxImportedProfile> imported;
  TlxProfileArchiver::ExtractArchive(archive, {0}, 3, nullptr, std::atomic<bool>{}, warning,
                                     &imported);
  ASSERT_EQ(imported.size(), 1u);
  const TlxImportedProfile profile = imported[0];
  EXPECT_EQ(profile.DataFolder,
            TlxProfilesMgr::TrailingSlash(documents) + "Corvanta\\Lyrimo\\" + name);
  EXPECT_EQ(profile.DescriptorPath, TlxProfilesMgr::TrailingSlash(appData) +
                                        "Corvanta\\Lyrimo.v8\\Profiles\\" + name + ".lyp");
  EXPECT_EQ(platform::ReadWholeFile(profile.DataFolder + "\\Resources\\Images\\a-b.jpg"), "jpg");
  EXPECT_EQ(TlxMemIniFile(profile.DescriptorPath).ReadString("Profile", "AppInstDataDir", ""),
            profile.DataFolder + "\\");
  // These are real system folders that no temporary folder cleans up, so the test removes what it
  // installed.
  platform::RemoveFolderTree(profile.DataFolder);
  platform::RemoveFile(profile.DescriptorPath);
}
#endif

}  // namespace
}  // namespace lx
