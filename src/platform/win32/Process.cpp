/*
 * Starts programs without a console window, either to completion with their output captured
 * (RunProcess) or as a child that the caller can wait for and end (ChildProcess). Both go through
 * Spawn, which builds the command line, opens the three standard streams and returns a process
 * handle the caller must close. RunProcess sends output to two temporary files and reads them
 * after the child has ended, so the child cannot block on a full pipe. ChildProcess discards the
 * output and does not let the child outlive it without trying to end it.
 */
#include "platform/Process.h"

#include <windows.h>

#include <atomic>

#include "SystemError.h"
#include "Utf16.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace lx::platform {

namespace {

// Quotes one argument so that the C runtime's parser gives it back unchanged.
std::wstring QuoteArgument(const std::wstring& arg) {
  // An empty argument needs quotes too, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  for (auto it = arg.begin();; ++it) {
    // Backslashes are special to the parser only in front of a quote, so each run is counted first
    // and written once the character after it is known.
    std::size_t backslashes = 0;
    while (it != arg.end() && *it == L'\\') {
      ++it;
      ++backslashes;
    }
    if (it == arg.end()) {
      quoted.append(backslashes * 2, L'\\');
      break;
    }
    if (*it == L'"') {
      // Doubled plus one more to escape the quote itself: one backslash and a quote become three
      // backslashes and a quote.
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    quoted.push_back(*it);
  }
  quoted.push_back(L'"');
  return quoted;
}

HANDLE InheritableFile(const std::wstring& path, DWORD access, DWORD disposition) {
  // TRUE marks the handle as inheritable; without it the child could not use the handle as a
  // standard stream.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE Spawn(const std::vector<std::string>& args, const std::wstring& outPath,
             const std::wstring& errPath) {
  std::wstring commandLine;
  for (const auto& a : args) {
    if (!commandLine.empty()) commandLine += L' ';
    commandLine += QuoteArgument(win32::Widen(a));
  }
  HANDLE in = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out = InheritableFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = InheritableFile(errPath, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION info{};
  BOOL started =
      ::CreateProcessW(win32::Widen(args[0]).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info);
  // Saved before the CloseHandle calls below, which may overwrite it.
  DWORD error = ::GetLastError();
  // The child has its own inherited copies, so the parent's are closed whether or not the start
  // succeeded.
  for (HANDLE h : {in, out, err}) {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
  if (!started) win32::Fail("Cannot start", args[0], error);
  ::CloseHandle(info.hThread);
  return info.hProcess;
}

// The process ID keeps running processes apart and the counter keeps calls within one process
// apart, also across threads: process 1234 gets "lxproc_1234_0", then "lxproc_1234_1".
std::string CaptureBase() {
  static std::atomic<unsigned> counter{0};
  return TempFolder() + "lxproc_" + std::to_string(::GetCurrentProcessId()) + "_" +
         std::to_string(counter++);
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& args) {
  if (args.empty()) throw Error("No program to start.");
  std::string base = CaptureBase();
  std::string outPath = base + ".out", errPath = base + ".err";
  HANDLE process = Spawn(args, win32::Widen(outPath), win32::Widen(errPath));
  ::WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process, &code);
  ::CloseHandle(process);
  ProcessResult result;
  // Codes above INT_MAX turn negative: 0xC0000005 is reported as -1073741819.
  result.exitCode = static_cast<int>(code);
  result.out = ReadWholeFile(outPath);
  result.err = ReadWholeFile(errPath);
  // The console host Wine or Windows gives the child may still hold the capture files for a
  // moment; they are ours alone, so a failed removal is retried briefly and then left be.
  for (const std::string& path : {outPath, errPath}) {
    // At most 20 tries with 50 ms between them, about a second for each file.
    for (int attempt = 0; attempt < 20; ++attempt) {
      try {
        RemoveFile(path);
        break;
      } catch (const Error&) {
        ::Sleep(50);
      }
    }
  }
  return result;
}

struct ChildProcess::Impl {
  HANDLE process = nullptr;
};

ChildProcess::ChildProcess(const std::vector<std::string>& args) : impl_(std::make_unique<Impl>()) {
  if (args.empty()) throw Error("No program to start.");
  impl_->process = Spawn(args, L"NUL", L"NUL");
}

ChildProcess::~ChildProcess() {
  if (impl_->process != nullptr) {
    // A wait of 0 only asks whether the child has already ended. Terminate returns before the
    // process is gone, hence the second wait, limited to ten seconds.
    if (!Wait(0)) {
      Terminate();
      Wait(10000);
    }
    ::CloseHandle(impl_->process);
  }
}

// Returns false on a timeout or a failed wait, and then leaves `exitCode` untouched.
bool ChildProcess::Wait(std::uint32_t milliseconds, int* exitCode) {
  if (::WaitForSingleObject(impl_->process, milliseconds) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  ::GetExitCodeProcess(impl_->process, &code);
  if (exitCode) *exitCode = static_cast<int>(code);
  return true;
}

void ChildProcess::Terminate() {
  ::TerminateProcess(impl_->process, 1);
}

}  // namespace lx::platform
