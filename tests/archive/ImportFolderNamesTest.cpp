#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "archive/DescriptorRewrite.h"
#include "archive/ExtractPlan.h"
#include "archive/ImportFolderNames.h"
#include "archive/ImportTempFolder.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "profiles/ByteSize.h"
#include "profiles/MemIniFile.h"
#include "transfer/ImportChecks.h"

namespace lx {

void PrintTo(const TlxPathRename& rename, std::ostream* out) {
  *out << '"' << rename.from << "\" -> \"" << rename.to << '"';
}

namespace {

using test::MakeFolder;
using test::TempFolder;
using test::WriteFile;

TEST(ImportFolderNameTest, HostileNamesBecomeOnePlainFolderName) {
  const std::map<std::string, std::string> cases = {
      {"Sunday", "Sunday"},
      {"Gottesdienst Ä", "Gottesdienst Ä"},
      {"a:b?", "a-b-"},
      // Names that can name no folder of their own.
      {"..", "Profile"},
      {".", "Profile"},
      {"", "Profile"},
      {"...", "Profile"},
      {" ", "Profile"},
      {". .", "Profile"},
      {"..a", "..a"},
      {"CON", "CON_"},
      {"COM\u00b9", "COM\u00b9_"},
      {"lpt\u00b3.x", "lpt\u00b3_.x"},
      {"Com0 ", "Com0_-"},
      {"nul.txt", "nul_.txt"},
      {"com1", "com1_"},
      {"Sunday.", "Sunday-"},
      {"Sunday ", "Sunday-"},
      {"../../evil", "..-..-evil"},
      {"..\\..\\evil", "..-..-evil"},
      {"C:\\Windows", "C--Windows"},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(ImportFolderName(name), expected) << name;
  }
}

class UniqueFolderNameTest : public ::testing::Test {
 protected:
  std::string Unique(const std::string& name) {
    return UniqueFolderName(temp_ / ("docs/" + name), temp_ / "Profiles/");
  }
  void TakeFolder(const std::string& name) { MakeFolder(temp_ / ("docs/" + name)); }
  void TakeDescriptor(const std::string& name) {
    WriteFile(temp_ / ("Profiles/" + name + ".lyp"), "[Profile]\r\n");
  }
  std::string Docs(const std::string& name) { return temp_ / ("docs/" + name); }
  TempFolder temp_;
};

TEST_F(UniqueFolderNameTest, NumbersByThePattern) {
  EXPECT_EQ(Unique("Sunday"), Docs("Sunday"));
  TakeFolder("Sunday");
  EXPECT_EQ(Unique("Sunday"), Docs("Sunday_1"));
  TakeFolder("Sunday_1");
  EXPECT_EQ(Unique("Sunday"), Docs("Sunday_2"));
  TakeFolder("Band_2");
  EXPECT_EQ(Unique("Band_2"), Docs("Band_3"));
  TakeFolder("Choir_007");
  EXPECT_EQ(Unique("Choir_007"), Docs("Choir_8"));
}

TEST_F(UniqueFolderNameTest, ADescriptorOfThatNameTakesTheNameToo) {
  TakeDescriptor("Sunday");
  EXPECT_EQ(Unique("Sunday"), Docs("Sunday_1"));
  TakeDescriptor("Sunday_1");
  TakeFolder("Sunday_2");
  EXPECT_EQ(Unique("Sunday"), Docs("Sunday_3"));
}

TEST_F(UniqueFolderNameTest, NumbersBeyond32BitsCountAsUnnumbered) {
  TakeFolder("Band_99999999999");
  EXPECT_EQ(Unique("Band_99999999999"), Docs("Band_99999999999_1"));
  TakeFolder("Band_2147483647");
  EXPECT_EQ(Unique("Band_2147483647"), Docs("Band_2147483647_1"));
  TakeFolder("Choir_2147483646");
  EXPECT_EQ(Unique("Choir_2147483646"), Docs("Choir_2147483647"));
}

TEST_F(UniqueFolderNameTest, CountingPastThe32BitLimitGoesOnAsUnnumbered) {
  TakeFolder("Choir_2147483646");
  TakeFolder("Choir_2147483647");
  EXPECT_EQ(Unique("Choir_2147483646"), Docs("Choir_2147483647_1"));
  TakeFolder("Choir_2147483647_1");
  EXPECT_EQ(Unique("Choir_2147483646"), Docs("Choir_2147483647_2"));
}

TEST_F(UniqueFolderNameTest, CreateUniqueFolderNeverReusesAFolder) {
  const std::string first = CreateUniqueFolder(Docs("Sunday"), temp_ / "Profiles/");
  const std::string second = CreateUniqueFolder(Docs("Sunday"), temp_ / "Profiles/");
  EXPECT_EQ(first, Docs("Sunday"));
  EXPECT_EQ(second, Docs("Sunday_1"));
  EXPECT_TRUE(platform::DirectoryExists(second));
}

TEST(ImportTempFolderTest, TakenNamesGetANumber) {
  TempFolder temp;
  const std::string first = CreateExclusiveFolder(temp.Path(), "LYProfileImport_1");
  const std::string second = CreateExclusiveFolder(temp.Path(), "LYProfileImport_1");
  WriteFile(temp / "LYProfileImport_1_2", "a file holds this name");
  const std::string third = CreateExclusiveFolder(temp.Path(), "LYProfileImport_1");
  EXPECT_EQ(first, temp / "LYProfileImport_1/");
  EXPECT_EQ(second, temp / "LYProfileImport_1_1/");
  EXPECT_EQ(third, temp / "LYProfileImport_1_3/");
}

// The removal is shared out over the folders two levels down: files and folders at every level,
// and folders with nothing below, all go.
TEST(ImportTempFolderTest, GoesWithEverythingInIt) {
  std::string path;
  auto below = [&path](std::string name) {
    for (char& c : name) {
      if (c == '/') c = platform::kPathDelim;
    }
    return path + name;
  };
  {
    TlxImportTempFolder temp;
    path = temp.Path();
    for (const char* name :
         {"manifest.json", "profiles/A/A.lyp", "profiles/A/A Data/main.db",
          "profiles/B/B Data/Resources/Videos/clip.mp4", "profiles/top.txt", "other/x/y/z.txt"}) {
      WriteFile(below(name), name);
    }
    MakeFolder(below("profiles/Empty"));
    MakeFolder(below("empty"));
  }
  EXPECT_FALSE(platform::PathExistsQuiet(path));
}

// Plans for members given by name; each plan as "relative" or "-" when skipped.
std::vector<std::string> Plan(const std::vector<std::string>& names, TlxImportRenames& renames,
                              TlxUnpackedNames& taken) {
  std::vector<TlxZipEntry> entries;
  for (const std::string& name : names) {
    TlxZipEntry entry;
    entry.name = name;
    entries.push_back(entry);
  }
  std::vector<std::string> result;
  for (const TlxMemberPlan& plan : PlanExtraction(entries, renames, taken)) {
    result.push_back(plan.action == TlxMemberPlan::Action::Skip ? "-" : plan.relative);
  }
  return result;
}

std::vector<std::string> Plan(const std::vector<std::string>& names, TlxImportRenames& renames) {
  TlxUnpackedNames taken;
  return Plan(names, renames, taken);
}

TEST(ExtractPlanTest, MembersOutsideTheFolderAndShortcutsAreSkipped) {
  TlxImportRenames renames;
  EXPECT_EQ(Plan({"../evil.txt", "/etc/evil", "a/../../evil", "p/../x", "..", "p/link.lnk",
                  "p/LINK.LNK", "\\evil", "C:/Windows/evil", "a\\..\\..\\evil", "p/./q//r.txt",
                  "p/CON", "p/aux.txt", "p/name.", "p/name ", "d/"},
                 renames),
            (std::vector<std::string>{"-", "-", "-", "-", "-", "-", "-", "-evil", "C-/Windows/evil",
                                      "a-..-..-evil", "p/q/r.txt", "p/CON_", "p/aux_.txt",
                                      "p/name-", "p/name-_1", "d"}));
  EXPECT_EQ(renames.repaired.at("C:/Windows/evil"), "C-/Windows/evil");
  EXPECT_EQ(renames.repaired.at("p/CON"), "p/CON_");
  EXPECT_EQ(renames.repaired.count("p/./q//r.txt"), 0u);
  // "p/name " is repaired to "p/name-" like "p/name.", and then numbered against it.
  EXPECT_EQ(renames.repaired.at("p/name "), "p/name-");
}

TEST(ExtractPlanTest, MembersLandingOnOneFileGetNumberedNames) {
  for (const auto& names : std::vector<std::vector<std::string>>{{"p/a:b.jpg", "p/a-b.jpg"},
                                                                 {"p/a-b.jpg", "p/a:b.jpg"}}) {
    TlxImportRenames renames;
    std::vector<std::string> plans = Plan(names, renames);
    std::map<std::string, std::string> byName{{names[0], plans[0]}, {names[1], plans[1]}};
    EXPECT_EQ(byName["p/a-b.jpg"], "p/a-b.jpg");
    EXPECT_EQ(byName["p/a:b.jpg"], "p/a-b_1.jpg");
    // The repair holds for the name wherever it stands; the number only for this file.
    EXPECT_EQ(renames.repaired, (TlxRenameMap{{"p/a:b.jpg", "p/a-b.jpg"}}));
    EXPECT_EQ(renames.moved, (std::vector<TlxPathRename>{{"p/a:b.jpg", "p/a-b_1.jpg"}}));
  }
  TlxImportRenames renames;
  EXPECT_EQ(
      Plan({"p/Photo.JPG", "p/photo.jpg", "P/PHOTO.jpg", "p/x?", "p/x*", "p/README"}, renames),
      (std::vector<std::string>{"p/Photo.JPG", "p/photo_1.jpg", "P/PHOTO_2.jpg", "p/x-", "p/x-_1",
                                "p/README"}));
  EXPECT_EQ(renames.moved, (std::vector<TlxPathRename>{{"p/photo.jpg", "p/photo_1.jpg"},
                                                       {"P/PHOTO.jpg", "P/PHOTO_2.jpg"},
                                                       {"p/x?", "p/x-"},
                                                       {"p/x*", "p/x-_1"}}));
  EXPECT_EQ(renames.repaired, (TlxRenameMap{{"p/x?", "p/x-"}, {"p/x*", "p/x-"}}));
  // A file where another member needs a folder gives way to the folder.
  EXPECT_EQ(Plan({"p/Images", "p/images/a.jpg"}, renames),
            (std::vector<std::string>{"p/Images_1", "p/images/a.jpg"}));
}

TEST(ExtractPlanTest, ANumberGoesBeforeTheExtensionOfTheFileNameOnly) {
  TlxImportRenames renames;
  EXPECT_EQ(Plan({"p.d/.hidden", "p.d/.HIDDEN", "q.x/a", "q.x/A", "r/a.b.c", "r/A.B.C"}, renames),
            (std::vector<std::string>{"p.d/.hidden", "p.d/.HIDDEN_1", "q.x/a", "q.x/A_1", "r/a.b.c",
                                      "r/A.B_1.C"}));
}

// An exact duplicate keeps nothing a stored value could tell apart from the member that kept
// the name, so it moves nothing; the first of a name decides where that name went.
TEST(ExtractPlanTest, ExactDuplicatesMoveNothing) {
  TlxImportRenames renames;
  EXPECT_EQ(Plan({"p/a.jpg", "p/a.jpg", "p/b:c.jpg", "p/b:c.jpg"}, renames),
            (std::vector<std::string>{"p/a.jpg", "p/a_1.jpg", "p/b-c.jpg", "p/b-c_1.jpg"}));
  EXPECT_EQ(renames.moved, (std::vector<TlxPathRename>{{"p/b:c.jpg", "p/b-c.jpg"}}));
  EXPECT_EQ(renames.repaired, (TlxRenameMap{{"p/b:c.jpg", "p/b-c.jpg"}}));
}

// A name of many short parts costs a few hundred bytes of a compressed archive; keeping every
// folder as its whole path grows with the square of the name's length and exhausts memory.
TEST(ExtractPlanTest, KeptNamesGrowWithTheLengthOfTheNamesOnly) {
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "a/";
  const std::vector<std::string> members = {deep + "x.jpg", deep + "A/x.jpg", deep,
                                            "profiles/" + deep + "/" + deep + " Data/x.jpg"};
  TlxImportRenames renames;
  TlxUnpackedNames taken;
  const std::vector<std::string> plans = Plan(members, renames, taken);
  EXPECT_EQ(plans, (std::vector<std::string>{deep + "x.jpg", deep + "A/x.jpg",
                                             deep.substr(0, deep.size() - 1),
                                             "profiles/" + deep + deep + " Data/x.jpg"}));
  std::size_t total = 0;
  for (const std::string& member : members) total += member.size();
  EXPECT_LE(taken.KeptBytes(), total);
}

// Each clash goes on counting where the last one of its name stopped, so that many members of
// one name are numbered in a time that grows with their count, not its square; the names are
// those of counting from the start, passing over every name held in any case.
TEST(ExtractPlanTest, NumberingGoesOnWhereTheNameStopped) {
  TlxImportRenames renames;
  EXPECT_EQ(Plan({"p/x.jpg", "p/x_1.jpg", "p/x.jpg", "p/X.JPG", "p/x:.jpg", "p/x_1.jpg", "q/x.jpg",
                  "q/x.jpg", "p/x.jpg", "p/x_3.jpg", "p/.x", "p/.X", "p/.x_1"},
                 renames),
            (std::vector<std::string>{"p/x.jpg", "p/x_1.jpg", "p/x_2.jpg", "p/X_4.JPG", "p/x-.jpg",
                                      "p/x_1_1.jpg", "q/x.jpg", "q/x_1.jpg", "p/x_5.jpg",
                                      "p/x_3.jpg", "p/.x", "p/.X_2", "p/.x_1"}));

  const int count = 3000;
  const std::vector<std::string> same(count, "p/x.jpg");
  TlxUnpackedNames taken;
  const std::vector<std::string> plans = Plan(same, renames, taken);
  EXPECT_EQ(plans[1], "p/x_1.jpg");
  EXPECT_EQ(plans.back(), "p/x_" + std::to_string(count - 1) + ".jpg");
  EXPECT_LE(taken.NameChecks(), 2u * count);
}

TEST(ExtractPlanTest, MovedFilesBelowAFolderAreTheProfilesOwn) {
  TlxImportRenames renames;
  Plan({"profiles/P2/P2 Data/R/Intro.mp4", "profiles/P2/P2 Data/R/intro.mp4",
        "profiles/P10/P10 Data/R/intro.mp4", "profiles/P10/P10 Data/R/Vi:d/x.jpg",
        "profiles/A:B/A:B Data/c?.jpg", "profiles/P2/P2 Data.txt/d?.jpg"},
       renames);
  EXPECT_EQ(MovedBelow(renames, "profiles/P2/P2 Data"),
            (std::vector<TlxPathRename>{{"R/intro.mp4", "R/intro_1.mp4"}}));
  // The folder is found as Windows finds it, in any case.
  EXPECT_EQ(MovedBelow(renames, "profiles/p10/P10 DATA"),
            (std::vector<TlxPathRename>{{"R/Vi:d/x.jpg", "R/Vi-d/x.jpg"}}));
  // A repaired profile folder: the paths below it keep the archive's names on one side.
  EXPECT_EQ(MovedBelow(renames, "profiles/A-B/A-B Data"),
            (std::vector<TlxPathRename>{{"c?.jpg", "c-.jpg"}}));
  EXPECT_TRUE(MovedBelow(renames, "").empty());
}

// Writes `content` as a descriptor, rewrites it and returns the bytes written.
std::string Rewrite(const std::string& content, const std::string& dataFolder = "D:\\New Ä") {
  TempFolder temp;
  WriteFile(temp / "in.lyp", content);
  RewriteAppInstDataDir(temp / "in.lyp", temp / "out.lyp", dataFolder);
  return platform::ReadWholeFile(temp / "out.lyp");
}

std::string ReadBack(const std::string& bytes) {
  TempFolder temp;
  WriteFile(temp / "d.lyp", bytes);
  return TlxMemIniFile(temp / "d.lyp").ReadString("Profile", "AppInstDataDir", "<none>");
}

TEST(DescriptorRewriteTest, ChangesTheLineTheReaderReads) {
  const std::string slash(1, platform::kPathDelim);
  const std::string value = "D:\\New Ä" + slash;
  const std::map<std::string, std::string> cases = {
      // Blanks before the key and around "=" stay; other lines stay as they were.
      {"; c\n[Profile]\n  AppInstDataDir =  C:\\Old\\  \nName=x\n",
       "; c\r\n[Profile]\r\n  AppInstDataDir =  " + value + "\r\nName=x\r\n"},
      // The reader takes the key in any case, from the first section "Profile" only.
      {"[Other]\r\nAppInstDataDir=C:\\Elsewhere\r\n[PROFILE]\r\nappinstdatadir=C:\\Old\r\n"
       "[Profile]\r\nAppInstDataDir=C:\\Second\r\n",
       "[Other]\r\nAppInstDataDir=C:\\Elsewhere\r\n[PROFILE]\r\nappinstdatadir=" + value +
           "\r\n[Profile]\r\nAppInstDataDir=C:\\Second\r\n"},
      // Without the key it is added to the section; without the section, the section is added.
      {"[Profile]\r\nName=x\r\n[Display]\r\nAppInstDataDir=C:\\Old\r\n",
       "[Profile]\r\nAppInstDataDir=" + value +
           "\r\nName=x\r\n[Display]\r\nAppInstDataDir=C:\\Old\r\n"},
      {"[Display]\rScreens=2",
       "[Display]\r\nScreens=2\r\n[Profile]\r\nAppInstDataDir=" + value + "\r\n"},
      {"", "[Profile]\r\nAppInstDataDir=" + value + "\r\n"},
      // A key without "=" reads as empty; it gets the value.
      {"[Profile]\r\n AppInstDataDir \r\n", "[Profile]\r\n AppInstDataDir=" + value + "\r\n"},
  };
  for (const auto& [in, expected] : cases) {
    const std::string out = Rewrite(in);
    EXPECT_EQ(out, expected) << in;
    EXPECT_EQ(ReadBack(out), value) << in;
  }
}

TEST(DescriptorRewriteTest, KeepsTheEncoding) {
  const std::string slash(1, platform::kPathDelim);
  // A byte-order mark stays, and so does its encoding.
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(Rewrite(bom + "[Profile]\r\nAppInstDataDir=C:\\Old\r\n"),
            bom + "[Profile]\r\nAppInstDataDir=D:\\New Ä" + slash + "\r\n");
  // Without a mark: valid UTF-8 (ASCII included) stays UTF-8, so the reader reads the new name.
  EXPECT_EQ(ReadBack(Rewrite("[Profile]\r\nAppInstDataDir=C:\\Old\r\n")), "D:\\New Ä" + slash);
  EXPECT_EQ(Rewrite("[Profile]\r\nName=Gottesdienst Ä\r\nAppInstDataDir=C:\\Old\r\n"),
            "[Profile]\r\nName=Gottesdienst Ä\r\nAppInstDataDir=D:\\New Ä" + slash + "\r\n");
  // Bytes that are no UTF-8 are the ANSI code page, and stay in it.
  EXPECT_EQ(Rewrite("[Profile]\r\nName=Gottesdienst \xC4\r\nAppInstDataDir=C:\\Old\r\n"),
            "[Profile]\r\nName=Gottesdienst \xC4\r\nAppInstDataDir=" +
                platform::Utf8ToAnsi("D:\\New Ä" + slash) + "\r\n");
  // UTF-16 little endian with its mark.
  auto utf16 = [](const std::string& ascii) {
    std::string bytes("\xFF\xFE", 2);
    for (char c : ascii) {
      bytes += c;
      bytes += '\0';
    }
    return bytes;
  };
  const std::string expected = utf16("[Profile]\r\nAppInstDataDir=X" + slash + "\r\n");
  EXPECT_EQ(Rewrite(utf16("[Profile]\r\nAppInstDataDir=C:\\Old"), "X"), expected);
}

TEST(ImportChecksTest, SpaceBlocksInOrder) {
  SetSizeDecimalSeparator(".");
  const std::int64_t gib = 1024LL * 1024 * 1024;
  auto check = [&](std::int64_t tempFree, std::int64_t destFree) {
    TlxVolumeQueries queries;
    queries.FreeSpaceBytes = [&](const std::string& path) {
      return path == "T:\\" ? tempFree : destFree;
    };
    return ImportSpaceProblems(2 * gib, "T:\\", "D:\\", queries);
  };
  const std::string tempBlock =
      "Not enough space on the temporary drive.\r\nRequired: 2.00 GB\r\nAvailable: 1.00 GB\r\n"
      "Location: T:\\";
  const std::string destBlock =
      "Not enough space on the destination drive.\r\nRequired: 2.00 GB\r\nAvailable: 1.00 GB\r\n"
      "Location: D:\\";
  EXPECT_EQ(check(gib, gib), tempBlock + "\r\n\r\n" + destBlock);
  EXPECT_EQ(check(3 * gib, gib), destBlock);
  EXPECT_EQ(check(gib, -1), tempBlock);
  EXPECT_EQ(check(-1, -1), "");
  EXPECT_EQ(check(2 * gib, 2 * gib), "");
}

}  // namespace
}  // namespace lx
