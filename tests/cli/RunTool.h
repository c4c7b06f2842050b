#pragma once

#include <string>
#include <vector>

#include "platform/Process.h"

namespace lx::test {

// Runs the built lyprofile with `args` to its end.
platform::ProcessResult RunTool(const std::vector<std::string>& args);

// The options that point lyprofile at the sample host of this build.
std::vector<std::string> SampleHostOptions();

// `text` split into lines (without their line ends).
std::vector<std::string> Lines(const std::string& text);

}  // namespace lx::test
