/*
 * Runs a callable on a new thread with a chosen stack size and waits for it to end. A Job on the
 * caller's stack takes the work in and brings an exception back; joining before the function
 * returns keeps it alive for the thread.
 */
#include "SmallStack.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace lx::test {

namespace {

struct Job {
  const std::function<void()>* work;
  std::exception_ptr error;
};

void RunJob(Job& job) {
  try {
    (*job.work)();
  } catch (...) {
    // An exception leaving the thread's entry function would end the process.
    job.error = std::current_exception();
  }
}

}  // namespace

void RunOnSmallStack(std::size_t bytes, const std::function<void()>& work) {
  Job job{&work, nullptr};
#ifdef _WIN32
  auto entry = [](LPVOID argument) -> DWORD {
    RunJob(*static_cast<Job*>(argument));
    return 0;
  };
  // Without the reservation flag, `bytes` would set only the committed size and the stack could
  // grow to the default reserve.
  HANDLE thread =
      ::CreateThread(nullptr, bytes, entry, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) throw std::runtime_error("cannot start a thread");
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
#else
  pthread_attr_t attributes;
  ::pthread_attr_init(&attributes);
  ::pthread_attr_setstacksize(&attributes, bytes);
  auto entry = [](void* argument) -> void* {
    RunJob(*static_cast<Job*>(argument));
    return nullptr;
  };
  pthread_t thread;
  const int started = ::pthread_create(&thread, &attributes, entry, &job);
  ::pthread_attr_destroy(&attributes);
  if (started != 0) throw std::runtime_error("cannot start a thread");
  ::pthread_join(thread, nullptr);
#endif
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace lx::test
