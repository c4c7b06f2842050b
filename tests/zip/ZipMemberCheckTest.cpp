/*
 * Checks one stored member in three states, intact, altered on disk and met by a failing read, and
 * compares the condition, detail and cause that CheckMember returns. The reader opens the archive
 * before the ReadBackDrive is set up, so the failure meets the check and not the opening.
 */
#include <gtest/gtest.h>

#include <string>

#include "ReadBackDrive.h"
#include "TempFolder.h"
#include "zip/ZipMemberCheck.h"
#include "zip/ZipReader.h"
#include "zip/ZipWriter.h"

namespace lx {
namespace {

// A read the system refuses is told apart from bytes that are wrong: the first says nothing
// about the archive, the second says it is damaged.
TEST(ZipMemberCheck, ReadFailuresAreToldFromDamage) {
  const struct {
    const char* what;
    bool flip;
    const char* readFailure;
    TlxMemberCondition condition;
    const char* detail;
  } cases[] = {
      {"intact", false, "", TlxMemberCondition::Intact, ""},
      {"a byte changed", true, "", TlxMemberCondition::Damaged, "CRC-32 mismatch"},
      {"a read fails", false, "Input/output error", TlxMemberCondition::ReadFailed,
       "Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    const std::string archive = folder / "a.zip";
    {
      TlxZipWriter writer(archive);
      // Stored, not deflated, so a changed data byte shows up as a CRC-32 mismatch and not as a
      // broken deflate stream.
      writer.AddBuffer(std::string(100000, 'm'), "middle.bin", TlxZipWriter::Method::Stored);
      writer.Close();
    }
    if (c.flip) test::FlipByte(archive, 0);
    TlxZipReader reader(archive);
    test::ReadBackDrive drive(folder.Path(), nullptr, c.readFailure);
    const TlxMemberCheck check = CheckMember(reader, 0);
    EXPECT_EQ(check.condition, c.condition);
    // An empty expected detail is found at position 0 of whatever text comes back, so the intact
    // row pins down only the condition.
    EXPECT_NE(check.detail.find(c.detail), std::string::npos) << check.detail;
    if (c.condition == TlxMemberCondition::ReadFailed) {
      EXPECT_EQ(check.cause, c.readFailure);
      EXPECT_NE(check.detail.find(archive), std::string::npos) << check.detail;
    }
  }
}

}  // namespace
}  // namespace lx
