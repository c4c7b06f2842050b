// Archives we write pass the common archivers' tests, and archives they write are read by ours.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "TempFolder.h"
#include "ZipTestSupport.h"
#include "platform/File.h"
#include "zip/ZipReader.h"
#include "zip/ZipWriter.h"

namespace lx {
namespace {

using test::ShellQuote;
using Method = TlxZipWriter::Method;

// Use it only directly in a test body: GTEST_SKIP returns from the function it stands in, so
// inside a helper the test would run on. The program must be a string literal, because it is
// joined to " not found" at compile time.
#define REQUIRE_TOOL(program)                                                \
  do {                                                                       \
    if (!test::ToolAvailable(program)) GTEST_SKIP() << program " not found"; \
  } while (0)

// The same seed gives the same bytes on each call, and random bytes hardly compress.
std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 0xFF);
  return out;
}

// Whole rows are added until the size is reached, then the text is cut, so the last row may be
// incomplete.
std::string Rows(std::size_t size) {
  std::string out;
  for (int i = 0; out.size() < size; ++i) out += "row " + std::to_string(i) + " of the table\n";
  out.resize(size);
  return out;
}

// The files every tool archives: relative name (with "/") to content.
std::map<std::string, std::string> SampleFiles() {
  // The tests call this again to get the expected content, so it must return the same data each
  // time. The sizes and names matter: an empty file, a large text, noise, a name with spaces and
  // one outside ASCII.
  return {
      {"Main.lyp", "[Profile]\r\nAppInstDataDir=C:\\Users\\Public\\Main\\\r\n"},
      {"Main Data/songs.db", Rows(2 * 1024 * 1024 + 3)},
      {"Main Data/empty.txt", ""},
      {"Main Data/Resources/Videos/clip.mp4", Noise(1300000, 7)},
      {"Main Data/Lieder/Grüße – ä.txt", "Grüße"},
  };
}

// The sources go under "src/" and the archive beside them. The returned path lies inside `dir`,
// which must outlive its use.
std::string WriteOurArchive(const test::TempFolder& dir) {
  const std::string archive = dir / "ours.lyprofile";
  TlxZipWriter writer(archive);
  for (const auto& [name, content] : SampleFiles()) {
    const std::string source = dir / ("src/" + name);
    test::WriteFile(source, content);
    // Only clip.mp4 lies below "/Videos/", so one archive holds both stored and deflated members.
    const bool media = name.find("/Videos/") != std::string::npos;
    writer.AddFile(source, "profiles/Main/" + name, media ? Method::Stored : Method::Deflate);
  }
  writer.AddBuffer("{\r\n}", "manifest.json", Method::Deflate);
  // A zip's central directory follows its members, so the archive is complete for other programs
  // only after this.
  writer.Close();
  return archive;
}

TEST(ZipInterop, InfoZipUnzipTestsOurArchive) {
  REQUIRE_TOOL("unzip");
  test::TempFolder dir;
  const std::string archive = WriteOurArchive(dir);
  const std::string report = test::RunAndCapture("unzip -t " + ShellQuote(archive));
  EXPECT_NE(report.find("No errors detected"), std::string::npos) << report;
  // The names are not compared here: unzip 6.0 translates names of members made on MS-DOS from
  // the OEM code page even when flag bit 11 marks them as UTF-8.
}

TEST(ZipInterop, PythonZipfileTestsOurArchive) {
  REQUIRE_TOOL("python3");
  test::TempFolder dir;
  const std::string archive = WriteOurArchive(dir);
  // A failed assert ends the script before it prints, so the exact output "clean" proves every
  // step. testzip reads all members and returns None if each CRC matches. The name with umlauts is
  // found only if the archive marks it as UTF-8, since zipfile otherwise decodes names as code
  // page 437.
  const std::string script =
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "assert z.testzip() is None\n"
      "assert 'profiles/Main/Main Data/Lieder/Grüße – ä.txt' in z.namelist()\n"
      "assert z.read('manifest.json') == b'{\\r\\n}'\n"
      "print('clean')\n";
  const std::string report =
      test::RunAndCapture("python3 -c " + ShellQuote(script) + " " + ShellQuote(archive));
  EXPECT_EQ(report, "clean\n");
}

TEST(ZipInterop, SevenZipTestsOurArchive) {
  REQUIRE_TOOL("7z");
  test::TempFolder dir;
  const std::string archive = WriteOurArchive(dir);
  const std::string report = test::RunAndCapture("7z t " + ShellQuote(archive));
  EXPECT_NE(report.find("Everything is Ok"), std::string::npos) << report;
}

TEST(ZipInterop, BsdtarListsAndExtractsOurArchive) {
  REQUIRE_TOOL("bsdtar");
  test::TempFolder dir;
  const std::string archive = WriteOurArchive(dir);
  EXPECT_TRUE(test::RunQuietly("bsdtar -tf " + ShellQuote(archive)));
  test::MakeFolder(dir / "out");
  // bsdtar extracts into the current folder, hence the cd. The test stops here on failure, as
  // there would be no files to compare.
  ASSERT_TRUE(
      test::RunQuietly("cd " + ShellQuote(dir / "out") + " && bsdtar -xf " + ShellQuote(archive)));
  for (const auto& [name, content] : SampleFiles()) {
    EXPECT_EQ(platform::ReadWholeFile(dir / ("out/profiles/Main/" + name)), content) << name;
  }
}

