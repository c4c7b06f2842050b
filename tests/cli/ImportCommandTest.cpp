// lyprofile import into a host of the test's own, from an archive of the sample host.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ExportTestSupport.h"
#include "RunTool.h"
#include "TempFolder.h"
#include "archive/ProfileManifest.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Mutex.h"
#include "platform/Paths.h"
#include "profiles/MemIniFile.h"
#include "zip/ZipWriter.h"

namespace lx {
namespace {

using test::Lines;
using test::Plain;
using test::RunTool;

// A target host with Lyrimo 7 and 8 (or the versions given) and a private temporary folder.
struct Target : test::ToolSandbox {
  // The base classes are built first, so the private temporary folder and mutex names are in force
  // before these folders are made. Docs/Corvanta is not made here, so a test can take its absence
  // as proof that a run installed no data.
  explicit Target(std::vector<std::string> versions = {"Lyrimo.v7", "Lyrimo.v8"}) {
    for (const std::string& v : versions) test::MakeFolder(root / ("ProgramData/Corvanta/" + v));
    test::MakeFolder(root / "Docs");
  }
  platform::ProcessResult Run(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {"--programdata", root / "ProgramData", "--public-documents",
                                    root / "Docs", "import"};
    all.insert(all.end(), args.begin(), args.end());
    return RunTool(all);
  }
  std::string Data(const std::string& name) const {
    return root / ("Docs/Corvanta/Lyrimo/" + name);
  }
  std::string Descriptor(const std::string& version, const std::string& name) const {
    return root / ("ProgramData/Corvanta/" + version + "/Profiles/" + name + ".lyp");
  }
};

// The sample host's six profiles in one archive, written once.
const std::string& SampleArchive() {
  // The folder is declared before the string because the lambda writes into it, and both last
  // until the program ends. The first call fixes where the folder is made: inside a live Target it
  // would lie in that target's temp, which a test expects to find empty. Later calls only return
  // the path.
  static test::TempFolder folder;
  static const std::string kArchive = [] {
    const std::string path = folder / "sample.lyprofile";
    std::vector<std::string> args = test::SampleHostOptions();
    args.insert(args.end(), {"export", "--out", path, "--all"});
    auto result = RunTool(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return path;
  }();
  return kArchive;
}

TEST(ImportCommand, ImportsIntoTheHighestVersionAndPrintsWhereTo) {
  SampleArchive();  // before the target's temporary folder is set
  Target target;
  auto result = target.Run({SampleArchive(), "--all"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Plain(result.err), "");
  const std::vector<std::string> lines = Lines(result.out);
  // The outcome, the names the profiles got, then where each went.
  ASSERT_EQ(lines.size(), 3u + 6 + 6 * 3) << result.out;
  EXPECT_EQ(lines[0], "Profiles imported successfully.");
  EXPECT_EQ(lines[2], "Installed profiles:");
  EXPECT_EQ(lines[3 + 4], "  Gottesdienst \u00c4");
  EXPECT_EQ(lines[9 + 12], "Gottesdienst \u00c4");
  EXPECT_EQ(lines[9 + 13], "  data folder: " + target.Data("Gottesdienst \u00c4"));
  EXPECT_EQ(lines[9 + 14],
            "  descriptor:  " + target.Descriptor("Lyrimo.v8", "Gottesdienst \u00c4"));
  EXPECT_EQ(TlxMemIniFile(target.Descriptor("Lyrimo.v8", "Gottesdienst \u00c4"))
                .ReadString("Profile", "AppInstDataDir", ""),
            target.Data("Gottesdienst \u00c4") + platform::kPathDelim);
  EXPECT_TRUE(platform::FileExists(target.Data("Profile 2") + platform::kPathDelim + "main.db"));
  EXPECT_TRUE(test::FolderNames(target.temp).empty());

  // Again, into version 7, chosen by position and by name: the names are taken now.
  auto again = target.Run({SampleArchive(), "--target", "7", "--index", "4", "1"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(Lines(again.out)[3], "  Gottesdienst \u00c4 \u2192 Gottesdienst \u00c4_1");
  EXPECT_EQ(Lines(again.out)[4], "  Main.Backup \u2192 Main.Backup_1");
  EXPECT_EQ(Lines(again.out)[5 + 1], "  data folder: " + target.Data("Gottesdienst \u00c4_1"));
  EXPECT_EQ(Lines(again.out)[5 + 5],
            "  descriptor:  " + target.Descriptor("Lyrimo.v7", "Main.Backup_1"));
  auto byName = target.Run({SampleArchive(), "Youth Service"});
  ASSERT_EQ(byName.exitCode, 0) << byName.err;
  EXPECT_EQ(Lines(byName.out)[3], "  Youth Service \u2192 Youth Service_1");
  EXPECT_EQ(Lines(byName.out)[4 + 2],
            "  descriptor:  " + target.Descriptor("Lyrimo.v8", "Youth Service_1"));
}

// Scripts that prove the result themselves may skip the read-back; the run is otherwise the same.
TEST(ImportCommand, ExportAndImportTakeNoVerify) {
  SampleArchive();
  Target target;
  const std::string archive = target.root / "unproven.lyprofile";
  std::vector<std::string> args = test::SampleHostOptions();
  args.insert(args.end(), {"export", "--no-verify", "--out", archive, "Youth Service"});
  auto exported = RunTool(args);
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  auto imported = target.Run({archive, "--no-verify", "--all"});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(Lines(imported.out)[0], "Profiles imported successfully.");
  EXPECT_TRUE(platform::FileExists(target.Descriptor("Lyrimo.v8", "Youth Service")));
  EXPECT_EQ(target.Run({archive, "--no-verify=maybe", "--all"}).exitCode, 2);
}

// Status 1 stands for a well-formed command that the archive or the host cannot satisfy, status 2
// for a command line that is wrong in itself.
TEST(ImportCommand, TheWindowsChecksWithTheirTexts) {
  SampleArchive();
  Target target;
  auto missing = target.Run({target.root / "gone.lyprofile", "--all"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(Plain(missing.err), "Please select a valid .lyprofile file.\n");

  // The empty vector is spelt out because leaving the argument away would give versions 7 and 8.
  // The targets nest: each sets its temporary folder over the last one's, and leaving the test
  // undoes them in reverse order.
  Target bare(std::vector<std::string>{});
  auto none = bare.Run({SampleArchive(), "--all"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(Plain(none.err), "No Lyrimo installation found.\n");
  Target old({"Lyrimo", "Lyrimo.v8"});
  auto notInstalled = old.Run({SampleArchive(), "--target", "7", "--all"});
  EXPECT_EQ(notInstalled.exitCode, 1);
  EXPECT_EQ(Plain(notInstalled.err), "Lyrimo 7 is not installed.\n");

  // A zip file ends in a record of at least 22 bytes. The text is longer than that, so the file
  // cannot be turned away by its size alone and the search for the record has to fail.
  const std::string text = target.root / "text.lyprofile";
  test::WriteFile(text, "no archive, only some words of text, long enough to search");
  auto notZip = target.Run({text, "--all"});
  EXPECT_EQ(notZip.exitCode, 1);
  EXPECT_EQ(Plain(notZip.err), "Could not read archive: Error reading zip file\n");

  auto unknown = target.Run({SampleArchive(), "Nobody"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("no profile named \"Nobody\""), std::string::npos) << unknown.err;
  // Positions count from 0, so with six profiles 5 is the last and 6 names none. That depends on
  // the archive and gives 1; no selection, or --all together with a name, is wrong for any archive
  // and gives 2.
  EXPECT_EQ(target.Run({SampleArchive(), "--index", "6"}).exitCode, 1);
  EXPECT_EQ(target.Run({SampleArchive()}).exitCode, 2);
  EXPECT_EQ(target.Run({SampleArchive(), "--all", "Classic"}).exitCode, 2);
  EXPECT_EQ(target.Run({SampleArchive(), "--target", "6", "--all"}).exitCode, 2);
  EXPECT_FALSE(platform::PathExistsQuiet(target.root / "Docs/Corvanta"));
}

TEST(ImportCommand, RefusesWhileTheHostRuns) {
  const std::string& archive = SampleArchive();
  Target target;
  // Taken after the target exists, because on POSIX the name lives in the runtime folder that
  // Target redirects; taken earlier, it would lie in another folder than the one set for the run.
  // The pointer has to stay alive until Run returns, or no host would seem to run.
  TlxMutex::Ptr host = TlxMutex::Create("LyrimoAppMutex");
  ASSERT_TRUE(host);
  auto result = target.Run({archive, "--all"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(Plain(result.err),
            "Lyrimo is currently running.\n\nPlease close Lyrimo before importing profiles.\n");
  EXPECT_FALSE(platform::PathExistsQuiet(target.root / "Docs/Corvanta"));
}

TEST(ImportCommand, PrintsTheWarning) {
  Target target;
  const std::string archive = target.root / "nodescriptor.lyprofile";
  {
    // The archive has data and a manifest entry but no .lyp member, which is what the warning is
    // about. The entry's last number is the profile's size, here the 2 bytes of "db".
    TlxZipWriter writer(archive);
    writer.AddBuffer("db", "profiles/Bare/Bare Data/main.db", TlxZipWriter::Method::Deflate);
    TlxProfileManifest manifest;
    manifest.Profiles.push_back({"Bare", 3, true, 2});
    std::string document;
    manifest.SaveToStream(document);
    writer.AddBuffer(document, "manifest.json", TlxZipWriter::Method::Deflate);
    writer.Close();
  }
  auto result = target.Run({archive, "--all"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Lines(result.err)[0], "Profiles imported with a warning:");
  EXPECT_NE(result.err.find("no descriptor file for the profile \"Bare\""), std::string::npos)
      << result.err;
  // The whole report goes where the warning went.
  EXPECT_EQ(result.out, "");
  EXPECT_NE(Plain(result.err).find("Installed profile:\n  Bare\n"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("  descriptor:  (none)"), std::string::npos) << result.err;
}

// Sizes in a manifest come from whoever made the archive: a negative one must not cancel out an
// honest one, and two huge ones must not wrap around to a small sum. Either would let an import
// that cannot fit start anyway.
TEST(ImportCommand, AManifestCannotLieItsWayPastTheSpaceCheck) {
  Target target;
  const std::string archive = target.root / "lying.lyprofile";
  {
    TlxZipWriter writer(archive);
    TlxProfileManifest manifest;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Added up plainly, the first pair gives 9e18 - 9e18 = 0 and the second wraps to -2 in 64
    // bits, and both would pass as fitting on the drive. The archive has no data members, so only
    // these declared sizes can cause the refusal.
    manifest.Profiles.push_back({"Huge", 3, false, 9000000000000000000LL});
    manifest.Profiles.push_back({"Negative", 3, false, -9000000000000000000LL});
    manifest.Profiles.push_back({"Max", 3, false, kMax});
    manifest.Profiles.push_back({"Max again", 3, false, kMax});
    std::string document;
    manifest.SaveToStream(document);
    writer.AddBuffer(document, "manifest.json", TlxZipWriter::Method::Deflate);
    writer.Close();
  }
  for (const std::vector<std::string>& indices :
       {std::vector<std::string>{"0", "1"}, std::vector<std::string>{"2", "3"}}) {
    auto result = target.Run({archive, "--index", indices[0], indices[1]});
    EXPECT_EQ(result.exitCode, 1) << indices[0] << indices[1] << result.err;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // the amounts that follow it are not compared.
    EXPECT_EQ(Plain(result.err).rfind("Not enough space on the temporary drive.\nRequired: ", 0),
              0u)
        << result.err;
  }
  EXPECT_FALSE(platform::PathExistsQuiet(target.root / "Docs/Corvanta"));
}

}  // namespace
}  // namespace lx
