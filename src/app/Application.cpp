/*
 * Wraps Qt's event delivery: a caught exception leaves its text in a string, the dialog follows
 * once the catch block has ended, and the event is reported as unhandled.
 */
#include "Application.h"

#include <exception>
#include <string>

#include "kit/MessageDlg.h"

namespace lx {

TlxApplication::TlxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TlxApplication::notify(QObject* receiver, QEvent* event) {
  std::string message;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "An unexpected error occurred.";
  }
  lxMessageDlg(message, mtError, {mbOK}, 0, mrOk);
  return false;
}

}  // namespace lx
