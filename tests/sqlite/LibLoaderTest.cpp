/*
 * Loads the real SQLite library through the loader's table of items and checks handles, error text
 * and callbacks. The procedures in the table record their calls in one global, which the fixture
 * resets before each test. Load fills one handle per item and binds what it loaded; Unload, or a
 * failed Load, sets the handles back to zero and calls the unfix procedures. Further tests cover
 * how a folder argument becomes a file path.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "SQLiteTestSupport.h"
#include "TempFolder.h"
#include "platform/DynamicLibrary.h"
#include "platform/Paths.h"
#include "sqlite/LibLoader.h"

namespace lx {
namespace {

// What the table's procedures saw, reset by each test.
struct Calls {
  std::vector<std::uint64_t> fixed;
  int unfixed = 0;
  // The answer RecordFixup gives; false makes Load treat the binding as failed.
  bool fixupAnswer = true;
};
// Global because the table's procedures receive a handle or nothing, and so have no way to reach a
// fixture.
Calls g_calls;

bool RecordFixup(std::uint64_t handle) {
  g_calls.fixed.push_back(handle);
  return g_calls.fixupAnswer;
}
void RecordUnfix() {
  ++g_calls.unfixed;
}
// Used as the can-load answer, it makes Load pass over an item without trying its file.
bool Never(int) {
  return false;
}
// Used as the can-fail answer, it lets Load succeed although the item's file is missing.
bool Always(int) {
  return true;
}

TlxLibItem Item(std::string name, TlxCanLoadProc canLoad = nullptr,
                TlxCanFailProc canFail = nullptr) {
  return TlxLibItem{std::move(name), &RecordFixup, &RecordUnfix, canLoad, canFail};
}

class LibLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls = Calls{};
    // The fixture's folder then holds sqlite3 as its one loadable library; the "missing" names in
    // the tests have no file there.
    test::PlaceSQLiteLibrary(folder_.Path());
  }
  test::TempFolder folder_;
};

TEST(LibLoaderPathTest, FollowsTheFolderRules) {
  const std::string program = platform::ProgramFolder();
  const std::string file = platform::LibraryFileName("sqlite3");
  const char d = platform::kPathDelim;
  // An empty folder means the program's folder, an absolute one is used as it is, and a relative
  // one is taken from the program's folder. A delimiter at the end is not doubled.
  EXPECT_EQ(TlxLibLoader::LibraryFile("", "sqlite3"), program + file);
  EXPECT_EQ(TlxLibLoader::LibraryFile(std::string(1, d) + "opt", "sqlite3"),
            std::string(1, d) + "opt" + d + file);
  EXPECT_EQ(TlxLibLoader::LibraryFile(std::string(1, d) + "opt" + d, "sqlite3"),
            std::string(1, d) + "opt" + d + file);
  EXPECT_EQ(TlxLibLoader::LibraryFile("lib", "sqlite3"), program + "lib" + d + file);
  if (d == '\\') {
    EXPECT_EQ(TlxLibLoader::LibraryFile("C:\\Tools", "sqlite3"), "C:\\Tools\\" + file);
  }
}

TEST_F(LibLoaderTest, LoadsBindsAndUnloads) {
  // Starts as a non-zero value and the error text as "stale", to show that Load overwrites both.
  std::array<std::uint64_t, 1> handles{42};
  std::array<TlxLibItem, 1> table{Item("sqlite3")};
  std::string errors = "stale";
  ASSERT_TRUE(TlxLibLoader::Load(folder_.Path(), handles, table, errors));
  EXPECT_EQ(errors, "");
  ASSERT_NE(handles[0], 0u);
  EXPECT_EQ(g_calls.fixed, std::vector<std::uint64_t>{handles[0]});

  void* stub = nullptr;
  EXPECT_TRUE(TlxLibLoader::FixupStub(handles[0], "sqlite3_libversion", stub));
  EXPECT_NE(stub, nullptr);
  // The stub still holds the address from the call before, so the null check below proves that a
  // failed lookup clears it.
  EXPECT_FALSE(TlxLibLoader::FixupStub(handles[0], "sqlite3_no_such_call", stub));
  EXPECT_EQ(stub, nullptr);

  TlxLibLoader::Unload(handles, table);
  EXPECT_EQ(handles[0], 0u);
  EXPECT_EQ(g_calls.unfixed, 1);
}

TEST_F(LibLoaderTest, SkippedAndToleratedLibrariesKeepNoHandle) {
  std::array<std::uint64_t, 3> handles{};
  // One item is skipped, one is missing but tolerated, and one loads. The handles keep the table's
  // positions, so only the third is set.
  std::array<TlxLibItem, 3> table{Item("sqlite3", &Never), Item("missing", nullptr, &Always),
                                  Item("sqlite3")};
  std::string errors;
  ASSERT_TRUE(TlxLibLoader::Load(folder_.Path(), handles, table, errors));
  EXPECT_EQ(handles[0], 0u);
  EXPECT_EQ(handles[1], 0u);
  EXPECT_NE(handles[2], 0u);
  EXPECT_EQ(g_calls.fixed.size(), 1u);  // only the library that loaded was bound
  TlxLibLoader::Unload(handles, table);
}

TEST_F(LibLoaderTest, FailuresAreListedAndReleaseTheWholeSet) {
  // One handle more than the table has items is accepted; only too few are refused.
  std::array<std::uint64_t, 4> handles{};
  std::array<TlxLibItem, 3> table{Item("missing1"), Item("sqlite3"), Item("missing2")};
  std::string errors;
  EXPECT_FALSE(TlxLibLoader::Load(folder_.Path(), handles, table, errors));
  // Loading goes on after the first failure, so both missing files are listed, each with a line
  // break before it.
  EXPECT_EQ(errors, "\r\n" + TlxLibLoader::LibraryFile(folder_.Path(), "missing1") + "\r\n" +
                        TlxLibLoader::LibraryFile(folder_.Path(), "missing2"));
  EXPECT_EQ(handles, (std::array<std::uint64_t, 4>{}));
  // The library after the first failure loaded but was never bound.
  EXPECT_TRUE(g_calls.fixed.empty());
  // Unfix runs once for each item in the table, including those whose library never loaded or was
  // never bound.
  EXPECT_EQ(g_calls.unfixed, 3);

  try {
    TlxLibLoader::RaiseException(errors);
    FAIL() << "no exception";
  } catch (const LibraryLoadException& e) {
    EXPECT_EQ(std::string(e.what()), "\r\nUnable to load library(s). " + errors);
  }
}

TEST_F(LibLoaderTest, RejectedFixupUnloadsEverything) {
  g_calls.fixupAnswer = false;
  std::array<std::uint64_t, 2> handles{};
  std::array<TlxLibItem, 2> table{Item("sqlite3"), Item("sqlite3")};
  std::string errors;
  EXPECT_FALSE(TlxLibLoader::Load(folder_.Path(), handles, table, errors));
  // The error text lists files that would not load; a refused binding adds nothing to it, so the
  // false result is the only sign.
  EXPECT_EQ(errors, "");
  EXPECT_EQ(g_calls.fixed.size(), 1u);  // the second library was never reached
  EXPECT_EQ(handles, (std::array<std::uint64_t, 2>{}));
  EXPECT_EQ(g_calls.unfixed, 2);
}

TEST_F(LibLoaderTest, TooFewHandlesIsRefused) {
  std::array<std::uint64_t, 1> handles{};
  std::array<TlxLibItem, 2> table{Item("sqlite3"), Item("sqlite3")};
  std::string errors;
  EXPECT_THROW(TlxLibLoader::Load(folder_.Path(), handles, table, errors), std::invalid_argument);
}

// A library the system's loader would find on its search path is not taken from there when no
// folder is given: only the program's own folder counts.
TEST(LibLoaderSearchTest, EmptyPathMeansTheProgramFolderOnly) {
#ifdef _WIN32
  const std::string onSearchPath = "kernel32";
#else
  const std::string onSearchPath = "z";  // libz.so of the zlib development files
#endif
  platform::LibraryHandle found =
      platform::LoadLibraryFile(platform::LibraryFileName(onSearchPath));
  // Proves the precondition: the bare name can be loaded through the search path, so the failure
  // below comes from the loader's folder rule and not from an absent library.
  ASSERT_NE(found, 0u) << "the system's loader should find it";
  platform::FreeLibraryHandle(found);
  std::array<std::uint64_t, 1> handles{};
  std::array<TlxLibItem, 1> table{TlxLibItem{onSearchPath}};
  std::string errors;
  EXPECT_FALSE(TlxLibLoader::Load("", handles, table, errors));
  EXPECT_EQ(errors, "\r\n" + platform::ProgramFolder() + platform::LibraryFileName(onSearchPath));
  EXPECT_EQ(handles[0], 0u);
}

}  // namespace
}  // namespace lx
