// Runs under Wine against the real Win32 calls. Arranging some fixtures (attributes, the error
// mode) needs Win32 itself, so this Windows-only test includes the system header.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "TempFolder.h"
#include "WideText.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Volume.h"

namespace lx::platform {
namespace {

using test::TempFolder;
using test::WriteFile;

using test::Wide;

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, and bytes of non-ASCII UTF-8 are negative where char is signed.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The length test comes first because the subtraction is unsigned: with a text shorter than the
// tail it would wrap round and substr would throw.
bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && Lower(text.substr(text.size() - tail.size())) == Lower(tail);
}

// Replaces the settable attributes as a whole, so bits that belong together have to be passed in
// one call.
void SetAttributes(const std::string& path, DWORD attributes) {
  ASSERT_TRUE(::SetFileAttributesW(Wide(path).c_str(), attributes)) << path;
}

// Only the tails are compared, and without regard to case, so the drive and the spelling may
// differ between systems.
TEST(Win32Paths, KnownFoldersComeFromTheShell) {
  std::string data = CommonAppDataFolder();
  std::string docs = CommonDocumentsFolder();
  EXPECT_TRUE(EndsWithNoCase(data, "\\ProgramData")) << data;
  EXPECT_TRUE(EndsWithNoCase(docs, "\\Public\\Documents")) << docs;
  EXPECT_TRUE(DirectoryExists(data)) << data;
  EXPECT_TRUE(DirectoryExists(docs)) << docs;
}

TEST(Win32Paths, TempAndProgramFolders) {
  std::string temp = platform::TempFolder();
  // The shortest full path is a drive root such as "C:\", three characters; the assertion also
  // protects the index below.
  ASSERT_GE(temp.size(), 3u);
  EXPECT_EQ(temp[1], ':') << temp;
  EXPECT_EQ(temp.back(), '\\');
  EXPECT_TRUE(DirectoryExists(temp));
  // The name is appended directly, so this also checks that ProgramFolder ends with a delimiter.
  EXPECT_TRUE(FileExists(ProgramFolder() + "test_platform.exe")) << ProgramFolder();
  EXPECT_TRUE(IsPathDelim('\\'));
  EXPECT_TRUE(IsPathDelim('/'));
  EXPECT_FALSE(IsPathDelim(':'));
}

// In the first case slashes become backslashes, "." disappears and "b/.." cancels out, which
// leaves C:\a\c behind the prefix. A network path swaps its two leading backslashes for \\?\UNC\.
// A path that already has the prefix stays as it is, "." included, because Windows takes such
// paths literally.
TEST(Win32Paths, LongPathIsAbsoluteCanonicalAndPrefixed) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:/a/./b/../c", "\\\\?\\C:\\a\\c"},
      {"C:\\a\\b\\", "\\\\?\\C:\\a\\b\\"},
      {"\\\\server\\share\\dir\\..\\file", "\\\\?\\UNC\\server\\share\\file"},
      {"\\\\?\\C:\\kept\\.\\as is", "\\\\?\\C:\\kept\\.\\as is"},
  };
  for (const auto& c : cases) EXPECT_EQ(LongPath(c.path), c.expected) << c.path;

  // A relative path is completed from the current folder, which the test does not know, so just
  // the prefix and the tail are checked.
  std::string relative = LongPath("relative\\name.txt");
  EXPECT_EQ(relative.rfind("\\\\?\\", 0), 0u) << relative;
  EXPECT_TRUE(EndsWithNoCase(relative, "\\relative\\name.txt")) << relative;
}

TEST(Win32Paths, LongPathNameKeepsWhatItCannotExpand) {
  TempFolder temp;
  WriteFile(temp / "Some Long Name.txt", "x");
  EXPECT_TRUE(EndsWithNoCase(LongPathName(temp / "Some Long Name.txt"), "\\Some Long Name.txt"));
  // A name that does not exist has no long form to look up, so the input comes back unchanged.
  EXPECT_EQ(LongPathName(temp / "missing.txt"), temp / "missing.txt");
}

