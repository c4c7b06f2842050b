// An error that escapes an event handler reaches the user as an error dialog, and the program
// goes on.
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "AppTestSupport.h"
#include "app/Application.h"

using namespace lx;
using namespace lx::test;

class ApplicationTest : public QObject {
  Q_OBJECT
 private slots:
  void AnErrorFromAHandlerIsShownAndTheLoopGoesOn() {
    DialogRecorder::Install();
    bool after = false;
    QTimer::singleShot(0, this, [] { throw std::runtime_error("Cannot read folder \"X\"."); });
    QTimer::singleShot(10, this, [&] { after = true; });
    QTRY_VERIFY(after);
    QCOMPARE(int(DialogRecorder::Log().size()), 1);
    QCOMPARE(DialogRecorder::Log()[0].msg, std::string("Cannot read folder \"X\"."));
    QCOMPARE(DialogRecorder::Log()[0].type, mtError);
  }
};

int main(int argc, char** argv) {
  TlxApplication application(argc, argv);
  ApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