// Archives the tools write from the sample files; each is read and checked by our reader.
void ExpectOurReaderReads(const std::string& archive) {
  // Matches members by name, whatever their order. An unknown name fails at once, and the final
  // count catches a file that the tool left out or listed twice.
  TlxZipReader reader(archive);
  const auto files = SampleFiles();
  std::size_t seen = 0;
  for (std::size_t i = 0; i < reader.Count(); ++i) {
    std::string name = reader.Entry(i).name;
    if (!name.empty() && name.back() == '/') continue;  // folder entries
    // Some archivers keep the "./" of the folder they were given: "./Main.lyp" is looked up as
    // "Main.lyp".
    if (name.rfind("./", 0) == 0) name.erase(0, 2);
    const auto it = files.find(name);
    ASSERT_NE(it, files.end()) << "unexpected member " << name;
    EXPECT_EQ(reader.Read(i), it->second) << name;
    ++seen;
  }
  EXPECT_EQ(seen, files.size());
}

// The opposite direction: each test starts with the sample files in "src", lets a tool pack them,
// and reads the result with our reader. The archive is written beside "src", so it cannot pack
// itself.
class ZipInteropForeign : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    // A skip in SetUp also keeps the test body from running.
    GTEST_SKIP() << "the archivers are POSIX programs";
#endif
    for (const auto& [name, content] : SampleFiles())
      test::WriteFile(dir_ / ("src/" + name), content);
  }
  // Runs `command` inside the source folder.
  void Make(const std::string& command) {
    // A failure here returns from Make only; the calling test goes on to open the archive. The
    // archive's path must not be relative, because the command runs after the cd.
    ASSERT_TRUE(test::RunQuietly("cd " + ShellQuote(dir_ / "src") + " && " + command)) << command;
  }
  test::TempFolder dir_;
};

TEST_F(ZipInteropForeign, InfoZipArchive) {
  REQUIRE_TOOL("zip");
  // Info-ZIP stores the UTF-8 names without flag bit 11 here, so they read as code page 437:
  // only the ASCII names can be compared by name; the content check covers the rest.
  const std::string archive = dir_ / "infozip.zip";
  // The -n option makes zip store files ending in .mp4 without compressing them, which the last
  // check relies on.
  Make("zip -q -r -n .mp4 " + ShellQuote(archive) + " .");
  TlxZipReader reader(archive);
  std::size_t files = 0;
  for (std::size_t i = 0; i < reader.Count(); ++i) {
    if (reader.Entry(i).name.back() == '/') continue;
    ++files;
    reader.Read(i);  // checks the CRC
  }
  EXPECT_EQ(files, SampleFiles().size());
  EXPECT_EQ(reader.Read("Main Data/songs.db"), SampleFiles().at("Main Data/songs.db"));
  // Method 0 is "stored". The index is dereferenced unchecked, so the name must be in the archive.
  EXPECT_EQ(reader.Entry(*reader.IndexOf("Main Data/Resources/Videos/clip.mp4")).method, 0);
}

TEST_F(ZipInteropForeign, SevenZipArchive) {
  REQUIRE_TOOL("7z");
  const std::string archive = dir_ / "7z.zip";
  Make("7z a -tzip " + ShellQuote(archive) + " .");
  ExpectOurReaderReads(archive);
}

TEST_F(ZipInteropForeign, BsdtarArchiveWithDataDescriptors) {
  REQUIRE_TOOL("bsdtar");
  const std::string archive = dir_ / "bsdtar.zip";
  // The shell expands * to the top-level names, so the members carry no "./" prefix.
  Make("bsdtar --format zip -cf " + ShellQuote(archive) + " *");
  ExpectOurReaderReads(archive);
}

TEST_F(ZipInteropForeign, PythonArchiveStreamedWithZip64LocalHeaders) {
  REQUIRE_TOOL("python3");
  // An unseekable output makes zipfile write data descriptors; force_zip64 puts Zip64 fields
  // into the local headers.
  const std::string script =
      "import io, os, sys, zipfile\n"
      "class Pipe(io.RawIOBase):\n"
      "  def __init__(self, f): self.f = f\n"
      "  def writable(self): return True\n"
      "  def seekable(self): return False\n"
      "  def write(self, b): return self.f.write(b)\n"
      "with open(sys.argv[1], 'wb') as raw:\n"
      "  with zipfile.ZipFile(Pipe(raw), 'w', zipfile.ZIP_DEFLATED) as z:\n"
      "    for root, dirs, files in os.walk('.'):\n"
      "      for f in sorted(files):\n"
      "        p = os.path.join(root, f)[2:]\n"
      "        with z.open(p, 'w', force_zip64=True) as out, open(p, 'rb') as src:\n"
      "          out.write(src.read())\n";
  const std::string archive = dir_ / "python.zip";
  // The script walks "." and cuts the first two characters, so "./Main.lyp" is written as
  // "Main.lyp". It adds files only, no folder entries.
  Make("python3 -c " + ShellQuote(script) + " " + ShellQuote(archive));
  ExpectOurReaderReads(archive);
}

}  // namespace
}  // namespace lx
