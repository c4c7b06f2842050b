// Reading an archive's manifest: its member (ReadManifestMember), its document
// (TlxProfileManifest::LoadFromStream) and both in one for the archiver
// (TlxProfileArchiver::ReadArchiveManifest).
#include "archive/ProfileManifestRead.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "archive/ProfileArchiver.h"
#include "archive/ProfileManifest.h"
#include "archive/ProfileManifestDate.h"
#include "platform/Error.h"
#include "platform/Utf8.h"
#include "zip/ZipReader.h"

namespace lx {

namespace {

using Value = rapidjson::Value;

// A real manifest takes a few kilobytes; a member claiming more is no manifest of ours, and
// reading it whole into memory would only serve whoever made it.
constexpr std::uint64_t kMaxManifestBytes = 16u * 1024 * 1024;

// The bytes as UTF-8 text: a byte-order mark is dropped and each byte that is no UTF-8 becomes
// U+FFFD, so that the parser and every name taken from the manifest see well-formed text.
std::string ManifestText(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return platform::WithInvalidUtf8Replaced(bytes);
}

// The value of the four hex digits at `at`, or nullopt when they are not four hex digits.
std::optional<char32_t> Hex4At(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  char32_t value = 0;
  for (const char c : text.substr(at, 4)) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return value;
}

bool IsHighSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// A \u escape of one half of a UTF-16 surrogate pair is a character only together with the other
// half. The parser refuses a high half standing alone, which would lose the whole manifest, and
// turns a low half standing alone into bytes that are no UTF-8, which would give the profile a
// name that changes on each export and import. Each half standing alone becomes the escape of
// U+FFFD instead, of the same length. Every backslash of a JSON document starts an escape inside a
// string, so walking escape by escape from the start finds every \u escape; a backslash anywhere
// else leaves the document unparsable whatever follows it.
void ReplaceLoneSurrogateEscapes(std::string& text) {
  constexpr std::string_view kReplacement = "\\uFFFD";
  constexpr std::size_t kEscapeLength = 6;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '\\') {
      ++i;
      continue;
    }
    if (i + 1 >= text.size() || text[i + 1] != 'u') {
      i += 2;  // \\, \" and the other two-character escapes
      continue;
    }
    const auto unit = Hex4At(text, i + 2);
    if (!unit) {
      i += 2;
      continue;
    }
    if (IsHighSurrogate(*unit)) {
      const std::size_t next = i + kEscapeLength;
      const bool escapeFollows =
          next + 1 < text.size() && text[next] == '\\' && text[next + 1] == 'u';
      const auto low = escapeFollows ? Hex4At(text, next + 2) : std::nullopt;
      if (low && IsLowSurrogate(*low)) {
        i = next + kEscapeLength;
        continue;
      }
    }
    if (IsHighSurrogate(*unit) || IsLowSurrogate(*unit)) {
      text.replace(i, kEscapeLength, kReplacement);
    }
    i += kEscapeLength;
  }
}

const char* KindOf(const Value& v) {
  if (v.IsString()) return "string";
  if (v.IsNumber()) return "number";
  if (v.IsBool()) return "boolean";
  if (v.IsNull()) return "null";
  if (v.IsObject()) return "object";
  return "array";
}

// A value as JSON text for messages; deep nesting is cut short rather than followed.
void AppendJsonText(std::string& out, const Value& v, int depth) {
  if (v.IsString()) {
    out.append(v.GetString(), v.GetStringLength());
  } else if (v.IsObject() || v.IsArray()) {
    if (depth > 16) {
      out += "...";
      return;
    }
    const bool object = v.IsObject();
    out += object ? '{' : '[';
    bool first = true;
    if (object) {
      for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
        out += first ? "\"" : ",\"";
        first = false;
        out.append(m->name.GetString(), m->name.GetStringLength());
        out += "\":";
        if (m->value.IsString()) out += '"';
        AppendJsonText(out, m->value, depth + 1);
        if (m->value.IsString()) out += '"';
      }
    } else {
      for (const Value& item : v.GetArray()) {
        if (!first) out += ',';
        first = false;
        if (item.IsString()) out += '"';
        AppendJsonText(out, item, depth + 1);
        if (item.IsString()) out += '"';
      }
    }
    out += object ? '}' : ']';
  } else {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    out.append(buffer.GetString(), buffer.GetSize());
  }
}

std::string JsonText(const Value& v) {
  std::string out;
  AppendJsonText(out, v, 0);
  return out;
}

[[noreturn]] void NotConvertible(const Value& v, const char* expected) {
  throw Error(std::string(KindOf(v)) + " (" + JsonText(v) + ") is not a valid " + expected +
              " value or conversion is not supported");
}

