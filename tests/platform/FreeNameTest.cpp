/*
 * Checks how a free name is found and claimed: a name maker turns a number into a name, a
 * predicate says whether it is taken, and the search returns the first number whose name is not.
 * Creation builds on that search and goes on to a later number when a name turns out to be taken
 * meanwhile. A fake folder in memory plays the file system and records each name tried.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/FreeName.h"

namespace lx::platform {
namespace {

TEST(FreeNameTest, NumberedNamesPutTheNumberBetweenStemAndSuffix) {
  const NameForNumber plain = NumberedNames("Sunday");
  EXPECT_EQ(plain(0), "Sunday");
  EXPECT_EQ(plain(1), "Sunday_1");
  EXPECT_EQ(plain(12), "Sunday_12");
  // Number 0 drops the separator along with the number but keeps the suffix.
  const NameForNumber partial = NumberedNames("a.lyprofile", ".", ".tmp");
  EXPECT_EQ(partial(0), "a.lyprofile.tmp");
  EXPECT_EQ(partial(2), "a.lyprofile.2.tmp");
}

TEST(FreeNameTest, FirstFreeNumberSkipsTakenNamesUpToTheLimit) {
  const std::set<std::string> held = {"a", "a_1", "a_3"};
  const NameTaken taken = [&held](const std::string& name) { return held.count(name) != 0; };
  const NameForNumber names = NumberedNames("a");
  EXPECT_EQ(FirstFreeNumber(names, taken), 2);
  // The search starts at 3, so the free 2 is passed by; a_3 is held, which leaves 4.
  EXPECT_EQ(FirstFreeNumber(names, taken, 3), 4);
  // With no name free the limit itself comes back, so that result does not prove its name is free.
  EXPECT_EQ(FirstFreeNumber(names, [](const std::string&) { return true; }), kMaxFreeNameTries);
  EXPECT_EQ(FirstFreeNumber(
                names, [](const std::string&) { return true; }, 0, 5),
            5);
}

// A stand-in for the file system: names held, and what happens when one is created.
struct FakeFolder {
  std::set<std::string> held;
  // Names someone else takes between the look and the creation.
  std::set<std::string> stolen;
  // Names whose creation fails for a reason other than the name being taken.
  std::set<std::string> broken;
  std::vector<std::string> tried;

  NameTaken Taken() {
    return [this](const std::string& name) { return held.count(name) != 0; };
  }
  std::string Create(const std::string& name) {
    tried.push_back(name);
    // The name enters held before the throw, so asking Taken() afterwards tells this failure from
    // a broken one, which throws the same Error type but leaves the name free.
    if (stolen.count(name) != 0) {
      held.insert(name);
      throw Error("exists: " + name);
    }
    if (broken.count(name) != 0) throw Error("denied: " + name);
    held.insert(name);
    return name;
  }
};

TEST(FreeNameTest, CreateUnderFreeNamePassesOverNamesTakenBeforeAndDuringTheTry) {
  FakeFolder folder;
  folder.held = {"a", "a_1"};
  folder.stolen = {"a_2"};
  const auto created = CreateUnderFreeName(
      NumberedNames("a"), [&folder](const std::string& name) { return folder.Create(name); },
      folder.Taken());
  EXPECT_EQ(created, "a_3");
  EXPECT_EQ(folder.tried, (std::vector<std::string>{"a_2", "a_3"}));
}

TEST(FreeNameTest, CreateUnderFreeNameLetsOtherFailuresStand) {
  FakeFolder folder;
  folder.held = {"a"};
  folder.broken = {"a_1"};
  EXPECT_THROW(
      CreateUnderFreeName(
          NumberedNames("a"), [&folder](const std::string& name) { return folder.Create(name); },
          folder.Taken()),
      Error);
  EXPECT_EQ(folder.tried, std::vector<std::string>{"a_1"});
}

TEST(FreeNameTest, CreateUnderFreeNameGivesUpWithTheLastFailure) {
  int calls = 0;
  std::string lastTried;
  try {
    CreateUnderFreeName(
        NumberedNames("a"),
        [&](const std::string& name) -> std::string {
          ++calls;
          lastTried = name;
          throw Error("exists: " + name);
        },
        [](const std::string&) { return true; });
    FAIL() << "no name was free, yet the creation succeeded";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "exists: a_" + std::to_string(kMaxFreeNameTries));
  }
  // The search ends at the limit; the creator is still called once with that number, and its error
  // reaches the caller instead of starting another round.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastTried, "a_" + std::to_string(kMaxFreeNameTries));
}

}  // namespace
}  // namespace lx::platform
