#pragma once

#include <QApplication>
#include <QFontDatabase>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TempRedirect.h"
#include "app/SizePass.h"
#include "archive/CopyFolder.h"
#include "kit/InterfaceColor.h"
#include "kit/MessageDlg.h"
#include "kit/Style.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/HostFolders.h"
#include "transfer/TransferEnvironment.h"
#include "transfer/TransferSizes.h"

namespace lx::test {

// A computer of the test's own: the sample host's descriptors in a fresh ProgramData (their data
// folders stay where the sample host keeps them, read only), an empty public documents folder
// that imports go to, and a temporary folder of its own.
class Sandbox {
 public:
  Sandbox() {
    const std::atomic<bool> never{false};
    CopyFolder(SampleHostDir() + Native("/ProgramData"), folder_ / "ProgramData", never);
    MakeFolder(folder_ / "Public Documents");
    MakeFolder(folder_ / "Temp");
    SetHostFolderOverrides(folder_ / "ProgramData", folder_ / "Public Documents");
  }
  ~Sandbox() {
    TlxSizePass::WaitForAll();
    SetHostFolderOverrides("", "");
  }

  std::string operator/(const std::string& relative) const { return folder_ / relative; }
  // Names in a folder of the sandbox, sorted.
  std::vector<std::string> Names(const std::string& relative) const {
    std::vector<std::string> names;
    platform::FolderEnumeration listing(folder_ / relative + platform::kPathDelim + "*");
    platform::DirEntry entry;
    while (listing.Next(entry)) {
      if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  TempFolder folder_;
  TempRedirect temp_{folder_ / "Temp"};
};

// Holds the size pass before the profile at `holdAt` until Release: tests can look at the window
// while some profiles are measured and others are not.
class SizePassGate {
 public:
  explicit SizePassGate(int holdAt) : holdAt_(holdAt) {
    TlxSizePass::SetMeasure([this](TlxProfile& profile) {
      {
        std::unique_lock lock(mutex_);
        const int index = measured_++;
        released_.wait(lock, [&] { return open_ || index < holdAt_; });
      }
      MeasureProfile(profile);
    });
  }
  ~SizePassGate() {
    Release();
    TlxSizePass::WaitForAll();
    TlxSizePass::SetMeasure(nullptr);
  }
  void Release() {
    std::lock_guard lock(mutex_);
    open_ = true;
    released_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  int holdAt_;
  int measured_ = 0;
  bool open_ = false;
};

// Records every message dialog instead of showing it, answering its default.
class DialogRecorder : public IlxMessageDlg {
 public:
  struct Shown {
    std::string title;
    std::string msg;
    TMsgDlgType type;
  };
  static std::vector<Shown>& Log() {
    static std::vector<Shown> log;
    return log;
  }
  static void Install() {
    Log().clear();
    TlxMessageDlg::RegisterDefaultCreateMethod([] { return std::make_shared<DialogRecorder>(); });
  }
  TModalResult lxMessageDlgEx(const std::string& title, const std::string& msg, TMsgDlgType type,
                              const TlxVarArray&, const TlxVarArray&, int,
                              TModalResult defaultResult) override {
    Log().push_back({title, msg, type});
    return defaultResult;
  }
};

// A control of the window, found by its object name. A name that finds nothing, more than one
// widget or a widget of another kind stops the program with a message naming the control: a
// renamed control then fails loudly rather than as a null pointer somewhere in a test.
template <class T>
T& Control(const QWidget& form, const char* name) {
  const QList<QObject*> found = form.findChildren<QObject*>(QString::fromLatin1(name));
  if (found.size() != 1) {
    qFatal("Control %s: the window has %d children of that name, not one.", name,
           int(found.size()));
  }
  T* control = qobject_cast<T*>(found.front());
  if (!control) {
    qFatal("Control %s: a %s, not a %s.", name, found.front()->metaObject()->className(),
           T::staticMetaObject.className());
  }
  return *control;
}

inline void StartKit() {
  if (QFontDatabase::families().isEmpty())
    qFatal("No font available to Qt (install fonts-dejavu-core).");
  TlxStyle::Install();
  SetInterfaceColor(true);
}

}  // namespace lx::test
