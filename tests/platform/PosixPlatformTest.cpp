#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include <cerrno>
#include <cstring>

#include "ErrorOf.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "platform/File.h"
#include "platform/FileError.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/Volume.h"

namespace lx::platform {
namespace {

using test::TempFolder;

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_.empty()) {
      ::unsetenv(name_);
    } else {
      ::setenv(name_, old_.c_str(), 1);
    }
  }

 private:
  const char* name_;
  std::string old_;
};

TEST(PosixPaths, HostFoldersComeFromTheEnvironmentOrDefaults) {
  {
    ScopedEnv data("LYRIMO_PROGRAMDATA", "/sandbox/pd");
    ScopedEnv docs("LYRIMO_PUBLIC_DOCUMENTS", "/sandbox/docs");
    EXPECT_EQ(CommonAppDataFolder(), "/sandbox/pd");
    EXPECT_EQ(CommonDocumentsFolder(), "/sandbox/docs");
  }
  ScopedEnv data("LYRIMO_PROGRAMDATA", nullptr);
  ScopedEnv docs("LYRIMO_PUBLIC_DOCUMENTS", "");
  EXPECT_EQ(CommonAppDataFolder(), "/var/lib/lyrimo/ProgramData");
  EXPECT_EQ(CommonDocumentsFolder(), "/var/lib/lyrimo/Public Documents");
}

TEST(PosixPaths, TempFolderFollowsTmpdir) {
  ScopedEnv tmp("TMPDIR", "/var/tmp");
  EXPECT_EQ(platform::TempFolder(), "/var/tmp/");
}

TEST(PosixFileSystem, LinksCarryTheLinkBitAndAreNotFollowedOnRemoval) {
  TempFolder temp;
  test::WriteFile(temp / "target/keep.txt", "keep");
  ASSERT_EQ(::symlink((temp / "target").c_str(), (temp / "tree/link").c_str()),
            -1);  // no parent yet
  test::MakeFolder(temp / "tree");
  ASSERT_EQ(::symlink((temp / "target").c_str(), (temp / "tree/link").c_str()), 0);
  ASSERT_EQ(::symlink((temp / "gone").c_str(), (temp / "tree/dangling").c_str()), 0);

  FolderEnumeration folder(temp / "tree/*");
  DirEntry entry;
  std::map<std::string, std::uint32_t> attrs;
  while (folder.Next(entry)) attrs[entry.name] = entry.attr;
  EXPECT_EQ(attrs["link"] & (kAttrDirectory | kAttrSymLink), kAttrDirectory | kAttrSymLink);
  EXPECT_EQ(attrs["dangling"] & (kAttrDirectory | kAttrSymLink), kAttrSymLink);

  RemoveFolderTree(temp / "tree");
  EXPECT_TRUE(FileExists(temp / "target/keep.txt"));
}

// Only "not there" makes a listing not open; a folder the system refuses to open (here a link
// that leads round in a circle) is an error naming it, never an empty folder. A looping link
// inside a listed folder is a link that leads nowhere, as a dangling one is.
TEST(PosixFileSystem, AFolderThatCannotBeOpenedIsAnError) {
  TempFolder temp;
  ASSERT_EQ(::symlink((temp / "loop").c_str(), (temp / "loop").c_str()), 0);
  EXPECT_EQ(test::ErrorOf([&] { FolderEnumeration listing(temp / "loop/*"); }),
            "Cannot read folder \"" + temp / "loop" + "\". " + std::strerror(ELOOP));
  std::map<std::string, std::uint32_t> attrs;
  FolderEnumeration folder(temp.Path() + "*");
  DirEntry entry;
  while (folder.Next(entry)) attrs[entry.name] = entry.attr;
  EXPECT_EQ(attrs["loop"] & (kAttrDirectory | kAttrSymLink), kAttrSymLink);
  FolderEnumeration missing(temp / "missing/*");
  EXPECT_FALSE(missing.IsOpen());
  test::WriteFile(temp / "file", "");
  FolderEnumeration notAFolder(temp / "file/*");
  EXPECT_FALSE(notAFolder.IsOpen());
}

TEST(PosixFileSystem, HiddenAndReadOnlyBits) {
  TempFolder temp;
  test::WriteFile(temp / ".hidden", "");
  test::WriteFile(temp / "locked", "");
  ::chmod((temp / "locked").c_str(), 0444);
  FolderEnumeration folder(temp.Path() + "*");
  DirEntry entry;
  std::map<std::string, std::uint32_t> attrs;
  while (folder.Next(entry)) attrs[entry.name] = entry.attr;
  EXPECT_NE(attrs[".hidden"] & kAttrHidden, 0u);
  EXPECT_NE(attrs["locked"] & kAttrReadOnly, 0u);
  EXPECT_EQ(attrs["locked"] & kAttrHidden, 0u);
}

TEST(PosixVolume, ReportsFreeSpaceAndKernelNames) {
  TempFolder temp;
  EXPECT_GT(FreeSpaceOf(temp.Path()), 0);
  EXPECT_EQ(FreeSpaceOf(temp / "missing"), -1);
  EXPECT_EQ(FileSystemNameOf("/proc"), "proc");
  EXPECT_FALSE(FileSystemNameOf(temp.Path()).empty());
  EXPECT_EQ(FileSystemNameOf(temp / "missing"), "");
}

// A copy that cannot write (here: the file-size limit, as a full disk would) names the file
// that could not be written, not the one being read, and keeps the system's cause.
TEST(PosixFile, ACopyThatCannotWriteNamesTheDestination) {
  TempFolder temp;
  test::WriteFile(temp / "source.bin", std::string(3 << 20, 's'));
  File from(temp / "source.bin", File::Mode::Read);
  File to(temp / "dest.bin", File::Mode::CreateAlways);
  test::FileSizeLimit limit(1 << 20);
  try {
    CopyRange(from, to, 3 << 20);
    ADD_FAILURE() << "the copy went past the limit";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Path(), temp / "dest.bin");
    EXPECT_EQ(e.Cause(), std::strerror(EFBIG));
    EXPECT_EQ(std::string(e.what()),
              "Cannot write file \"" + temp / "dest.bin" + "\". " + std::strerror(EFBIG));
  }
}

// Our stand-in for the Windows code page writes "?" for each byte that is no UTF-8: an overlong
// form must not turn into the character it spells (a delimiter, say), nor a Latin-1 letter into
// whatever its following bytes make of it.
TEST(PosixText, BytesThatAreNoUtf8BecomeQuestionMarks) {
  const std::map<std::string, std::string> cases = {
      {"caf\xE9-ab", "caf?-ab"},
      {"a\x80z", "a?z"},
      {"\xC1\x81", "??"},           // overlong "A"
      {"x\xE0\x80\xAFy", "x???y"},  // overlong "/"
      {"\xED\xA0\x80", "???"},      // a surrogate
      {"e\xE2\x82", "e??"},         // cut short
      {"\xC3\x84rger \xE2\x82\xAC", "\xC4rger \x80"},
  };
  for (const auto& [utf8, ansi] : cases) {
    EXPECT_EQ(Utf8ToAnsi(utf8), ansi) << testing::PrintToString(utf8);
  }
}

}  // namespace
}  // namespace lx::platform
