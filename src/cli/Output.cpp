/*
 * Both public functions pass through Write, which builds a converted copy, writes it whole and
 * flushes it, so a failure surfaces in the call that caused it.
 */
#include "Output.h"

#include <cstdio>

#include "platform/Error.h"

namespace lx::cli {

namespace {

void Write(std::FILE* stream, const std::string& text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a '\r' directly before '\n' is dropped; a lone one is kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    plain += text[i];
  }
  if (std::fwrite(plain.data(), 1, plain.size(), stream) != plain.size() ||
      std::fflush(stream) != 0) {
    throw Error("Cannot write the output.");
  }
}

}  // namespace

void WriteOut(const std::string& text) {
  Write(stdout, text);
}

void WriteErr(const std::string& text) {
  Write(stderr, text);
}

}  // namespace lx::cli
