#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "TempFolder.h"
#include "platform/Error.h"
#include "platform/FaultInjection.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "profiles/MemIniFile.h"
#include "profiles/OptionsFile.h"
#include "profiles/Profile.h"

namespace lx {
namespace {

std::string ReadDataFolder(const std::string& path) {
  TlxOptionsFile options(path, false);
  options.SetTree("Profile");
  return options.ReadString("AppInstDataDir", "<default>");
}

// While alive and not released, every open of one file for reading fails as a file another
// program holds does.
class HeldFile : public platform::FaultHook {
 public:
  explicit HeldFile(std::string path) : path_(std::move(path)) { platform::SetFaultHook(this); }
  ~HeldFile() override { platform::SetFaultHook(nullptr); }
  void Release() { held_ = false; }
  bool Refused() const { return refused_; }
  std::string FailureFor(platform::FileCall call, const std::string& path) override {
    if (call != platform::FileCall::OpenForRead || path != path_ || !held_) return {};
    refused_ = true;
    return "The process cannot access the file because it is being used by another process.";
  }

 private:
  const std::string path_;
  std::atomic<bool> held_{true};
  std::atomic<bool> refused_{false};
};

TEST(IniTest, TextRules) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"plain", "[Profile]\r\nAppInstDataDir=C:\\Data\r\n", "C:\\Data"},
      {"blanks and case", "  [ profile ]  \n\t AppInstDataDir  =   C:\\My Data \t\n",
       "C:\\My Data"},
      {"byte-order mark", "\xEF\xBB\xBF[Profile]\r\nAppInstDataDir=C:\\Ä\r\n", "C:\\Ä"},
      {"first of two sections",
       "[Profile]\nAppInstDataDir=first\n[Profile]\nAppInstDataDir=second\n", "first"},
      {"first of two keys", "[Profile]\nappinstdatadir=one\nAppInstDataDir=two\n", "one"},
      {"repeated section ignored", "[Profile]\nX=1\n[Other]\n[PROFILE]\nAppInstDataDir=late\n",
       "<default>"},
      {"comment", "[Profile]\n;AppInstDataDir=commented\n", "<default>"},
      {"before any section", "AppInstDataDir=loose\n[Profile]\n", "<default>"},
      {"other section", "[General]\nAppInstDataDir=elsewhere\n", "<default>"},
      {"empty value", "[Profile]\nAppInstDataDir=\n", ""},
      {"value with =", "[Profile]\nAppInstDataDir=a=b\n", "a=b"},
      {"old Mac line ends", "[Profile]\rAppInstDataDir=cr\r", "cr"},
      {"no final line end", "[Profile]\nAppInstDataDir=last", "last"},
  };
  test::TempFolder temp;
  for (const Case& c : cases) {
    std::string path = temp / "p.lyp";
    test::WriteFile(path, c.text);
    EXPECT_EQ(ReadDataFolder(path), c.expected) << c.name;
    // The same bytes from memory, as a descriptor taken out of an archive is read.
    EXPECT_EQ(TlxMemIniFile::FromText(c.text).ReadString("Profile", "AppInstDataDir", "<default>"),
              c.expected)
        << c.name << " (from memory)";
  }
}

TEST(IniTest, FromTextWritesWhereItIsTold) {
  test::TempFolder temp;
  const std::string path = temp / "copy.lyp";
  auto ini = TlxMemIniFile::FromText("\xEF\xBB\xBF[Profile]\nAppInstDataDir=C:\\A\n", path);
  EXPECT_FALSE(platform::FileExists(path));  // nothing is written before UpdateFile
  ini.WriteString("Profile", "Name", "Ä");
  ini.UpdateFile();
  EXPECT_EQ(platform::ReadWholeFile(path),
            "\xEF\xBB\xBF[Profile]\r\nAppInstDataDir=C:\\A\r\nName=Ä\r\n");
  EXPECT_EQ(TlxMemIniFile(path).Text(), ini.Text());
}

// Descriptors arrive inside archives made elsewhere; one with tens of thousands of sections or
// keys must load and answer in time proportional to its size, under the same first-wins rules
// as a small one.
TEST(IniTest, HugeDescriptorKeepsTheRules) {
  constexpr int kCount = 80000;
  std::string text = "[Many]\n";
  for (int i = 0; i < kCount; ++i)
    text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  text += "KEY0=repeated key\n";
  for (int i = 0; i < kCount; ++i)
    text += "[S" + std::to_string(i) + "]\nK=" + std::to_string(i) + "\n";
  text += "[s0]\nK=repeated section\n[Profile]\nAppInstDataDir=C:\\Data\n";

  test::TempFolder temp;
  TlxMemIniFile ini(temp / "unused.lyp");
  ini.SetText(text);
  for (int i = 0; i < kCount; i += 997) {
    EXPECT_EQ(ini.ReadString("s" + std::to_string(i), "k", "<none>"), std::to_string(i));
    EXPECT_EQ(ini.ReadString("MANY", "key" + std::to_string(i), "<none>"), std::to_string(i));
  }
  EXPECT_EQ(ini.ReadString("S0", "K", "<none>"), "0");
  EXPECT_EQ(ini.ReadString("Many", "Key0", "<none>"), "0");
  EXPECT_EQ(ini.ReadString("S" + std::to_string(kCount - 1), "K", "<none>"),
            std::to_string(kCount - 1));
  EXPECT_EQ(ini.ReadString("PROFILE", "appinstdatadir", "<none>"), "C:\\Data");
  EXPECT_FALSE(ini.SectionExists("S" + std::to_string(kCount)));
  EXPECT_FALSE(ini.ValueExists("Many", "Key" + std::to_string(kCount)));

  // Writing follows the reads: the first of two equal keys changes, a new key and a new section
  // are added once.
  ini.WriteString("many", "KEY0", "changed");
  ini.WriteString("Many", "Fresh", "1");
  ini.WriteString("Many", "FRESH", "2");
  ini.WriteString("New", "A", "x");
  ini.WriteString("NEW", "b", "y");
  EXPECT_EQ(ini.ReadString("Many", "Key0", "<none>"), "changed");
  EXPECT_EQ(ini.ReadString("Many", "fresh", "<none>"), "2");
  EXPECT_EQ(ini.ReadString("new", "B", "<none>"), "y");
  std::string written = ini.Text();
  EXPECT_NE(written.find("KEY0=repeated key\r\n"), std::string::npos);
  EXPECT_EQ(written.find("FRESH"), std::string::npos);
  EXPECT_EQ(written.find("[NEW]"), std::string::npos);
  EXPECT_NE(written.find("[New]\r\nA=x\r\nb=y\r\n"), std::string::npos);
}

