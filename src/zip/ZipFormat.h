#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"

// Record layouts, constants and texts of the ZIP container (PKWARE APPNOTE), shared by the
// writer and the reader.
namespace lx::zip {

inline constexpr std::uint32_t kLocalHeaderSig = 0x04034b50;
inline constexpr std::uint32_t kCentralHeaderSig = 0x02014b50;
inline constexpr std::uint32_t kEndSig = 0x06054b50;
inline constexpr std::uint32_t kZip64EndSig = 0x06064b50;
inline constexpr std::uint32_t kZip64LocatorSig = 0x07064b50;

inline constexpr std::size_t kLocalHeaderSize = 30;
inline constexpr std::size_t kCentralHeaderSize = 46;
inline constexpr std::size_t kEndSize = 22;
inline constexpr std::size_t kZip64EndSize = 56;  // 12 bytes of signature and size, 44 of record
inline constexpr std::size_t kZip64LocatorSize = 20;
inline constexpr std::size_t kMaxComment = 0xFFFF;

inline constexpr std::uint16_t kVersionDefault = 20;
inline constexpr std::uint16_t kVersionZip64 = 45;

inline constexpr std::uint16_t kFlagEncrypted = 0x0001;
inline constexpr std::uint16_t kFlagUtf8 = 0x0800;

inline constexpr std::uint16_t kZip64ExtraId = 0x0001;

// A 32-bit field holding this value has its real value in the Zip64 extra field.
inline constexpr std::uint32_t kMax32 = 0xFFFFFFFF;
inline constexpr std::uint16_t kMax16 = 0xFFFF;
// The largest value an ordinary 32-bit field may carry itself.
inline constexpr std::uint64_t kLargest32 = 0xFFFFFFFE;

inline constexpr std::size_t kMaxEntries = 65535;

// Texts of the container layer's failures, as the user sees them.
inline constexpr const char* kErrTooManyFiles = "The number of files has been exceeded";
inline constexpr const char* kErrWrite = "Error writing zip file";
inline constexpr const char* kErrStreamRead = "Stream read error";
inline constexpr const char* kErrRead = "Error reading zip file";
inline constexpr const char* kErrCentralSig = "Invalid Zip Central Header signature";
inline constexpr const char* kErrLocalSig = "Invalid Zip Local Header signature";
inline constexpr const char* kErrNotFound = "The specified file was not found";
inline constexpr const char* kErrMethod = "Unsupported compression method";
inline constexpr const char* kErrEncrypted = "Encrypted zip entries are not supported";
inline constexpr const char* kErrUncountedMembers =
    "Invalid zip file: the central directory holds more members than its end record counts";
// A member whose bytes another member, or the central directory, also claims.
std::string OverlapError(std::string_view first, std::string_view second);
std::string DirectoryOverlapError(std::string_view member);

enum class Method : std::uint16_t {
  Stored = 0,
  Deflate = 8,
};

// Little-endian field access.
inline std::uint16_t Get16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t Get32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint64_t Get64(const unsigned char* p) {
  return static_cast<std::uint64_t>(Get32(p)) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32);
}

// Appends little-endian fields to a byte string.
class RecordBuilder {
 public:
  explicit RecordBuilder(std::string& out) : out_(out) {}
  RecordBuilder& U16(std::uint16_t v) {
    out_.push_back(static_cast<char>(v & 0xFF));
    out_.push_back(static_cast<char>(v >> 8));
    return *this;
  }
  RecordBuilder& U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v & 0xFFFF));
    return U16(static_cast<std::uint16_t>(v >> 16));
  }
  RecordBuilder& U64(std::uint64_t v) {
    U32(static_cast<std::uint32_t>(v & 0xFFFFFFFF));
    return U32(static_cast<std::uint32_t>(v >> 32));
  }
  RecordBuilder& Bytes(std::string_view s) {
    out_.append(s);
    return *this;
  }

 private:
  std::string& out_;
};

// MS-DOS date (high 16 bits) and time (low 16 bits) of a UTC time point, in local time. Times
// outside the years 1980 to 2107, which the format cannot hold, are clamped to its range.
std::uint32_t DosDateTimeFromUtc(platform::FileTime utc);

// The standard ZIP CRC-32 of `size` bytes, continuing from `crc` (0 to start).
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace lx::zip
