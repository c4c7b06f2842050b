/*
 * Gives archive tests their raw material: little-endian field access, shell commands, deflate
 * streams, checksums and whole archives built by hand. BuildRawZip writes the members while
 * collecting their central headers in a second string, then appends that string and the end
 * records, so each offset is known by the time it is written. The wider field helpers are built on
 * the 16-bit ones, which fix the byte order for them.
 */
#include "ZipTestSupport.h"

#include <cstdio>
#include <cstdlib>

namespace lx::test {

std::uint16_t Le16(std::string_view b, std::size_t at) {
  // The casts to unsigned char stop bytes from 0x80 up from being sign-extended into the upper
  // half. `at` throws beyond the end, so a truncated archive fails the test instead of reading
  // stray memory.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b.at(at)) |
                                    static_cast<unsigned char>(b.at(at + 1)) << 8);
}
std::uint32_t Le32(std::string_view b, std::size_t at) {
  return Le16(b, at) | static_cast<std::uint32_t>(Le16(b, at + 2)) << 16;
}
std::uint64_t Le64(std::string_view b, std::size_t at) {
  return Le32(b, at) | static_cast<std::uint64_t>(Le32(b, at + 4)) << 32;
}
void PutLe16(std::string& b, std::size_t at, std::uint16_t v) {
  b.at(at) = static_cast<char>(v & 0xFF);
  b.at(at + 1) = static_cast<char>(v >> 8);
}
void PutLe32(std::string& b, std::size_t at, std::uint32_t v) {
  PutLe16(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
  PutLe16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

std::size_t FindEndRecord(std::string_view bytes) {
  if (bytes.size() < 22) return std::string_view::npos;
  // Starts at the last offset where the 22-byte record still fits and walks back. The test comes
  // before the decrement, so offset 0 is tried too: with exactly 22 bytes it is the one offset
  // tried.
  for (std::size_t at = bytes.size() - 22 + 1; at-- > 0;) {
    if (Le32(bytes, at) == 0x06054b50) return at;
  }
  return std::string_view::npos;
}

std::string ShellQuote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped within single quotes, so the quote is closed, an escaped one added
      // and the quote opened again: a'b becomes 'a'\''b'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

bool ToolAvailable(const std::string& program) {
#ifdef _WIN32
  (void)program;
  return false;
#else
  return RunQuietly("command -v " + ShellQuote(program));
#endif
}

bool RunQuietly(const std::string& commandLine) {
  // The parentheses make the redirection cover the whole line, even when it joins several
  // commands.
  const std::string line = "(" + commandLine + ") >/dev/null 2>&1";
  return std::system(line.c_str()) == 0;
}

std::string RunAndCapture(const std::string& commandLine) {
  std::string out;
#ifndef _WIN32
  FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
  // A pipe that cannot be opened looks the same as a command that printed nothing.
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  ::pclose(pipe);
#else
  (void)commandLine;
#endif
  return out;
}

}  // namespace lx::test

#include <zlib.h>

namespace lx::test {

std::string RawDeflate(const std::string& data) {
  z_stream zs{};
  // Negative window bits leave out the zlib header and trailer, as an archive member needs.
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // Room for the worst case, so that a single Z_FINISH call can complete the stream.
  std::string out(deflateBound(&zs, data.size()) + 16, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string RawInflate(const std::string& packed) {
  z_stream zs{};
  inflateInit2(&zs, -15);
  std::string out;
  char buffer[65536];
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  zs.avail_in = static_cast<uInt>(packed.size());
  int rc = Z_OK;
  // A truncated stream also ends the loop: once inflate can make no progress it returns
  // Z_BUF_ERROR, not Z_OK.
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(buffer);
    zs.avail_out = sizeof buffer;
    rc = inflate(&zs, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - zs.avail_out);
  }
  // Bytes left over after the stream's end count as a failure too.
  const bool whole = rc == Z_STREAM_END && zs.avail_in == 0;
  inflateEnd(&zs);
  return whole ? out : "(not one complete deflate stream)";
}

std::uint32_t Crc32Of(const std::string& data) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// `zeros` must be at least 1, since `zeros - 1` would wrap at 0. Other counts are rounded down to
// 1 + a multiple of 258: 300 yields 259 zeros. Those take 1 + 2 + 8 + 13 + 7 = 31 bits, padded to
// 4 bytes.
std::string DeflatedZeros(std::uint64_t zeros) {
  std::string out;
  std::uint32_t buffer = 0;
  int count = 0;
  auto bits = [&](std::uint32_t value, int n) {  // deflate packs bits from the lowest up
    buffer |= value << count;
    count += n;
    while (count >= 8) {
      out.push_back(static_cast<char>(buffer & 0xFF));
      buffer >>= 8;
      count -= 8;
    }
  };
  auto code = [&](std::uint32_t value, int n) {  // Huffman codes go highest bit first
    std::uint32_t reversed = 0;
    // Mirrors the code, so that `bits`, which sends the lowest bit first, sends its highest first:
    // 0x30 in 8 bits becomes 0x0C.
    for (int i = 0; i < n; ++i) reversed |= ((value >> i) & 1u) << (n - 1 - i);
    bits(reversed, n);
  };
  // One final block with the fixed codes: a literal 0, then "258 bytes from distance 1" (length
  // symbol 285, distance symbol 0) over and over, then the end of the block.
  bits(1, 1);
  bits(1, 2);
  code(0x30, 8);
  for (std::uint64_t i = 0; i < (zeros - 1) / 258; ++i) {
    // Fixed codes for symbols 280 to 287 start at 0xC0, so 285 is 0xC5; it means length 258 with
    // no extra bits.
    code(0xC5, 8);
    code(0, 5);
  }
  code(0, 7);
  // Fills up the last byte; without this its bits would stay in `buffer` and the end code could be
  // lost.
  if (count > 0) bits(0, 8 - count);
  return out;
}

std::uint32_t ZerosCrc32(std::uint64_t zeros) {
  const unsigned char zero = 0;
  uLong piece = crc32(0, &zero, 1);  // the CRC of `length` zeros
  uLong result = 0;
  z_off_t length = 1;
  // Goes through the binary digits of `zeros`, doubling the run each time, so gigabytes take a few
  // dozen steps. For 5 (binary 101) the result takes in runs of 1 and 4.
  for (std::uint64_t n = zeros; n > 0; n >>= 1) {
    if ((n & 1) != 0) result = crc32_combine(result, piece, length);
    // No doubling after the highest digit, as that run would not be used.
    if (n > 1) {
      piece = crc32_combine(piece, piece, length);
      length *= 2;
    }
  }
  return static_cast<std::uint32_t>(result);
}

namespace {
void Add16(std::string& s, std::uint64_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Add32(std::string& s, std::uint64_t v) {
  Add16(s, v & 0xFFFF);
  Add16(s, (v >> 16) & 0xFFFF);
}
void Add64(std::string& s, std::uint64_t v) {
  Add32(s, v & 0xFFFFFFFF);
  Add32(s, v >> 32);
}
}  // namespace

std::string BuildRawZip(const std::vector<RawMember>& members, bool zip64End) {
  std::string out;
  std::string central;
  for (const RawMember& m : members) {
    const std::string packed = m.deflate ? RawDeflate(m.data) : m.data;
    const std::uint32_t crc = Crc32Of(m.data);
    const std::uint64_t offset = out.size();
    const std::uint16_t flags = static_cast<std::uint16_t>(m.flags | (m.dataDescriptor ? 8 : 0));
    const std::uint16_t method = m.deflate ? 8 : 0;
    Add32(out, 0x04034b50);
    Add16(out, m.localZip64 ? 45 : 20);
    Add16(out, flags);
    Add16(out, method);
    Add32(out, 0x5A8F5000);  // 2025-04-15 10:00
    Add32(out, m.dataDescriptor ? 0 : crc);
    if (m.localZip64) {
      // Saturated sizes send the reader to the Zip64 field after the name.
      Add32(out, 0xFFFFFFFF);
      Add32(out, 0xFFFFFFFF);
    } else {
      Add32(out, m.dataDescriptor ? 0 : packed.size());
      Add32(out, m.dataDescriptor ? 0 : m.data.size());
    }
    Add16(out, m.name.size());
    // A 4-byte field header and two 8-byte sizes.
    Add16(out, m.localZip64 ? 20 : 0);
    out += m.name;
    if (m.localZip64) {
      Add16(out, 1);
      Add16(out, 16);
      // The Zip64 field puts the uncompressed size first, the reverse of the classic header's
      // order.
      Add64(out, m.dataDescriptor ? 0 : m.data.size());
      Add64(out, m.dataDescriptor ? 0 : packed.size());
    }
    out += packed;
    if (m.dataDescriptor) {
      Add32(out, 0x08074b50);
      Add32(out, crc);
      // The descriptor's sizes are 8 bytes wide just when the local header has a Zip64 field; a
      // reader must know this to find the next member.
      if (m.localZip64) {
        Add64(out, packed.size());
        Add64(out, m.data.size());
      } else {
        Add32(out, packed.size());
        Add32(out, m.data.size());
      }
    }
    std::string extra;
    // Holds just the values saturated in the central header, in this fixed order, since nothing in
    // the field tells which are present. All three make 24 bytes, and 28 with the field's header.
    if (m.zip64Raw) Add64(extra, m.data.size());
    if (m.zip64Packed) Add64(extra, packed.size());
    if (m.zip64Offset) Add64(extra, offset);
    Add32(central, 0x02014b50);
    Add16(central, 0x0314);
    Add16(central, extra.empty() ? 20 : 45);
    Add16(central, flags);
    Add16(central, method);
    Add32(central, 0x5A8F5000);
    Add32(central, crc);
    Add32(central, m.zip64Packed ? 0xFFFFFFFF : packed.size());
    Add32(central, m.zip64Raw ? 0xFFFFFFFF : m.data.size());
    Add16(central, m.name.size());
    Add16(central, extra.empty() ? 0 : extra.size() + 4);
    Add16(central, 0);
    Add16(central, 0);
    Add16(central, 0);
    Add32(central, 0x81A40000);
    Add32(central, m.zip64Offset ? 0xFFFFFFFF : offset);
    central += m.name;
    if (!extra.empty()) {
      Add16(central, 1);
      Add16(central, extra.size());
      central += extra;
    }
  }
  const std::uint64_t dirOffset = out.size();
  out += central;
  if (zip64End) {
    const std::uint64_t record = out.size();
    Add32(out, 0x06064b50);
    // The record's size without its signature and this field itself: 56 - 12.
    Add64(out, 44);
    Add16(out, 45);
    Add16(out, 45);
    Add32(out, 0);
    Add32(out, 0);
    Add64(out, members.size());
    Add64(out, members.size());
    Add64(out, central.size());
    Add64(out, dirOffset);
    Add32(out, 0x07064b50);
    Add32(out, 0);
    // The locator gives the offset of the Zip64 record, noted before that record was written.
    Add64(out, record);
    Add32(out, 1);
  }
  Add32(out, 0x06054b50);
  Add16(out, 0);
  Add16(out, 0);
  Add16(out, members.size());
  Add16(out, members.size());
  Add32(out, central.size());
  // Only the offset is saturated; the counts and the directory size above keep their real values.
  Add32(out, zip64End ? 0xFFFFFFFF : dirOffset);
  Add16(out, 0);
  return out;
}

}  // namespace lx::test
