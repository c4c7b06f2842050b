#pragma once

#include <QApplication>

namespace lx {

// The program's application object. An error that an event handler lets through is shown to
// the user in an error dialog, and the window stays open; without this, it would end the program.
class TlxApplication : public QApplication {
  Q_OBJECT
 public:
  TlxApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace lx
