/*
 * Checks how a TlxProfileManifest is written as JSON by SaveToStream and read back by
 * LoadFromStream. Dates are held as a count of days in a double, and DateTimeOf computes the
 * expected values. Saving writes the wall-clock time unshifted with a "Z", while loading takes it
 * as UTC and converts it to local time, so expectations for loaded dates go through UtcToLocal.
 * Text that does not parse to a JSON object gives a default manifest, but an object with missing
 * or unsuitable members raises an error whose exact text is compared.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>

#include "ErrorOf.h"
#include "archive/ProfileManifest.h"
#include "archive/ProfileManifestDate.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

namespace lx {
namespace {

using namespace std::chrono;

// The date-time value of a wall-clock moment, as the manifest keeps it.
double DateTimeOf(sys_time<milliseconds> wallClock) {
  // Day 0 is 30 December 1899 and the time of day is the fraction: noon on 2024-05-01 is 45413.5.
  // The scale stays linear before the epoch, so 06:00 on the day before it is -0.75.
  const sys_days epoch{year{1899} / December / 30};
  return static_cast<double>((wallClock - epoch).count()) / 86'400'000.0;
}

std::string Saved(const TlxProfileManifest& m) {
  std::string out;
  m.SaveToStream(out);
  return out;
}

using test::ErrorOf;

TEST(ProfileManifest, StartsWithTheDefaults) {
  // The default date is the current local time. The clock is read before the manifest is built, so
  // the two differ by the time in between; 5.0 / 86400 allows five seconds. The floor is needed
  // because the clock may tick finer than the milliseconds DateTimeOf accepts.
  const double before = DateTimeOf(floor<milliseconds>(platform::UtcToLocal(system_clock::now())));
  const TlxProfileManifest m;
  EXPECT_EQ(m.Version, "1.0");
  EXPECT_EQ(m.SourcePlatform, "Windows");
  EXPECT_TRUE(m.Profiles.empty());
  EXPECT_NEAR(m.CreatedDate, before, 5.0 / 86400);
}

TEST(ProfileManifest, WritesTheDocumentTextExactly) {
  TlxProfileManifest m;
  // The constructor puts in the current time, so a fixed date is needed before the whole text can
  // be compared.
  m.CreatedDate = DateTimeOf(sys_days{year{2024} / 5 / 1} + hours{14} + minutes{3} + seconds{27} +
                             milliseconds{123});
  m.Profiles.push_back({"Main", 2, true, 123456});
  // The text has CRLF line ends, two blanks per level and no line break after the last brace.
  // lyVersionPretty is no field of the entry: it is derived from the index, here 2, and index 0
  // gives "Lyrimo 2007-2009" further down.
  EXPECT_EQ(Saved(m),
            "{\r\n"
            "  \"version\": \"1.0\",\r\n"
            "  \"createdDate\": \"2024-05-01T14:03:27.123Z\",\r\n"
            "  \"sourcePlatform\": \"Windows\",\r\n"
            "  \"profiles\": [\r\n"
            "    {\r\n"
            "      \"profileName\": \"Main\",\r\n"
            "      \"lyVersionIndex\": 2,\r\n"
            "      \"lyVersionPretty\": \"Lyrimo 7\",\r\n"
            "      \"hasResources\": true,\r\n"
            "      \"dataSizeBytes\": 123456\r\n"
            "    }\r\n"
            "  ]\r\n"
            "}");
  // Quote, backslash and tab must be escaped, while the slash and the UTF-8 letter go out
  // unchanged.
  m.Profiles.push_back({"Zweit/\"Chor\"\\ä\t", 0, false, -1});
  const std::string two = Saved(m);
  // The searched text runs from the end of the first entry into the second, which pins the comma
  // and the line breaks between them.
  EXPECT_NE(two.find("      \"dataSizeBytes\": 123456\r\n    },\r\n    {\r\n"), std::string::npos);
  EXPECT_NE(two.find("\"profileName\": \"Zweit/\\\"Chor\\\"\\\\ä\\t\""), std::string::npos);
  EXPECT_NE(two.find("\"lyVersionPretty\": \"Lyrimo 2007-2009\""), std::string::npos);
  EXPECT_NE(two.find("\"hasResources\": false"), std::string::npos);
}

TEST(ProfileManifest, WritesAnEmptyProfileList) {
  TlxProfileManifest m;
  // Small numbers show the zero padding: month 1, day 9 and 7 ms must come out as "01", "09" and
  // ".007". An empty list still puts its closing bracket on a line of its own.
  m.CreatedDate = DateTimeOf(sys_days{year{2003} / 1 / 9} + milliseconds{7});
  EXPECT_EQ(Saved(m),
            "{\r\n"
            "  \"version\": \"1.0\",\r\n"
            "  \"createdDate\": \"2003-01-09T00:00:00.007Z\",\r\n"
            "  \"sourcePlatform\": \"Windows\",\r\n"
            "  \"profiles\": [\r\n"
            "  ]\r\n"
            "}");
}

TEST(ProfileManifest, EscapesEveryCharacterThatNeedsIt) {
  TlxProfileManifest m;
  m.Profiles.push_back({std::string("q\" b\\ \b \f \n \r \t / \x01 \x1F é"), 3, true, 0});
  const std::string text = Saved(m);
  // Other control characters as \u escapes with lower-case hex digits.
  EXPECT_NE(text.find(R"("q\" b\\ \b \f \n \r \t / \u0001 \u001f é")"), std::string::npos) << text;
  // Reading the text back shows that the reader undoes each of these escapes, not just that they
  // look right.
  const auto back = TlxProfileManifest::LoadFromStream(text);
  ASSERT_EQ(back->Profiles.size(), 1u);
  EXPECT_EQ(back->Profiles[0].ProfileName, m.Profiles[0].ProfileName);
}

// Names from the manifest become folder names: bytes that are no UTF-8 (a Latin-1 letter, an
// overlong "/") must reach them as U+FFFD, never as some other character.
TEST(ProfileManifest, ReadsBytesThatAreNoUtf8AsReplacementCharacters) {
  // U+FFFD as its three UTF-8 bytes.
  const std::string r = "\xEF\xBF\xBD";
  const std::string entry = R"(, "lyVersionIndex": 2, "hasResources": true, "dataSizeBytes": 1})";
  const std::string first = "{\"profileName\": \"Caf\xE9 \xC3\xA4\"" + entry;
  // C0 AF is an overlong form of "/". Decoded leniently, the name would become "../x" and lead out
  // of its folder. Each of the two bytes is replaced separately, so two U+FFFD are expected.
  const std::string second = "{\"profileName\": \"..\xC0\xAFx\"" + entry;
  // The leading EF BB BF is a byte order mark, which the reader must skip. The version holds a
  // stray byte too, since header strings get the same treatment as names. The valid C3 A4 in the
  // first name must survive.
  const std::string text =
      "\xEF\xBB\xBF{\"version\": \"1.\xE9\", \"profiles\": [" + first + "," + second + "]}";
  const auto m = TlxProfileManifest::LoadFromStream(text);
  EXPECT_EQ(m->Version, "1." + r);
  ASSERT_EQ(m->Profiles.size(), 2u);
  EXPECT_EQ(m->Profiles[0].ProfileName, "Caf" + r + " \xC3\xA4");
  EXPECT_EQ(m->Profiles[1].ProfileName, ".." + r + r + "x");
}

TEST(ProfileManifest, RoundTripKeepsEntriesAndShiftsTheDateByTheLocalOffset) {
  TlxProfileManifest m;
  const auto wall = sys_days{year{2024} / 1 / 15} + hours{9} + minutes{30} + milliseconds{250};
  m.CreatedDate = DateTimeOf(wall);
  m.Profiles.push_back({"Main", 2, true, 123456});
  // 9,000,000,000 does not fit in 32 bits, so the size must stay 64-bit both ways. The next entry
  // shows that an empty name and an unknown version index pass through without being checked.
  m.Profiles.push_back({"Grüße", 3, false, 9'000'000'000});
  m.Profiles.push_back({"", -7, true, 0});
  const auto back = TlxProfileManifest::LoadFromStream(Saved(m));
  ASSERT_EQ(back->Profiles.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back->Profiles[i].ProfileName, m.Profiles[i].ProfileName);
    EXPECT_EQ(back->Profiles[i].LYVersionIndex, m.Profiles[i].LYVersionIndex);
    EXPECT_EQ(back->Profiles[i].HasResources, m.Profiles[i].HasResources);
    EXPECT_EQ(back->Profiles[i].DataSizeBytes, m.Profiles[i].DataSizeBytes);
  }
  // Written as wall-clock time with a "Z", read back as UTC: the local offset comes in.
  const double expected = DateTimeOf(floor<milliseconds>(platform::UtcToLocal(wall)));
  EXPECT_NEAR(back->CreatedDate, expected, 0.5 / 86'400'000);
}

TEST(ProfileManifest, DocumentsThatAreNoObjectGiveNoProfiles) {
  // The last text fails because of what follows the complete object. A bare "{}" parses, and
  // therefore raises an error for its missing profiles instead of giving the defaults.
  for (const char* text :
       {"", "not json", "[1,2]", "42", "\"text\"", "{\"profiles\": [", "null", "{} trailing"}) {
    SCOPED_TRACE(text);
    const auto m = TlxProfileManifest::LoadFromStream(text);
    EXPECT_TRUE(m->Profiles.empty());
    EXPECT_EQ(m->Version, "1.0");
    EXPECT_EQ(m->SourcePlatform, "Windows");
  }
}

TEST(ProfileManifest, ReadsTheMembersWithTheirConversions) {
  // Values are converted where their kind allows it. Strings such as "3", "-12" and "TRUE" become
  // numbers and booleans, the numbers 12 and 7 become text, and null becomes an empty name. Of two
  // members with the same name the first counts, so "A" stays. Index 99 is kept as it is, and
  // lyVersionPretty is not checked against the index.
  const auto m = TlxProfileManifest::LoadFromStream(
      "\xEF\xBB\xBF{\"version\": \"2.5\", \"sourcePlatform\": 7,"
      " \"profiles\": [\n"
      "  {\"profileName\": \"A\", \"profileName\": \"ignored\", \"lyVersionIndex\": \"3\","
      "   \"hasResources\": \"TRUE\", \"dataSizeBytes\": \"-12\", \"extra\": [1]},\n"
      "  {\"profileName\": 12, \"lyVersionIndex\": 99, \"hasResources\": 0,"
      "   \"dataSizeBytes\": 9000000000},\n"
      "  {\"profileName\": null, \"lyVersionIndex\": -1, \"hasResources\": false,"
      "   \"dataSizeBytes\": 0, \"lyVersionPretty\": \"anything\"},\n"
      "  {\"profileName\": true, \"lyVersionIndex\": 0, \"hasResources\": \"1\","
      "   \"dataSizeBytes\": 5, \"ProfileName\": \"case matters\"}\n"
      "]}");
  EXPECT_EQ(m->Version, "2.5");
  EXPECT_EQ(m->SourcePlatform, "7");
  ASSERT_EQ(m->Profiles.size(), 4u);
  EXPECT_EQ(m->Profiles[0].ProfileName, "A");
  EXPECT_EQ(m->Profiles[0].LYVersionIndex, 3);
  EXPECT_TRUE(m->Profiles[0].HasResources);
  EXPECT_EQ(m->Profiles[0].DataSizeBytes, -12);
  EXPECT_EQ(m->Profiles[1].ProfileName, "12");
  EXPECT_EQ(m->Profiles[1].LYVersionIndex, 99);
  EXPECT_FALSE(m->Profiles[1].HasResources);
  EXPECT_EQ(m->Profiles[1].DataSizeBytes, 9'000'000'000);
  EXPECT_EQ(m->Profiles[2].ProfileName, "");
  EXPECT_EQ(m->Profiles[3].ProfileName, "true");
  EXPECT_TRUE(m->Profiles[3].HasResources);
}

TEST(ProfileManifest, MissingHeaderMembersKeepTheDefaults) {
  const double before = DateTimeOf(floor<milliseconds>(platform::UtcToLocal(system_clock::now())));
  // Of the header members only the profile list is required. A missing createdDate leaves the
  // current local time in place.
  const auto m = TlxProfileManifest::LoadFromStream("{\"profiles\": []}");
  EXPECT_EQ(m->Version, "1.0");
  EXPECT_EQ(m->SourcePlatform, "Windows");
  EXPECT_NEAR(m->CreatedDate, before, 5.0 / 86400);
  EXPECT_TRUE(m->Profiles.empty());
}

TEST(ProfileManifest, UnreadableDocumentsRaiseTheReadersErrors) {
  // A complete entry except for its name, for the cases in which the name is missing or of the
  // wrong kind.
  const std::string entry = R"("lyVersionIndex": 2, "hasResources": true, "dataSizeBytes": 1)";
  // Each case breaks one thing, so the expected message tells which check refused it. Member names
  // are case-sensitive, 3000000000 is above the 32-bit limit of 2147483647, and 2.5 is refused,
  // not rounded. Null is accepted as a name but not as a boolean. An object given as a name is
  // quoted in the message as compact JSON. Date errors name the part that failed, date, time or
  // offset, but quote the whole value.
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"{}", "Value 'profiles' not found"},
      {R"({"Profiles": []})", "Value 'profiles' not found"},
      {R"({"profiles": {}})", "Invalid class typecast"},
      {R"({"profiles": "x"})", "Invalid class typecast"},
      {R"({"profiles": [{)" + entry + "}]}", "Value 'profileName' not found"},
      {R"({"profiles": [{"profileName": "A", "lyVersionIndex": 2, "dataSizeBytes": 1}]})",
       "Value 'hasResources' not found"},
      {R"({"profiles": [{"profileName": "A", "lyVersionIndex": 2, "hasResources": true}]})",
       "Value 'dataSizeBytes' not found"},
      {R"({"profiles": [7]})", "Value 'profileName' not found"},
      {R"({"profiles": [{"profileName": "A", "lyVersionIndex": "two", "hasResources": true,)"
       R"( "dataSizeBytes": 1}]})",
       "string (two) is not a valid 32-bit integer value or conversion is not supported"},
      {R"({"profiles": [{"profileName": "A", "lyVersionIndex": 3000000000, "hasResources": true,)"
       R"( "dataSizeBytes": 1}]})",
       "number (3000000000) is not a valid 32-bit integer value or conversion is not supported"},
      {R"({"profiles": [{"profileName": "A", "lyVersionIndex": 2.5, "hasResources": true,)"
       R"( "dataSizeBytes": 1}]})",
       "number (2.5) is not a valid 32-bit integer value or conversion is not supported"},
      {R"({"profiles": [{"profileName": {"a": [1, "b"]}, )" + entry + "}]}",
       R"(object ({"a":[1,"b"]}) is not a valid string value or conversion is not supported)"},
      {R"({"profiles": [{"profileName": "A", "lyVersionIndex": 2, "hasResources": "maybe",)"
       R"( "dataSizeBytes": 1}]})",
       "string (maybe) is not a valid boolean value or conversion is not supported"},
      {R"({"profiles": [{"profileName": "A", "lyVersionIndex": 2, "hasResources": null,)"
       R"( "dataSizeBytes": 1}]})",
       "null (null) is not a valid boolean value or conversion is not supported"},
      {R"({"profiles": [{"profileName": "A", "lyVersionIndex": 2, "hasResources": true,)"
       R"( "dataSizeBytes": false}]})",
       "boolean (false) is not a valid 64-bit integer value or conversion is not supported"},
      {R"({"createdDate": "2024-13-01T10:00:00Z", "profiles": []})",
       "Invalid date string: 2024-13-01T10:00:00Z"},
      {R"({"createdDate": "yesterday", "profiles": []})", "Invalid date string: yesterday"},
      {R"({"createdDate": "2024-05-01T25:00:00Z", "profiles": []})",
       "Invalid time string: 2024-05-01T25:00:00Z"},
      {R"({"createdDate": "2024-05-01T10:00:00+5", "profiles": []})",
       "Invalid time Offset string: 2024-05-01T10:00:00+5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ErrorOf([&] { TlxProfileManifest::LoadFromStream(c.text); }), c.error);
  }
}

TEST(ProfileManifest, ReadsTheIsoForms) {
  // Loaded dates are in local time, so each expected UTC moment goes through the same conversion.
  // That keeps the test independent of the zone of the machine.
  const auto local = [](sys_time<milliseconds> utc) {
    return DateTimeOf(floor<milliseconds>(platform::UtcToLocal(utc)));
  };
  const auto base = sys_days{year{2024} / 5 / 1};
  // A time without a suffix counts as UTC, just like one with "Z". An offset is subtracted to get
  // UTC: 14:03 at +02:00 is 12:03, and 14:03 at -0130 is 15:33. A date alone means midnight.
  const struct {
    const char* text;
    sys_time<milliseconds> utc;
  } cases[] = {
      {"2024-05-01T14:03:27.123Z", base + hours{14} + minutes{3} + seconds{27} + milliseconds{123}},
      {"2024-05-01T14:03:27Z", base + hours{14} + minutes{3} + seconds{27}},
      {"2024-05-01T14:03:27", base + hours{14} + minutes{3} + seconds{27}},
      {"2024-05-01T14:03", base + hours{14} + minutes{3}},
      {"20240501T140327Z", base + hours{14} + minutes{3} + seconds{27}},
      {"2024-05-01T14:03:27+02:00", base + hours{12} + minutes{3} + seconds{27}},
      {"2024-05-01T14:03:27-0130", base + hours{15} + minutes{33} + seconds{27}},
      {"2024-05-01", base},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string doc = std::string(R"({"createdDate": ")") + c.text + R"(", "profiles": []})";
    EXPECT_NEAR(TlxProfileManifest::LoadFromStream(doc)->CreatedDate, local(c.utc),
                0.5 / 86'400'000);
  }
}

// The clock of the system holds only the years 1678 to 2261; a date read from an archive may lie
// anywhere a four-digit year reaches, and must read as that date (give or take the local offset)
// or as a date error, never as a date centuries off.
TEST(ProfileManifest, ReadsDatesFarFromTodayOrRefusesThem) {
  // A 64-bit count of nanoseconds from 1970 reaches from 1677-09-21 00:12 to 2262-04-11 23:47, so
  // the midnights of 1677-09-21 and 2262-04-12 lie just outside it. A JSON number is read by its
  // digits, as 99991231 shows. The two offset cases land in the year 0 and in the year 10000.
  const struct {
    std::string createdDate;  // as JSON
    sys_days utcDay;          // the day read, or {} for the error below
    std::string error;
  } cases[] = {
      {R"("0001-01-01T00:00:00Z")", sys_days{year{1} / 1 / 1}, ""},
      {R"("1677-09-21T00:00:00Z")", sys_days{year{1677} / 9 / 21}, ""},
      {R"("2262-04-12T00:00:00Z")", sys_days{year{2262} / 4 / 12}, ""},
      {R"("9999-12-31T00:00:00Z")", sys_days{year{9999} / 12 / 31}, ""},
      {R"(99991231)", sys_days{year{9999} / 12 / 31}, ""},
      {R"(1)", {}, "Invalid date string: 1"},
      {R"(1e300)", {}, "Invalid date string: 1e300"},
      {R"(-9223372036854775808)", {}, "Invalid date string: -9223372036854775808"},
      // An offset that carries the moment past the years the manifest can write.
      {R"("0001-01-01T00:00:00+23:59")", {}, "Invalid date string: 0001-01-01T00:00:00+23:59"},
      {R"("9999-12-31T23:59:59-23:59")", {}, "Invalid date string: 9999-12-31T23:59:59-23:59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.createdDate);
    const std::string doc = R"({"createdDate": )" + c.createdDate + R"(, "profiles": []})";
    // The error text decides which kind of case this is. The day cannot, because a default
    // sys_days is 1970-01-01, itself a valid date.
    if (!c.error.empty()) {
      EXPECT_EQ(ErrorOf([&] { TlxProfileManifest::LoadFromStream(doc); }), c.error);
      continue;
    }
    const auto m = TlxProfileManifest::LoadFromStream(doc);
    // No zone is farther than 15 hours from UTC, nor was one in any year.
    EXPECT_NEAR(m->CreatedDate, DateTimeOf(c.utcDay), 15.0 / 24);
  }
}

// A \u escape of one half of a surrogate pair is no character. Such a name must read as valid
// UTF-8 with U+FFFD in its place, and stay the same through the next export and import.
TEST(ProfileManifest, ReadsLoneSurrogateEscapesAsReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  // The raw strings hand the escapes to the JSON reader undecoded. In D800 D800 DC00 the first
  // half stands alone while the other two form U+10000. A low half before a high one makes no
  // pair, so both are replaced. In the last case the backslash itself is escaped, so what follows
  // is ordinary text and must stay untouched.
  const struct {
    const char* json;
    std::string name;
  } cases[] = {
      {R"(\uDC00)", r},
      {R"(a\uD800b)", "a" + r + "b"},
      {R"(\ud83d)", r},
      {R"(\uD800\uD800\uDC00)", r + "\xF0\x90\x80\x80"},
      {R"(\uDE00\uD83D)", r + r},
      {R"(\uD83D\uDE00 kept)", "\xF0\x9F\x98\x80 kept"},
      {R"(\\uDC00 is text)", R"(\uDC00 is text)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string doc =
        std::string(R"({"profiles": [{"profileName": ")") + c.json +
        R"(", "lyVersionIndex": 2, "hasResources": true, "dataSizeBytes": 1}]})";
    const auto first = TlxProfileManifest::LoadFromStream(doc);
    ASSERT_EQ(first->Profiles.size(), 1u);
    EXPECT_EQ(first->Profiles[0].ProfileName, c.name);
    EXPECT_TRUE(platform::IsValidUtf8(first->Profiles[0].ProfileName));
    // Once replaced, U+FFFD is an ordinary character, so a second save and load must not change
    // the name again.
    const auto second = TlxProfileManifest::LoadFromStream(Saved(*first));
    ASSERT_EQ(second->Profiles.size(), 1u);
    EXPECT_EQ(second->Profiles[0].ProfileName, c.name);
  }
}

}  // namespace
}  // namespace lx