TEST(Win32FileSystem, PathsBeyondMaxPathWork) {
  TempFolder temp;
  std::string folder = temp.Path();
  while (folder.size() < 300) folder += std::string(40, 'd') + "\\";
  std::string file = folder + "long file.txt";
  // Guards the test itself: folders are added in steps of 41 characters until the path has at
  // least 300, well past the 260 of MAX_PATH, while each single name stays within the limit for
  // one component.
  ASSERT_GT(file.size(), static_cast<std::size_t>(MAX_PATH));

  CreateFolderTree(folder);
  EXPECT_TRUE(DirectoryExists(folder));
  WriteWholeFile(file, "far away");
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(PathExistsQuiet(file));
  EXPECT_EQ(FileSizeOf(file), 8);
  EXPECT_EQ(ReadWholeFile(file), "far away");

  FolderEnumeration listing(folder + "*.txt");
  DirEntry entry;
  ASSERT_TRUE(listing.Next(entry));
  EXPECT_EQ(entry.name, "long file.txt");
  // An open search keeps a handle on the folder, which could stop the removal below, so it is
  // closed first.
  listing.Close();

  // Starts at the first of the nested folders, so the whole chain goes with it.
  RemoveFolderTree(temp / std::string(40, 'd'));
  EXPECT_FALSE(PathExistsQuiet(file));
}