// The first member called `key` (exact case): later duplicates do not count.
const Value* Find(const Value& object, const char* key) {
  if (!object.IsObject()) return nullptr;
  const auto m = object.FindMember(key);
  return m == object.MemberEnd() ? nullptr : &m->value;
}

const Value& Require(const Value& object, const char* key) {
  const Value* v = Find(object, key);
  if (v == nullptr) throw Error(std::string("Value '") + key + "' not found");
  return *v;
}

// Scalars as text; null reads as the empty text.
std::optional<std::string> ScalarText(const Value& v) {
  if (v.IsString()) return std::string(v.GetString(), v.GetStringLength());
  if (v.IsNull()) return std::string();
  if (v.IsBool()) return std::string(v.GetBool() ? "true" : "false");
  if (v.IsNumber()) return JsonText(v);
  return std::nullopt;
}

std::string AsText(const Value& v) {
  auto text = ScalarText(v);
  if (!text) NotConvertible(v, "string");
  return *text;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

template <typename Int>
Int AsInteger(const Value& v, const char* expected) {
  std::optional<std::int64_t> value;
  if (v.IsInt64()) {
    value = v.GetInt64();
  } else if (v.IsString()) {
    value = ParseInteger(std::string_view(v.GetString(), v.GetStringLength()));
  }
  if (!value || *value < std::numeric_limits<Int>::min() ||
      *value > std::numeric_limits<Int>::max()) {
    NotConvertible(v, expected);
  }
  return static_cast<Int>(*value);
}

bool AsBoolean(const Value& v) {
  if (v.IsBool()) return v.GetBool();
  if (v.IsNumber()) return v.GetDouble() != 0;
  if (v.IsString()) {
    const std::string_view text(v.GetString(), v.GetStringLength());
    if (platform::EqualsIgnoringAsciiCase(text, "true")) return true;
    if (platform::EqualsIgnoringAsciiCase(text, "false")) return false;
    if (const auto number = ParseInteger(text)) return *number != 0;
  }
  NotConvertible(v, "boolean");
}

}  // namespace

std::unique_ptr<TlxProfileManifest> TlxProfileManifest::LoadFromStream(std::string_view stream) {
  auto manifest = std::make_unique<TlxProfileManifest>();
  std::string text = ManifestText(stream);
  ReplaceLoneSurrogateEscapes(text);
  rapidjson::Document doc;
  // Iterative parsing: a hostile document nested a million levels deep cannot exhaust the stack.
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsObject()) return manifest;

  if (const Value* v = Find(doc, "version")) manifest->Version = ScalarText(*v).value_or("");
  if (const Value* v = Find(doc, "sourcePlatform")) {
    manifest->SourcePlatform = ScalarText(*v).value_or("");
  }
  if (const Value* v = Find(doc, "createdDate")) {
    manifest->CreatedDate = ParseManifestDate(ScalarText(*v).value_or(""));
  }

  const Value& profiles = Require(doc, "profiles");
  if (!profiles.IsArray()) throw Error("Invalid class typecast");
  manifest->Profiles.reserve(profiles.Size());
  for (const Value& item : profiles.GetArray()) {
    TlxProfileManifestEntry entry;
    entry.ProfileName = AsText(Require(item, "profileName"));
    entry.LYVersionIndex =
        AsInteger<std::int32_t>(Require(item, "lyVersionIndex"), "32-bit integer");
    entry.HasResources = AsBoolean(Require(item, "hasResources"));
    entry.DataSizeBytes = AsInteger<std::int64_t>(Require(item, "dataSizeBytes"), "64-bit integer");
    manifest->Profiles.push_back(std::move(entry));
  }
  return manifest;
}

std::optional<std::string> ReadManifestMember(TlxZipReader& reader) {
  const auto index = reader.IndexOf("manifest.json");
  if (!index) return std::nullopt;
  if (reader.Entry(*index).uncompressedSize > kMaxManifestBytes) {
    throw Error("The archive's manifest is larger than 16 MB; it is not a profile archive.");
  }
  return reader.Read(*index);
}

std::unique_ptr<TlxProfileManifest> TlxProfileArchiver::ReadArchiveManifest(
    const std::string& ArchivePath) {
  std::optional<std::string> bytes;
  {
    TlxZipReader reader(ArchivePath);
    bytes = ReadManifestMember(reader);
  }
  // An empty member is still read: it lists no profiles, which the window reports as such.
  if (!bytes) throw Error(zip::kErrNotFound);
  return TlxProfileManifest::LoadFromStream(*bytes);
}

}  // namespace lx
