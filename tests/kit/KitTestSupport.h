#pragma once

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QTest>

#include "kit/InterfaceColor.h"
#include "kit/MessageManager.h"
#include "kit/Style.h"

namespace lx::test {

// Without a font every caption measures 0 and the tests would check empty boxes; stop at once.
inline void RequireFontAndKitStyle() {
  if (QFontDatabase::families().isEmpty() ||
      QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("M")) <= 0) {
    qFatal("No font available to Qt (install fonts-dejavu-core); kit tests cannot measure text.");
  }
  TlxStyle::Install();
  SetInterfaceColor(true);
  TlxMessageManager::Default().SendMessage(TlxInterfaceColorChangedMessage{});
}

// The bytes of a resource (or any file); empty when it cannot be read.
inline QByteArray ReadResource(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The centre of the pixel grid of a widget grab, as a colour.
inline QColor PixelAt(QWidget& w, QPoint p) {
  return w.grab().toImage().pixelColor(p);
}

}  // namespace lx::test
