/*
 * Exercises the platform layer on real files and folders: listing, removal, reading and writing,
 * renaming, batch flushing, and the code page conversion. Tests that create files do so in a
 * TempFolder of their own, so none depends on what another left behind. Errors that a healthy disk
 * does not give are injected by FileFaults, which is told a zone of paths, a kind of call, which
 * occurrence to strike and the cause to report. ErrorOf then turns the raised error into text, so
 * that the path and the cause in it can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "ErrorOf.h"
#include "FileFaults.h"
#include "SmallStack.h"
#include "TempFolder.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/FlushBatch.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace lx::platform {
namespace {

using test::TempFolder;
using test::WriteFile;

// Collects a whole listing. The map sorts by name, so expectations do not depend on the order in
// which the file system returns entries. A missing folder gives an empty map, while a listing
// error passes through to the caller.
std::map<std::string, DirEntry> List(const std::string& pattern) {
  std::map<std::string, DirEntry> found;
  FolderEnumeration folder(pattern);
  DirEntry entry;
  while (folder.Next(entry)) found[entry.name] = entry;
  return found;
}

TEST(FolderEnumeration, MatchesWildcardsWithoutRegardToCase) {
  TempFolder temp;
  WriteFile(temp / "Sunday.lyp", "x");
  WriteFile(temp / "upper.LYP", "xy");
  WriteFile(temp / "notes.txt", "");
  WriteFile(temp / "noext", "");
  test::MakeFolder(temp / "Folder.lyp");

  // Expected names are in byte order, capitals before small letters: "Folder.lyp", "Sunday.lyp",
  // "upper.LYP". Folders match a pattern just as files do, and a pattern without a match is no
  // error.
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.lyp", {"Folder.lyp", "Sunday.lyp", "upper.LYP"}},
      {"S?nday.*", {"Sunday.lyp"}},
      {"*ext", {"noext"}},
      {"nothing*", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    // The pattern is appended directly because the path of the temporary folder already ends with
    // a delimiter.
    for (const auto& [name, entry] : List(temp.Path() + c.pattern)) names.push_back(name);
    EXPECT_EQ(names, c.names) << c.pattern;
  }
}

TEST(FolderEnumeration, ReportsSizesAndFolderBit) {
  TempFolder temp;
  WriteFile(temp / "file.bin", std::string(1234, 'a'));
  test::MakeFolder(temp / "sub");
  auto found = List(temp.Path() + "*");
  // These assertions must stop the test, since the [] below would quietly insert an empty entry
  // for a missing name.
  ASSERT_TRUE(found.count("file.bin"));
  ASSERT_TRUE(found.count("sub"));
  EXPECT_EQ(found["file.bin"].size, 1234);
  EXPECT_EQ(found["file.bin"].attr & kAttrDirectory, 0u);
  EXPECT_NE(found["sub"].attr & kAttrDirectory, 0u);
  // Only shows that a time was filled in; its exact value depends on the clock and the file
  // system.
  EXPECT_GT(found["file.bin"].lastWriteUtc.time_since_epoch().count(), 0);
}

TEST(FolderEnumeration, MissingFolderIsNotOpenAndYieldsNothing) {
  TempFolder temp;
  // A folder that does not exist is an ordinary outcome, reported by IsOpen and not by an
  // exception, unlike the failures in the next test.
  FolderEnumeration folder(temp / "missing" + kPathDelim + "*");
  DirEntry entry;
  EXPECT_FALSE(folder.IsOpen());
  EXPECT_FALSE(folder.Next(entry));
}

// A folder that is there but cannot be listed, or whose listing breaks off, or one of whose
// entries cannot be looked at, must never pass for an empty or a shorter one.
TEST(FolderEnumeration, EveryFailureRaisesWithThePathAndTheCause) {
  // The number says which call of that kind fails: ListNext 3 breaks a listing that has already
  // got under way. For Stat the third member is null, because which entry is looked at first
  // depends on the listing order, so only the reported path is checked.
  struct Case {
    FileCall call;
    int nth;
    const char* struck;  // relative to the folder; "" for the folder itself
  } const cases[] = {
      {FileCall::ListOpen, 1, ""},
      {FileCall::ListNext, 1, ""},
      {FileCall::ListNext, 3, ""},
      {FileCall::Stat, 1, nullptr},
  };
  for (const Case& c : cases) {
    TempFolder temp;
    WriteFile(temp / "folder/a.txt", "a");
    WriteFile(temp / "folder/b.txt", "b");
    const std::string cause = "The request could not be performed because of an I/O device error.";
    // Created after the two files are written, so that setting them up cannot use up the strike.
    test::FileFaults faults({{"folder", temp / "folder"}},
                            test::FaultPoint{c.call, "folder", c.nth}, cause);
    const std::string error = test::ErrorOf([&] { List(temp / "folder" + kPathDelim + "*"); });
    SCOPED_TRACE(test::CallName(c.call) + " #" + std::to_string(c.nth));
    // Without a strike there would be no error and no struck path, and the checks below would mean
    // nothing.
    ASSERT_TRUE(faults.Struck());
    EXPECT_NE(error.find(cause), std::string::npos) << error;
    EXPECT_NE(error.find("\"" + faults.StruckPath() + "\""), std::string::npos) << error;
    if (c.struck != nullptr) {
      EXPECT_EQ(faults.StruckPath(), temp / "folder");
    }
  }
}

// Clean-up goes on past what cannot be removed and names each thing that stayed, once.
TEST(FileSystem, RemoveAsFarAsPossibleGoesOnAndNamesWhatStayed) {
  // Each case breaks one step inside the middle folder. Its two neighbours must go whichever of
  // the three is visited first.
  struct Case {
    FileCall call;
    const char* zone;
  } const cases[] = {{FileCall::Remove, "middle"},
                     {FileCall::RemoveFolder, "middle"},
                     {FileCall::ListOpen, "middle"},
                     {FileCall::ListNext, "middle"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(test::CallName(c.call));
    TempFolder temp;
    for (const char* name : {"tree/first/1.txt", "tree/middle/2.txt", "tree/last/3.txt"}) {
      WriteFile(temp / name, name);
    }
    std::vector<std::string> left;
    {
      test::FileFaults faults({{"middle", temp / "tree" + kPathDelim + "middle"}},
                              test::FaultPoint{c.call, c.zone, 1}, "Access is denied.");
      left = RemoveAsFarAsPossible(temp / "tree");
      ASSERT_TRUE(faults.Struck());
      // One entry, although more stays behind: when 2.txt cannot be removed, "middle" and "tree"
      // stay as well because they are not empty, but only the cause itself is named.
      ASSERT_EQ(left.size(), 1u);
      EXPECT_NE(left[0].find("\"" + faults.StruckPath() + "\". Access is denied."),
                std::string::npos)
          << left[0];
    }
    EXPECT_FALSE(PathExistsQuiet(temp / "tree/first"));
    EXPECT_FALSE(PathExistsQuiet(temp / "tree/last"));
    EXPECT_TRUE(PathExistsQuiet(temp / "tree/middle"));
    // A second run without the fault finishes the job, so a partial clean-up can simply be
    // repeated.
    EXPECT_EQ(RemoveAsFarAsPossible(temp / "tree"), std::vector<std::string>{});
    EXPECT_FALSE(PathExistsQuiet(temp / "tree"));
  }
  TempFolder temp;
  // A path that does not exist leaves nothing behind and so gives an empty list; a single file is
  // accepted in place of a folder.
  EXPECT_EQ(RemoveAsFarAsPossible(temp / "nothing"), std::vector<std::string>{});
  WriteFile(temp / "single.txt", "x");
  EXPECT_EQ(RemoveAsFarAsPossible(temp / "single.txt"), std::vector<std::string>{});
  EXPECT_FALSE(PathExistsQuiet(temp / "single.txt"));
}

// A network or removable drive may report a lost write only when the file is closed.
TEST(File, AFailingCloseRaisesWithThePath) {
  TempFolder temp;
  const std::string path = temp / "written.txt";
  test::FileFaults faults({{"temp", temp.Path()}}, test::FaultPoint{FileCall::Close, "temp", 1},
                          "There is not enough space on the disk.");
  // Compared in full, which pins the wording: the action, the quoted path, then the cause.
  EXPECT_EQ(test::ErrorOf([&] { WriteWholeFile(path, "data"); }),
            "Cannot write file \"" + path + "\". There is not enough space on the disk.");
}

TEST(File, CreateNewIsExclusive) {
  TempFolder temp;
  std::string path = temp / "once.tmp";
  { File first(path, File::Mode::CreateNew); }
  // The first file is closed by now, so the second creation fails because the name exists and not
  // because the file is still open.
  try {
    File second(path, File::Mode::CreateNew);
    // FAIL returns from the test and by default throws nothing, so the catch below cannot swallow
    // it.
    FAIL() << "a second exclusive creation succeeded";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("once.tmp"), std::string::npos) << e.what();
  }
}

TEST(File, WritesSeeksAndReadsBack) {
  TempFolder temp;
  std::string path = temp / "data.bin";
  {
    File out(path, File::Mode::CreateAlways);
    out.Write("hello world", 11);
    // Offset 6 is the "w" of "hello world". Writing five bytes there replaces "world" and ends at
    // 11, so the file does not grow.
    out.Seek(6);
    out.Write("WORLD", 5);
    EXPECT_EQ(out.Position(), 11);
    EXPECT_TRUE(out.Flush());
  }
  File in(path, File::Mode::Read);
  EXPECT_EQ(in.Size(), 11);
  char buffer[32] = {};
  // Asking for 32 bytes of an 11-byte file is no error: the count tells how much came, and 0 on
  // the next call means the end.
  EXPECT_EQ(in.Read(buffer, sizeof buffer), 11u);
  EXPECT_EQ(std::string(buffer, 11), "hello WORLD");
  EXPECT_EQ(in.Read(buffer, sizeof buffer), 0u);
  EXPECT_THROW(File(temp / "missing.bin", File::Mode::Read), Error);
}

TEST(FileSystem, RenameRespectsReplaceFlag) {
  TempFolder temp;
  WriteFile(temp / "a", "A");
  WriteFile(temp / "b", "B");
  // A refused rename must leave both files as they were: "b" still reads "B" here, and "a" is
  // still there for the next call.
  EXPECT_THROW(RenameFile(temp / "a", temp / "b", false), Error);
  EXPECT_EQ(ReadWholeFile(temp / "b"), "B");
  RenameFile(temp / "a", temp / "b", true);
  EXPECT_EQ(ReadWholeFile(temp / "b"), "A");
  EXPECT_FALSE(PathExistsQuiet(temp / "a"));
  // Without the flag a rename still works as long as the new name is free.
  RenameFile(temp / "b", temp / "c", false);
  EXPECT_EQ(ReadWholeFile(temp / "c"), "A");
}

// DirectoryExists and FileExists each accept only their own kind, while PathExistsQuiet accepts
// either and takes an empty path as missing.
TEST(FileSystem, ExistenceSizeAndIdentity) {
  TempFolder temp;
  WriteFile(temp / "sub/file.txt", "12345");
  EXPECT_TRUE(DirectoryExists(temp / "sub"));
  EXPECT_FALSE(DirectoryExists(temp / "sub/file.txt"));
  EXPECT_TRUE(FileExists(temp / "sub/file.txt"));
  EXPECT_FALSE(FileExists(temp / "sub"));
  EXPECT_TRUE(PathExistsQuiet(temp / "sub"));
  EXPECT_FALSE(PathExistsQuiet(temp / "nothing"));
  EXPECT_FALSE(PathExistsQuiet(""));
  EXPECT_EQ(FileSizeOf(temp / "sub/file.txt"), 5);
  // Minus one sets a missing file apart from an empty one, whose size is 0.
  EXPECT_EQ(FileSizeOf(temp / "nothing"), -1);

  auto direct = IdentityOf(temp / "sub");
  // Identity belongs to the folder itself and not to the text of its path, so a detour through
  // ".." must give an equal value.
  auto roundabout = IdentityOf(temp / "sub/../sub");
  // Both must hold a value before they are dereferenced below.
  ASSERT_TRUE(direct && roundabout);
  EXPECT_EQ(*direct, *roundabout);
  EXPECT_NE(*direct, *IdentityOf(temp.Path()));
  EXPECT_FALSE(IdentityOf(temp / "nothing"));
}

TEST(FileSystem, RemoveFolderTreeAndMissingThingsAreFine) {
  TempFolder temp;
  WriteFile(temp / "tree/a/b/c.txt", "c");
  RemoveFolderTree(temp / "tree");
  EXPECT_FALSE(PathExistsQuiet(temp / "tree"));
  // Removing something that is already gone counts as success, so clean-up code need not check
  // first.
  EXPECT_NO_THROW(RemoveFolderTree(temp / "tree"));
  EXPECT_NO_THROW(RemoveFile(temp / "nothing"));
  // CreateFolder makes a single level and needs the parent to exist; CreateFolderTree makes the
  // missing levels too.
  EXPECT_THROW(CreateFolder(temp / "missing/child"), Error);
  CreateFolderTree(temp / "x/y/z");
  EXPECT_TRUE(DirectoryExists(temp / "x/y/z"));
}

// The result is true only when a folder was really removed: false stands both for one that holds
// something and for one that is not there.
TEST(FileSystem, RemoveEmptyFolderLeavesAFolderThatHoldsSomething) {
  TempFolder temp;
  WriteFile(temp / "full/file.txt", "x");
  test::MakeFolder(temp / "empty");
  EXPECT_FALSE(RemoveEmptyFolder(temp / "full"));
  EXPECT_EQ(ReadWholeFile(temp / "full/file.txt"), "x");
  EXPECT_TRUE(RemoveEmptyFolder(temp / "empty"));
  EXPECT_FALSE(PathExistsQuiet(temp / "empty"));
  EXPECT_FALSE(RemoveEmptyFolder(temp / "empty"));
}

// Files of a batch written, closed and committed read back whole, also bypassing the cache; a
// batch needs its folder, and a failing commit names it with the cause.
TEST(FlushBatch, CommittedFilesReadBackAndFailuresNameTheFolder) {
  TempFolder temp;
  test::MakeFolder(temp / "batch");
  {
    FlushBatch batch(temp / "batch");
    for (const char* name : {"a.bin", "b.bin"}) {
      File out(temp / (std::string("batch/") + name), File::Mode::CreateAlways);
      // Both names are five characters long, so each file simply holds its own name.
      out.Write(name, 5);
      // The batch has to see the file while it is still open; Commit follows once all files are
      // closed.
      batch.Closing(out);
      out.Close();
    }
    batch.Commit();
  }
  for (const char* name : {"a.bin", "b.bin"}) {
    File in(temp / (std::string("batch/") + name), File::Mode::ReadUncachedFlushed);
    char buffer[16] = {};
    EXPECT_EQ(in.Read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 5), name);
  }
#ifndef _WIN32
  EXPECT_NE(test::ErrorOf([&] { FlushBatch missing(temp / "missing"); }).find(temp / "missing"),
            std::string::npos);
#endif
  // This batch gets no files, so outside Windows the sync that fails in Commit is that of the
  // folder, whose path the message then carries.
  FlushBatch batch(temp / "batch");
  test::FileFaults faults({{"batch", temp / "batch"}}, test::FaultPoint{FileCall::Sync, "batch", 1},
                          "Disk gone.");
  const std::string error = test::ErrorOf([&] { batch.Commit(); });
#ifdef _WIN32
  // Each file was flushed as it was closed: nothing is left to fail.
  EXPECT_EQ(error, "(no error)");
#else
  EXPECT_EQ(error, "Cannot write file \"" + (temp / "batch") + "\". Disk gone.");
#endif
}

// An archive can name a folder hundreds of levels down. Making and removing such a tree must cost
// neither stack nor a copy of the path per level; a file where a folder should be still fails.
TEST(FileSystem, DeepTreesAreMadeAndRemovedOnASmallStack) {
  TempFolder temp;
  std::string deep = temp / "tree";
  // Twice the usual depth: deeper than the standard library's create_directories goes.
  for (int level = 0; level < 2 * test::kDeepTreeLevels; ++level)
    deep += std::string(1, kPathDelim) + "d";
  // The small stack is the actual check: code that recursed once per level would run out of it.
  test::RunOnSmallStack(test::kSmallStack, [&] { CreateFolderTree(deep); });
  ASSERT_TRUE(DirectoryExists(deep));
  // A file at the very bottom forces the removal to walk the full depth and delete something there
  // before any folder can go.
  WriteWholeFile(deep + kPathDelim + "bottom.txt", "x");
  test::RunOnSmallStack(test::kSmallStack, [&] { RemoveFolderTree(temp / "tree"); });
  EXPECT_FALSE(PathExistsQuiet(temp / "tree"));

  WriteFile(temp / "file.txt", "x");
  EXPECT_THROW(CreateFolderTree(temp / "file.txt/sub/deeper"), Error);
}

TEST(Paths, TempFolderEndsWithDelimiter) {
  // The qualifier is needed because the unqualified name means the test helper class here.
  std::string temp = platform::TempFolder();
  // Calling back on an empty string is undefined, so the test must stop here if nothing came back.
  ASSERT_FALSE(temp.empty());
  EXPECT_TRUE(IsPathDelim(temp.back()));
  EXPECT_TRUE(DirectoryExists(temp));
  EXPECT_TRUE(IsPathDelim(ProgramFolder().back()));
}

TEST(Text, AnsiCodePageRoundTrip) {
  // One code page byte may become two bytes in UTF-8, or three for the euro sign. A hex escape in
  // a literal runs on as long as hex digits follow, so the letter or blank after each one here
  // also ends it.
  struct Case {
    std::string ansi, utf8;
  } cases[] = {
      {"plain", "plain"},
      {"\xC4rger", "\xC3\x84rger"},  // Ä
      {"\x80 5", "\xE2\x82\xAC 5"},  // euro sign
      {"caf\xE9", "caf\xC3\xA9"},    // é
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
  }
  // Three bytes shrink to one question mark, so this direction loses the letter and cannot be
  // reversed.
  EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD"), "?");  // a CJK letter has no place in the code page
}

}  // namespace
}  // namespace lx::platform
