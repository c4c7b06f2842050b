/*
 * Runs the built tool with list command lines and checks its exit status, its streams and the two
 * output forms, tab-separated lines and JSON. With joins a verb to the options for the sample
 * host, RunTool runs the result, and Lines and Fields cut the text output into cells to compare.
 * The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "RunTool.h"
#include "TempFolder.h"
#include "platform/Paths.h"

namespace lx {
namespace {

using test::Lines;
using test::RunTool;

std::vector<std::string> With(std::vector<std::string> args) {
  std::vector<std::string> all = test::SampleHostOptions();
  all.insert(all.begin(), args.begin(), args.end());
  return all;
}

// Empty fields are kept: a, two tabs and b give three fields, and an empty line gives one empty
// field. On the last field tab is npos; the count tab - start is then at least what is left, and
// substr stops at the end of the line.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

TEST(ListCommandTest, ListsTheSampleHostInOrder) {
  auto result = RunTool(With({"list"}));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  std::vector<std::string> names;
  for (const std::string& line : Lines(result.out)) {
    auto fields = Fields(line);
    ASSERT_EQ(fields.size(), 3u) << line;
    names.push_back(fields[0] + " / " + fields[1]);
  }
  // Versions come oldest first, and numbers within names sort by value: Profile 2 stands before
  // Profile 10, which plain text order would reverse.
  EXPECT_EQ(names,
            (std::vector<std::string>{"Lyrimo 2007-2009 / Classic", "Lyrimo 7 / Main.Backup",
                                      "Lyrimo 7 / Profile 2", "Lyrimo 7 / Profile 10",
                                      "Lyrimo 8 / Gottesdienst Ä", "Lyrimo 8 / Youth Service"}));
}

TEST(ListCommandTest, SizesAsText) {
  auto result = RunTool(With({"list", "--sizes"}));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const std::string& line : Lines(result.out)) {
    auto fields = Fields(line);
    ASSERT_EQ(fields.size(), 5u) << line;
    EXPECT_NE(fields[3].find(" KB"), std::string::npos) << line;
  }
}

TEST(ListCommandTest, JsonParsesAndCarriesBytes) {
  // The host options may also come before the verb.
  std::vector<std::string> args = test::SampleHostOptions();
  args.insert(args.end(), {"list", "--json", "--sizes"});
  auto result = RunTool(args);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  rapidjson::Document doc;
  doc.Parse(result.out.c_str());
  ASSERT_FALSE(doc.HasParseError()) << result.out;
  ASSERT_TRUE(doc.IsArray());
  ASSERT_EQ(doc.Size(), 6u);
  const auto& p2 = doc[2];
  EXPECT_EQ(p2["versionIndex"].GetInt(), 2);
  EXPECT_STREQ(p2["version"].GetString(), "Lyrimo 7");
  EXPECT_STREQ(p2["name"].GetString(), "Profile 2");
  // "Profile 2.lyp" has 13 characters, so this compares the end of the path and leaves out the
  // folder, which depends on where the sample host lies.
  std::string descriptor = p2["descriptor"].GetString();
  EXPECT_EQ(descriptor.substr(descriptor.size() - 13), "Profile 2.lyp");
  EXPECT_NE(std::string(p2["dataFolder"].GetString()).find("Profile 2"), std::string::npos);
  EXPECT_GT(p2["totalBytes"].GetInt64(), p2["mediaBytes"].GetInt64());
  EXPECT_GT(p2["mediaBytes"].GetInt64(), 0);
  EXPECT_STREQ(doc[4]["name"].GetString(), "Gottesdienst Ä");

  auto plain = RunTool(With({"list", "--json"}));
  rapidjson::Document without;
  without.Parse(plain.out.c_str());
  ASSERT_TRUE(without.IsArray());
  EXPECT_FALSE(without[0].HasMember("totalBytes"));
}

TEST(ListCommandTest, ScanOfAFolderTree) {
  std::string programData = test::SampleHostDir() + platform::kPathDelim + "ProgramData";
  auto all = RunTool({"list", "--scan", programData});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  EXPECT_EQ(Lines(all.out).size(), 6u);
  // The descriptors lie three folders below ProgramData (Corvanta, the version, Profiles), so a
  // depth of 2 ends above them. Finding nothing is no error.
  auto shallow = RunTool({"list", "--scan", programData, "--depth", "2"});
  ASSERT_EQ(shallow.exitCode, 0) << shallow.err;
  EXPECT_EQ(shallow.out, "");
}

TEST(ListCommandTest, EmptyHostListsNothing) {
  test::TempFolder temp;
  auto result = RunTool({"list", "--programdata", temp.Path(), "--public-documents", temp.Path()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
}

TEST(ListCommandTest, UsageErrorsExitWithTwo) {
  // In turn: no verb, an unknown option, an unknown verb, --depth without the --scan it belongs
  // to, and a depth that is no number.
  const std::vector<std::string> bad[] = {
      {},
      {"list", "--no-such-option"},
      {"no-such-verb"},
      {"list", "--depth", "1"},
      {"list", "--scan", "x", "--depth", "deep"},
  };
  for (const auto& args : bad) {
    auto result = RunTool(args);
    EXPECT_EQ(result.exitCode, 2) << (args.empty() ? "" : args.back());
    EXPECT_EQ(result.err.rfind("lyprofile: ", 0), 0u) << result.err;
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

TEST(ListCommandTest, HelpIsNoError) {
  auto result = RunTool({"--help"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("list"), std::string::npos);
}

}  // namespace
}  // namespace lx
