#include "profiles/LogicalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Shell.h"

namespace lx {
namespace {

int Sign(int value) {
  return (value > 0) - (value < 0);
}

struct OrderCase {
  const char* a;
  const char* b;
  int shell;  // StrCmpLogicalW's sign; 0 where the shell holds the two names equal
};

// The signs were taken from StrCmpLogicalW; on Windows the test asks it again.
const OrderCase kCases[] = {
    {"Profile 2", "Profile 10", -1},
    {"Profile 9", "Profile 10", -1},
    {"Profile 99999999", "Profile 100000000", -1},
    {"x2y10", "x2y9", 1},
    {"1.5", "1.10", -1},
    {"v7.10", "v7.9", 1},
    {"a", "B", -1},
    {"A", "b", -1},
    {"a", "a1", -1},
    {"a0", "a", 1},
    {"Profile10", "Profile 2", -1},  // digits come before any other character
    {"a b", "a1", 1},
    {"a b", "ab", -1},
    {"a_b", "ab", -1},
    {"a-b", "ab", -1},
    {"_a", "a", -1},
    {"~", "a", -1},
    {".", "a", -1},
    {"!", "#", -1},
    {"Main.Backup", "Main", 1},
    {"Main.Backup", "Main 2", 1},
    {"Ä", "A", 1},
    {"Ä", "B", -1},
    {"Äb", "Ac", 1},
    {"Zeta", "Äpfel", 1},
    {"é", "e", 1},
    {"é", "f", -1},
    {"Z", "ä", 1},
    {"Ö", "O", 1},
    {"ß", "s", 1},
    {"ß", "t", -1},
    {"Gottesdienst Ä", "Gottesdienst B", -1},
    {"Ω", "Z", 1},
    {"Я", "Z", 1},
    {"", "a", -1},
    {"abc", "ABC", 0},
    {"a01", "a1", 0},
    {"x02", "x2", 0},
    {"ä", "Ä", 0},
    {"Ω", "ω", 0},
};

// Our own rendering, which every system without a shell uses, on every system.
TEST(LogicalOrderTest, AgreesWithTheShell) {
  for (const OrderCase& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " <> " + c.b);
    int ours = Sign(PortableCompareLogical(c.a, c.b));
    EXPECT_EQ(ours, -Sign(PortableCompareLogical(c.b, c.a)));
    if (c.shell != 0) {
      EXPECT_EQ(ours, c.shell);
    } else {
      // Equal for the shell, yet told apart so that a sort does not depend on input order.
      EXPECT_NE(ours, 0);
    }
    if (auto system = platform::SystemCompareLogical(c.a, c.b)) {
      EXPECT_EQ(Sign(*system), c.shell) << "the system's own order differs";
    }
  }
}

// Where the shell exists its answer is the order, in scripts and with characters our own
// rendering knows nothing of; elsewhere our own rendering is. Either way names the shell holds
// equal are told apart, the same way round from both sides.
TEST(LogicalOrderTest, TheSystemsShellDecidesWhereThereIsOne) {
  const struct {
    const char* a;
    const char* b;
  } pairs[] = {
      {"Profile 2", "Profile 10"},
      {"２", "10"},
      {"١٠", "٩"},
      {"a²", "a1"},
      {"Ⅻ", "Ⅱ"},
      {"æ", "af"},
      {"Æ", "ad"},
      {"Œuvre", "Od"},
      {"ø", "p"},
      {"ð", "e"},
      {"þ", "u"},
      {"Đ", "E"},
      {"ŉ", "o"},
      {"ǆ", "dz"},
      {"ﬁ", "fj"},
      {"α", "Б"},
      {"Ω", "Я"},
      {"ά", "α"},
      {"日本", "中国"},
      {"ア", "あ"},
      {"a\u00A0b", "a b"},
      {"a_b", "a-b"},
      {"🙂", "a"},
      {"abc", "ABC"},
      {"a01", "a1"},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(std::string(p.a) + " <> " + p.b);
    const int ours = Sign(CompareLogical(p.a, p.b));
    EXPECT_NE(ours, 0);
    EXPECT_EQ(ours, -Sign(CompareLogical(p.b, p.a)));
    if (auto system = platform::SystemCompareLogical(p.a, p.b)) {
      if (*system != 0) {
        EXPECT_EQ(ours, Sign(*system));
      }
    } else {
      EXPECT_EQ(ours, Sign(PortableCompareLogical(p.a, p.b)));
    }
  }
}

TEST(LogicalOrderTest, IdenticalTextsAreEqual) {
  EXPECT_EQ(CompareLogical("", ""), 0);
  EXPECT_EQ(CompareLogical("Profile 10", "Profile 10"), 0);
  EXPECT_EQ(CompareLogical("Gottesdienst Ä", "Gottesdienst Ä"), 0);
}

TEST(LogicalOrderTest, SortsNamesAsTheShellDoes) {
  std::vector<std::string> names = {"Profile 10", "profile 1", "Main.Backup", "Profile 2",
                                    "Äpfel",      "Zeta",      "Profile 2a",  "Main"};
  std::vector<std::string> reversed(names.rbegin(), names.rend());
  std::sort(names.begin(), names.end(), LogicalLess());
  std::sort(reversed.begin(), reversed.end(), LogicalLess());
  const std::vector<std::string> expected = {"Äpfel",     "Main",       "Main.Backup", "profile 1",
                                             "Profile 2", "Profile 2a", "Profile 10",  "Zeta"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(reversed, expected);
}

TEST(LogicalOrderTest, BrokenUtf8IsOrderedByItsBytes) {
  std::string broken = "a\xC3";
  EXPECT_NE(CompareLogical(broken, "a"), 0);
  EXPECT_EQ(Sign(CompareLogical(broken, "ab")), -Sign(CompareLogical("ab", broken)));
}

TEST(LogicalOrderTest, BytesThatAreNoUtf8AreReadOneByOne) {
  // An overlong "z" is no "z": its lead byte reads as the Latin-1 letter it is, an A with acute.
  EXPECT_LT(PortableCompareLogical("\xC1\xBA", "b"), 0);
  EXPECT_GT(PortableCompareLogical("\xC1\xBA", "a"), 0);
}

}  // namespace
}  // namespace lx
