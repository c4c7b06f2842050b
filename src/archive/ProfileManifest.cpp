#include "archive/ProfileManifest.h"

#include "archive/ManifestDate.h"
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

void AppendMember(std::string& out, int level, std::string_view key) {
  out.append(static_cast<std::size_t>(level) * 2, ' ');
  AppendQuoted(out, key);
  out += ": ";
}

}  // namespace

TlxProfileManifest::TlxProfileManifest()
    : Version("1.0"), CreatedDate(LocalDateTimeNow()), SourcePlatform("Windows") {}

void TlxProfileManifest::SaveToStream(std::string& stream) const {
  std::string& o = stream;
  o += '{';
  o += kEol;
  AppendMember(o, 1, "version");
  AppendQuoted(o, Version);
  o += ',';
  o += kEol;
  AppendMember(o, 1, "createdDate");
  AppendQuoted(o, FormatManifestDate(CreatedDate));
  o += ',';
  o += kEol;
  AppendMember(o, 1, "sourcePlatform");
  AppendQuoted(o, SourcePlatform);
  o += ',';
  o += kEol;
  AppendMember(o, 1, "profiles");
  o += '[';
  for (std::size_t i = 0; i < Profiles.size(); ++i) {
    const TlxProfileManifestEntry& e = Profiles[i];
    o += i == 0 ? "" : ",";
    o += kEol;
    o += "    {";
    o += kEol;
    AppendMember(o, 3, "profileName");
    AppendQuoted(o, e.ProfileName);
    o += ',';
    o += kEol;
    AppendMember(o, 3, "lyVersionIndex");
    o += std::to_string(e.LYVersionIndex);
    o += ',';
    o += kEol;
    AppendMember(o, 3, "lyVersionPretty");
    AppendQuoted(o, VersionPrettyName(e.LYVersionIndex));
    o += ',';
    o += kEol;
    AppendMember(o, 3, "hasResources");
    o += e.HasResources ? "true" : "false";
    o += ',';
    o += kEol;
    AppendMember(o, 3, "dataSizeBytes");
    o += std::to_string(e.DataSizeBytes);
    o += kEol;
    o += "    }";
  }
  o += kEol;
  o += "  ]";
  o += kEol;
  o += '}';
}

}  // namespace lx
