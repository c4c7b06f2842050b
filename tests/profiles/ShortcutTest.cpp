#include "profiles/Shortcut.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "ShellLinkBytes.h"
#include "TempFolder.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace lx {
namespace {

using test::kLinkInfoStart;
using test::ShellLinkBytes;
using test::ShellLinkInfo;

std::string Utf16Bytes(std::u16string_view text) {
  std::string out;
  for (char16_t unit : text) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

std::string WithU32At(std::string data, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) data[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return data;
}

TEST(ShortcutTest, LocalBasePathFromTheFileItself) {
  EXPECT_EQ(ShortcutLocalBasePath(ShellLinkBytes("C:\\Media\\a.mp4")), "C:\\Media\\a.mp4");
  // With an item ID list in front, the link information starts after it.
  EXPECT_EQ(ShortcutLocalBasePath(ShellLinkBytes("C:\\Media\\b.mp4", 20)), "C:\\Media\\b.mp4");
  EXPECT_EQ(ShortcutLocalBasePath(ShellLinkBytes("C:\\x", 0)), "C:\\x");
}

// The link information says which paths it holds and where; the local path is read there, not
// from wherever the volume block ends.
TEST(ShortcutTest, LinkInformationFlagsAndOffsetsDecide) {
  struct Case {
    const char* name;
    ShellLinkInfo link;
    std::string expected;
  };
  ShellLinkInfo gap;
  gap.localBasePath = "C:\\Media\\a.mp4";
  gap.gap = std::string("PAD\0", 4);
  ShellLinkInfo unicode;
  unicode.localBasePath = "C:\\Media\\?.mp4";  // what the ANSI code page could hold
  unicode.unicodeBasePath = Utf16Bytes(u"C:\\Media\\\u03A9 \U0001F3B5.mp4");
  ShellLinkInfo loneSurrogate;
  loneSurrogate.localBasePath = "C:\\?";
  loneSurrogate.unicodeBasePath = Utf16Bytes(u"C:\\") + "\x3C\xD8" + Utf16Bytes(u"x");
  ShellLinkInfo share;
  share.local = false;
  share.netName = "\\\\SERVER\\Media";
  share.pathSuffix = "a.mp4";
  ShellLinkInfo mappedDrive = share;
  mappedDrive.local = true;
  mappedDrive.localBasePath = "Z:\\a.mp4";
  mappedDrive.pathSuffix = "";

  const Case cases[] = {
      {"path apart from the volume block", gap, "C:\\Media\\a.mp4"},
      {"UTF-16 path preferred", unicode, "C:\\Media\\\u03A9 \U0001F3B5.mp4"},
      {"lone surrogate", loneSurrogate, "C:\\\uFFFDx"},
      {"network share only", share, ""},
      {"share with a local path", mappedDrive, "Z:\\a.mp4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortcutLocalBasePath(ShellLinkBytes(c.link)), c.expected) << c.name;
  }
}

TEST(ShortcutTest, DamagedLinksGiveNothing) {
  std::string good = ShellLinkBytes("C:\\Media\\a.mp4", 4);
  std::string noInfo = good;
  noInfo[20] = 0x01;  // HasLinkTargetIDList without HasLinkInfo
  std::string badClass = good;
  badClass[19] = 0x47;
  std::string hugeIdList = good;
  hugeIdList[76] = '\xFF';
  hugeIdList[77] = '\xFF';
  std::string hugeHeader = ShellLinkBytes("C:\\x");
  hugeHeader[76 + 4] = '\x7F';

  const std::string plain = ShellLinkBytes("C:\\x");
  ShellLinkInfo withUnicode;
  withUnicode.localBasePath = "C:\\x";
  withUnicode.unicodeBasePath = Utf16Bytes(u"C:\\x");
  const std::string unicode = ShellLinkBytes(withUnicode);
  const std::size_t size = kLinkInfoStart, headerSize = size + 4, basePath = size + 16,
                    unicodePath = size + 28;

  const std::string damaged[] = {
      "",
      good.substr(0, 23),
      good.substr(0, 77),
      std::string(100, 'L'),
      noInfo,
      badClass,
      hugeIdList,
      hugeHeader,
      WithU32At(plain, headerSize, 0x10),       // header too small for the offsets
      WithU32At(plain, size, 0x1C + 4),         // block ends before the path
      WithU32At(plain, basePath, 0x1000),       // path past the block
      WithU32At(plain, basePath, 4),            // path inside the header
      WithU32At(unicode, unicodePath, 0xFFFF),  // UTF-16 path past the block
      plain.substr(0, kLinkInfoStart + 8),      // cut inside the header
  };
  for (const std::string& data : damaged) EXPECT_EQ(ShortcutLocalBasePath(data), "");
  // Cut inside the path: what is there, up to the end of the data.
  EXPECT_EQ(ShortcutLocalBasePath(good.substr(0, good.find("Media") + 5)), "C:\\Media");
}

class ResolveShortcutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = temp_ / "target.mp4";
    test::WriteFile(target_, "video");
    test::MakeFolder(temp_ / "Loops");
  }
  std::string Link(const std::string& name, const std::string& target, int idList = -1) {
    std::string path = temp_ / name;
    test::WriteFile(path, ShellLinkBytes(platform::Utf8ToAnsi(target), idList));
    return path;
  }
  test::TempFolder temp_;
  std::string target_;
};

TEST_F(ResolveShortcutTest, ResolvesFilesAndFoldersWhateverTheCase) {
  EXPECT_EQ(ResolveShortcut(Link("Welcome - Shortcut.lnk", target_), false),
            platform::LongPathName(target_));
  EXPECT_EQ(ResolveShortcut(Link("CAPS.LNK", target_), false), platform::LongPathName(target_));
  std::string loops = temp_ / "Loops";
  EXPECT_EQ(ResolveShortcut(Link("Loops - Shortcut.lnk", loops), false),
            platform::LongPathName(loops));
}

TEST_F(ResolveShortcutTest, OtherPathsComeBackUnchanged) {
  EXPECT_EQ(ResolveShortcut(target_, false), target_);
  EXPECT_EQ(ResolveShortcut(temp_ / "missing.lnk", false), temp_ / "missing.lnk");
  EXPECT_EQ(ResolveShortcut(temp_ / "Song alias", false), temp_ / "Song alias");
  EXPECT_EQ(ResolveShortcut("", true), "");
}

// The export follows shortcuts found in media folders; one to a network share has no local file
// to take and ends as a missing target does, not as a path relative to somewhere.
TEST_F(ResolveShortcutTest, ShortcutToANetworkShareGivesEmptyText) {
  ShellLinkInfo share;
  share.local = false;
  share.netName = "\\\\SERVER\\Media";
  share.pathSuffix = "target.mp4";
  std::string path = temp_ / "Share - Shortcut.lnk";
  test::WriteFile(path, ShellLinkBytes(share));
  EXPECT_EQ(ResolveShortcut(path, false), "");
}

TEST_F(ResolveShortcutTest, DamagedShortcutGivesEmptyText) {
  std::string path = temp_ / "broken.lnk";
  test::WriteFile(path, "not a shortcut at all, but long enough to be looked at");
  EXPECT_EQ(ResolveShortcut(path, false), "");
}

}  // namespace
}  // namespace lx