TEST(Win32FileSystem, EnumerationReportsWindowsAttributes) {
  TempFolder temp;
  WriteFile(temp / "plain.txt", "abc");
  WriteFile(temp / "hidden.txt", "");
  WriteFile(temp / "locked.txt", "");
  test::MakeFolder(temp / "folder");
  SetAttributes(temp / "hidden.txt", FILE_ATTRIBUTE_HIDDEN);
  SetAttributes(temp / "locked.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);

  std::map<std::string, DirEntry> found;
  FolderEnumeration listing(temp.Path() + "*");
  ASSERT_TRUE(listing.IsOpen());
  DirEntry entry;
  while (listing.Next(entry)) found[entry.name] = entry;

  // Asserted before the lookups below, because operator[] on the map would silently add an empty
  // entry for a name that was not reported.
  ASSERT_EQ(found.size(), 6u);  // ".", ".." and the four above
  EXPECT_NE(found["."].attr & kAttrDirectory, 0u);
  EXPECT_EQ(found["plain.txt"].size, 3);
  EXPECT_EQ(found["plain.txt"].attr & (kAttrDirectory | kAttrHidden | kAttrReadOnly), 0u);
  // Wine keeps the archive bit that Windows would drop here; only the bits that matter are
  // compared.
  const std::uint32_t kind = kAttrDirectory | kAttrHidden | kAttrReadOnly | kAttrSymLink;
  EXPECT_EQ(found["hidden.txt"].attr & kind, static_cast<std::uint32_t>(kAttrHidden));
  EXPECT_EQ(found["locked.txt"].attr & kind, static_cast<std::uint32_t>(kAttrReadOnly));
  EXPECT_NE(found["locked.txt"].attr & kAttrArchive, 0u);
  EXPECT_EQ(found["folder"].attr & kind, static_cast<std::uint32_t>(kAttrDirectory));
  EXPECT_EQ(found["folder"].size, 0);

  // The read-only file does not stop the clean-up.
  RemoveFolderTree(temp.Path());
  EXPECT_FALSE(PathExistsQuiet(temp.Path()));
}

// A pattern without a match must not look like a missing folder: the enumeration counts as open
// and simply yields no entry.
TEST(Win32FileSystem, EnumerationOfAnExistingFolderWithoutMatchIsOpen) {
  TempFolder temp;
  FolderEnumeration listing(temp.Path() + "*.none");
  DirEntry entry;
  EXPECT_TRUE(listing.IsOpen());
  EXPECT_FALSE(listing.Next(entry));
}

TEST(Win32FileSystem, IdentityIgnoresSpelling) {
  TempFolder temp;
  test::MakeFolder(temp / "Data Folder");
  auto plain = IdentityOf(temp / "Data Folder");
  // Differs from the first spelling in case, in the kind of slash and by a delimiter at the end,
  // yet names the same folder.
  std::string other = temp.Path() + "DATA FOLDER/";
  std::replace(other.begin(), other.end(), '\\', '/');
  auto respelled = IdentityOf(other);
  // Both must hold a value before they are dereferenced below.
  ASSERT_TRUE(plain && respelled) << other;
  EXPECT_EQ(*plain, *respelled);
  EXPECT_EQ(*plain, *IdentityOf(LongPath(temp / "Data Folder")));
}

TEST(Win32FileSystem, QuietExistenceTestRestoresTheErrorMode) {
  // A mode other than 0 is set first, so that restoring the caller's mode can be told from
  // resetting it to the default. The mode belongs to the whole process, so the old one is put back
  // at the end.
  UINT before = ::SetErrorMode(SEM_NOGPFAULTERRORBOX);
  EXPECT_TRUE(PathExistsQuiet("C:\\"));
  EXPECT_FALSE(PathExistsQuiet("Q:\\not\\there"));
  EXPECT_EQ(::GetErrorMode(), static_cast<UINT>(SEM_NOGPFAULTERRORBOX));
  ::SetErrorMode(before);
}

TEST(Win32FileSystem, ErrorsNameTheFileAndTheSystemReason) {
  TempFolder temp;
  std::string missing = temp / "missing.bin";
  try {
    File file(missing, File::Mode::Read);
    FAIL() << "opened a missing file";
  } catch (const Error& e) {
    std::string message = e.what();
    EXPECT_NE(message.find(missing), std::string::npos) << message;
    // The system's wording depends on its language, so instead of a text the test asks for more
    // than 20 characters beyond the path.
    EXPECT_GT(message.size(), missing.size() + 20) << message;
  }
  // The folder exists already, and creating it again counts as an error.
  EXPECT_THROW(CreateFolder(temp.Path()), Error);
  EXPECT_THROW(RenameFile(missing, temp / "other.bin", true), Error);
}

// The reader stays open throughout, so the writer and the rename succeed only if each open shares
// the file for reading, writing and deleting.
TEST(Win32FileSystem, ReadersShareWithWritersAndDeleters) {
  TempFolder temp;
  std::string path = temp / "shared.txt";
  WriteWholeFile(path, "one");
  File reader(path, File::Mode::Read);
  File writer(path, File::Mode::ReadWrite);
  // Offset 3 is the end of "one", so the write extends the file to the six bytes of "onetwo".
  writer.Seek(3);
  writer.Write("two", 3);
  EXPECT_TRUE(writer.Flush());
  writer.Close();
  char buffer[8] = {};
  // The buffer holds 8 bytes but 6 are there: a short read at the end of the file returns the
  // count and is no error.
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), 6u);
  EXPECT_EQ(std::string(buffer, 6), "onetwo");
  EXPECT_NO_THROW(RenameFile(path, temp / "moved.txt", false));
}

TEST(Win32Volume, SystemDriveHasSpaceAndAFileSystem) {
  TempFolder temp;
  // The third path does not exist. It must answer -1 and not fall back to the free space of the
  // drive it would be on.
  for (const std::string& folder : {std::string("C:\\"), temp.Path(), temp / "not here"}) {
    SCOPED_TRACE(folder);
    if (folder.find("not here") != std::string::npos) {
      EXPECT_EQ(FreeSpaceOf(folder), -1);
      continue;
    }
    EXPECT_GT(FreeSpaceOf(folder), 0);
    EXPECT_FALSE(FileSystemNameOf(folder).empty());
  }
  // Relies on the machine having no drive Q.
  EXPECT_EQ(FreeSpaceOf("Q:\\"), -1);
  EXPECT_EQ(FileSystemNameOf("Q:\\"), "");
  EXPECT_EQ(FreeSpaceOf(""), -1);
}

}  // namespace
}  // namespace lx::platform
