#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archive/ExtractPlan.h"
#include "zip/ZipReader.h"

namespace lx::fuzz {

// Stops the run with `what` on standard error: a broken invariant is a finding like a crash.
[[noreturn]] void Fail(const std::string& what);
inline void Check(bool condition, const std::string& what) {
  if (!condition) Fail(what);
}

// The input as text.
std::string_view AsText(const unsigned char* data, std::size_t size);

// Plans the unpacking of `entries` and checks what every plan must hold: one plan per member,
// places below the unpacking folder only (no empty, "." or ".." part, not absolute, already in
// repaired form), no two files on the same name as Windows compares names, and no file where a
// folder goes.
std::vector<TlxMemberPlan> CheckedPlan(const std::vector<TlxZipEntry>& entries);

}  // namespace lx::fuzz
