/*
 * Picks and creates the picture folder, then renders widgets into it as PNG files.
 */
#include "Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

namespace lx::test {

QString ScreenshotFolder(int argc, char** argv) {
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
  QDir().mkpath(folder);
  return folder;
}

bool SaveScreenshot(QWidget& widget, const QString& folder, const QString& name) {
  // Pending layout and paint events must run first, or the grab could show a stale widget.
  QCoreApplication::processEvents();
  const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
  const bool ok = widget.grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
  return ok;
}

}  // namespace lx::test