TEST(IniTest, KeyWithoutEqualsAndIntegers) {
  test::TempFolder temp;
  test::WriteFile(temp / "o.ini",
                  "[S]\nFlag\nCount=42\nNeg=-7\nHex=$1F\nHex2=0x10\nText=abc\nBig=99999999999\n");
  TlxOptionsFile options(temp / "o.ini", false);
  options.SetTree("s");
  EXPECT_TRUE(options.ValueExists("flag"));
  EXPECT_EQ(options.ReadString("Flag", "x"), "");
  EXPECT_EQ(options.ReadInteger("Count"), 42);
  EXPECT_EQ(options.ReadInteger("Neg"), -7);
  EXPECT_EQ(options.ReadInteger("Hex"), 31);
  EXPECT_EQ(options.ReadInteger("Hex2"), 16);
  EXPECT_EQ(options.ReadInteger("Text", 5), 5);
  EXPECT_EQ(options.ReadInteger("Big", 5), 5);
  EXPECT_EQ(options.ReadInteger("Missing", 9), 9);
  EXPECT_FALSE(options.ValueExists("Missing"));
}

TEST(IniTest, MissingFileReadsAsEmpty) {
  test::TempFolder temp;
  EXPECT_EQ(ReadDataFolder(temp / "missing.lyp"), "<default>");
  EXPECT_FALSE(platform::PathExistsQuiet(temp / "missing.lyp"));
}

TEST(IniTest, SaveWritesAndKeepsTheByteOrderMark) {
  test::TempFolder temp;
  std::string path = temp / "bom.lyp";
  test::WriteFile(path, "\xEF\xBB\xBF[Profile]\r\nAppInstDataDir=old\r\n");
  {
    TlxOptionsFile options(path, false);
    options.SetTree("Profile");
    options.WriteString("AppInstDataDir", "new");
    options.SetTree("Extra");
    options.WriteString("Key", "Ä");
    options.SaveChanges();
  }
  EXPECT_EQ(platform::ReadWholeFile(path),
            "\xEF\xBB\xBF[Profile]\r\nAppInstDataDir=new\r\n\r\n[Extra]\r\nKey=Ä\r\n");
  EXPECT_EQ(ReadDataFolder(path), "new");
}

TEST(IniTest, UnsavedChangesAreDropped) {
  test::TempFolder temp;
  std::string path = temp / "keep.lyp";
  test::WriteFile(path, "[Profile]\nAppInstDataDir=kept\n");
  {
    TlxOptionsFile options(path, false);
    options.SetTree("Profile");
    options.WriteString("AppInstDataDir", "dropped");
  }
  EXPECT_EQ(ReadDataFolder(path), "kept");
}

TEST(IniTest, ForceCreateMakesTheFile) {
  test::TempFolder temp;
  { TlxOptionsFile options(temp / "new.ini", true); }
  EXPECT_TRUE(platform::FileExists(temp / "new.ini"));
  { TlxOptionsFile options(temp / "other.ini", false); }
  EXPECT_FALSE(platform::PathExistsQuiet(temp / "other.ini"));
}

// A descriptor that cannot be read for a while (here a folder stands in its place, which works
// for every user and system) is read once it can be.
TEST(IniTest, LoadWaitsForAFileThatBecomesReadable) {
  test::TempFolder temp;
  const std::string path = temp / "busy.lyp";
  platform::WriteWholeFile(path, "[Profile]\nAppInstDataDir=after the wait\n");
  // The file is there all along but cannot be opened for a while, as when the host still holds
  // it. (Swapping a folder in its place for a real file left a moment with nothing there, which
  // reads as a profile without a descriptor.)
  HeldFile held(path);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    held.Release();
  });
  std::string value;
  EXPECT_NO_THROW(value = ReadDataFolder(path));
  release.join();
  EXPECT_EQ(value, "after the wait");
  EXPECT_TRUE(held.Refused());
}

TEST(IniTest, LoadGivesUpAfterTheRetryPeriod) {
  test::TempFolder temp;
  test::MakeFolder(temp / "folder.lyp");
  auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(TlxProfile(2, "folder", temp / "folder.lyp"), Error);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::seconds(4));
}

TEST(IniTest, SaveGivesUpAfterTheRetryPeriod) {
  test::TempFolder temp;
  TlxMemIniFile ini(temp / "no-such-folder/x.ini");
  ini.WriteString("S", "K", "V");
  EXPECT_THROW(ini.UpdateFile(), Error);
}

}  // namespace
}  // namespace lx
