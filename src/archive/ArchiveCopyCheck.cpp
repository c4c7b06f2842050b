/*
 * Reads a written archive copy back and compares it with the writer's own record of its members.
 * Opening the copy comes first, then the directory is matched entry by entry, and then each
 * member's data is checked in turn with progress reports. Damage and read failures leave as
 * exceptions that name the destination; cancelling is no error and gives false. True therefore
 * means that the directory matched and every member was found intact.
 */
#include "archive/ArchiveCopyCheck.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileError.h"
#include "platform/PathParts.h"
#include "zip/ZipCancelled.h"
#include "zip/ZipFileSource.h"
#include "zip/ZipMemberCheck.h"
#include "zip/ZipReader.h"

namespace lx {

namespace {

// Reports at least this often within one large member.
constexpr std::uint64_t kReportStep = 8u << 20;

std::string Hex32(std::uint32_t value) {
  // Eight hex digits and the closing null; 0x1A2B comes out as 00001A2B.
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

std::string Describe(const std::string& name, std::uint16_t method, std::uint32_t crc,
                     std::uint64_t raw, std::uint64_t packed) {
  return "\"" + name + "\" (method " + std::to_string(method) + ", " + std::to_string(raw) +
         " bytes, " + std::to_string(packed) + " packed, CRC-32 " + Hex32(crc) + ")";
}

[[noreturn]] void FailDamaged(const std::string& dest, const std::string& detail) {
  throw Error("The archive written to \"" + dest + "\" does not read back as written: " + detail +
              ". The drive may be failing, or may hold less than it claims. The copy was not "
              "kept; any earlier file there is unchanged.");
}

[[noreturn]] void FailRead(const std::string& dest, const std::string& cause) {
  throw Error("The archive written to \"" + dest + "\" could not be read back: " + cause +
              ". The drive may be failing. The copy was not kept; any earlier file there is "
              "unchanged.");
}

// The directory must list what was written, in the order written, and nothing else.
void CompareDirectory(const TlxZipReader& reader, const std::vector<TlxZipWrittenMember>& written,
                      const std::string& dest) {
  // Compared first, so that one index below is valid for both lists.
  if (reader.Count() != written.size()) {
    FailDamaged(dest, "its directory lists " + std::to_string(reader.Count()) + " members where " +
                          std::to_string(written.size()) + " were written");
  }
  for (std::size_t i = 0; i < written.size(); ++i) {
    const TlxZipEntry& found = reader.Entry(i);
    const TlxZipWrittenMember& want = written[i];
    const auto method = static_cast<std::uint16_t>(want.method);
    if (found.name != want.name || found.method != method || found.crc != want.crc ||
        found.uncompressedSize != want.rawSize || found.compressedSize != want.packedSize) {
      FailDamaged(dest, "member " + std::to_string(i + 1) + " is listed as " +
                            Describe(found.name, found.method, found.crc, found.uncompressedSize,
                                     found.compressedSize) +
                            " where " +
                            Describe(want.name, method, want.crc, want.rawSize, want.packedSize) +
                            " was written");
    }
  }
}

}  // namespace

bool VerifyArchiveCopy(const std::string& copyPath, const std::string& dest,
                       const std::vector<TlxZipWrittenMember>& written,
                       const TlxArchiveProgress& OnProgress, const std::atomic<bool>& Cancel,
                       std::int32_t BasePercent, std::int32_t RangePercent) {
  if (Cancel.load()) return false;
  std::unique_ptr<TlxZipReader> reader;
  try {
    reader = std::make_unique<TlxZipReader>(
        std::make_unique<TlxZipFileSource>(copyPath, platform::File::Mode::ReadUncached));
  } catch (const platform::FileError& e) {
    FailRead(dest, e.Cause());
  } catch (const Error& e) {
    FailDamaged(dest, e.what());
  }
  // From here on written[i] and the reader's entry i describe the same member, which the names and
  // byte counts used below rely on.
  CompareDirectory(*reader, written, dest);

  double total = 0;
  for (const TlxZipWrittenMember& member : written) total += static_cast<double>(member.rawSize);
  const std::int32_t top = BasePercent + RangePercent;
  double before = 0;  // bytes of the members checked so far
  std::string status;
  auto report = [&](double done) {
    if (!OnProgress) return;
    // With a base of 90, a range of 10 and 3 of 8 bytes done, the share is 0.375 and the percent
    // 93. An archive with no bytes to unpack stays at the base instead of dividing by zero.
    const double share = total > 0 ? done / total : 0.0;
    const auto percent = BasePercent + static_cast<std::int32_t>(std::trunc(share * RangePercent));
    OnProgress(status, percent > top ? top : percent);
  };
  try {
    for (std::size_t i = 0; i < reader->Count(); ++i) {
      if (Cancel.load()) return false;
      status = "Verifying: " + platform::LastMemberPart(written[i].name);
      report(before);
      std::uint64_t reported = 0;
      const TlxMemberCheck check = CheckMember(*reader, i, &Cancel, [&](std::uint64_t done) {
        // The count runs within this member. Calls at 3, 9, 16 and 18 MiB report at 9 and 18, the
        // ones at least 8 MiB past the last report.
        if (done - reported < kReportStep) return;
        reported = done;
        report(before + static_cast<double>(done));
      });
      // FailDamaged and FailRead never return, so the last two cases need no break.
      switch (check.condition) {
        case TlxMemberCondition::Intact:
          break;
        case TlxMemberCondition::Damaged:
          FailDamaged(dest, check.detail);
        case TlxMemberCondition::ReadFailed:
          FailRead(dest, check.cause);
      }
      // Adds the recorded size, the same figure that total sums, so the two are equal after the
      // last member.
      before += static_cast<double>(written[i].rawSize);
    }
  } catch (const TlxZipCancelled&) {
    // A cancel noticed inside a member ends the same way as one noticed between members.
    return false;
  }
  reader->Close();
  return true;
}

}  // namespace lx
