#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "transfer/TransferEnvironment.h"

namespace lx::test {

// A computer for the transfer checks: whether the host runs, which files exist, and the free
// space and file system of each folder asked about. Folders not listed report unknown values.
struct FakeComputer {
  bool hostRunning = false;
  std::string temp = "T:\\Temp\\";
  std::string documents = "P:\\Users\\Public\\Documents\\";
  std::set<std::string> files;
  std::map<std::string, std::int64_t> free;
  std::map<std::string, std::string> fileSystem;
  // Folders that take no files, with the system's message.
  std::map<std::string, std::string> unwritable;
  mutable int hostAsked = 0;

  TlxTransferEnvironment Environment() const {
    TlxTransferEnvironment env;
    env.HostRunning = [this] {
      ++hostAsked;
      return hostRunning;
    };
    env.TempFolder = [this] { return temp; };
    env.DocumentsFolder = [this] { return documents; };
    env.FileExists = [this](const std::string& path) { return files.count(path) > 0; };
    env.Volumes.FreeSpaceBytes = [this](const std::string& path) {
      auto it = free.find(path);
      return it == free.end() ? std::int64_t{-1} : it->second;
    };
    env.Volumes.FileSystemName = [this](const std::string& path) {
      auto it = fileSystem.find(path);
      return it == fileSystem.end() ? std::string() : it->second;
    };
    env.WriteProblem = [this](const std::string& folder, bool /*mustExist*/) {
      auto it = unwritable.find(folder);
      return it == unwritable.end() ? std::string() : it->second;
    };
    return env;
  }
};

}  // namespace lx::test
