#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace lx {

// The engine's progress report: a status text and a percentage from 0 to 100. May be empty, and
// is called on the thread that runs the operation. (The sender the reports once carried is
// always null and has no place here.)
using TlxArchiveProgress =
    std::function<void(const std::string& StatusText, std::int32_t PercentComplete)>;

}  // namespace lx
