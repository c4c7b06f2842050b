#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lx::test {

// Little-endian fields of raw archive bytes.
std::uint16_t Le16(std::string_view bytes, std::size_t at);
std::uint32_t Le32(std::string_view bytes, std::size_t at);
std::uint64_t Le64(std::string_view bytes, std::size_t at);
void PutLe16(std::string& bytes, std::size_t at, std::uint16_t value);
void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value);

// Offset of the end-of-central-directory record (the last one), or npos.
std::size_t FindEndRecord(std::string_view bytes);

// The external archivers the interoperability tests compare against. They are POSIX programs:
// a Windows build has none of them.
bool ToolAvailable(const std::string& program);
// Runs a shell command line, its output discarded; true when it exits with status 0.
bool RunQuietly(const std::string& commandLine);
// Runs a command line and returns what it printed on standard output.
std::string RunAndCapture(const std::string& commandLine);
// `text` quoted for the POSIX shell.
std::string ShellQuote(const std::string& text);

}  // namespace lx::test

namespace lx::test {

// Raw deflate (no wrapper) at zlib's default level with a 15-bit window.
std::string RawDeflate(const std::string& data);
// What one complete raw deflate stream holds, or a note saying it is not one.
std::string RawInflate(const std::string& packed);
std::uint32_t Crc32Of(const std::string& data);

// A raw deflate stream of `zeros` zero bytes (1 + a multiple of 258), built by hand so that a
// member of gigabytes costs megabytes and no compression time; and the CRC-32 of such a run.
std::string DeflatedZeros(std::uint64_t zeros);
std::uint32_t ZerosCrc32(std::uint64_t zeros);

// One member of a hand-built archive, for the reader's tests: every variant other tools write.
struct RawMember {
  std::string name;  // bytes as stored
  std::string data;  // uncompressed
  bool deflate = false;
  std::uint16_t flags = 0x0800;
  bool dataDescriptor = false;  // flag bit 3: zeros in the local header, a descriptor after data
  bool localZip64 = false;      // both sizes in a Zip64 field of the local header
  bool zip64Raw = false;        // central header: these values in its Zip64 field
  bool zip64Packed = false;
  bool zip64Offset = false;
};
// The archive's bytes; `zip64End` adds the Zip64 end records and saturates the classic offset.
std::string BuildRawZip(const std::vector<RawMember>& members, bool zip64End = false);

}  // namespace lx::test
