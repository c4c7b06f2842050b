#include "archive/ProfileManifest.h"

#include "archive/ProfileManifestDate.h"
#include "profiles/VersionTable.h"

namespace lx {

namespace {

constexpr const char* kEol = "\r\n";

void AppendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          // JSON has no raw form for the other control characters; written bare they would make
          // the whole manifest unreadable. Windows names never hold them.
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

std::string Quoted(std::string_view text) {
  std::string out;
  AppendQuoted(out, text);
  return out;
}

// One member on its own line: indented, key, value as JSON text, and the comma and line break
// that follow it (the last member of an object takes no comma).
void AppendMember(std::string& out, int level, std::string_view key, std::string_view value,
                  bool last = false) {
  out.append(static_cast<std::size_t>(level) * 2, ' ');
  AppendQuoted(out, key);
  out += ": ";
  out += value;
  if (!last) out += ',';
  out += kEol;
}

}  // namespace

TlxProfileManifest::TlxProfileManifest()
    : Version("1.0"), CreatedDate(LocalDateTimeNow()), SourcePlatform("Windows") {}

void TlxProfileManifest::SaveToStream(std::string& stream) const {
  std::string& o = stream;
  o += '{';
  o += kEol;
  AppendMember(o, 1, "version", Quoted(Version));
  AppendMember(o, 1, "createdDate", Quoted(FormatManifestDate(CreatedDate)));
  AppendMember(o, 1, "sourcePlatform", Quoted(SourcePlatform));
  // The array opens on the member's line; its elements follow, each after a line break.
  o.append(2, ' ');
  AppendQuoted(o, "profiles");
  o += ": [";
  for (std::size_t i = 0; i < Profiles.size(); ++i) {
    const TlxProfileManifestEntry& e = Profiles[i];
    o += i == 0 ? "" : ",";
    o += kEol;
    o += "    {";
    o += kEol;
    AppendMember(o, 3, "profileName", Quoted(e.ProfileName));
    AppendMember(o, 3, "lyVersionIndex", std::to_string(e.LYVersionIndex));
    AppendMember(o, 3, "lyVersionPretty", Quoted(VersionPrettyName(e.LYVersionIndex)));
    AppendMember(o, 3, "hasResources", e.HasResources ? "true" : "false");
    AppendMember(o, 3, "dataSizeBytes", std::to_string(e.DataSizeBytes), /*last=*/true);
    o += "    }";
  }
  o += kEol;
  o += "  ]";
  o += kEol;
  o += '}';
}

}  // namespace lx
