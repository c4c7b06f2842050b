// The program's icon as the build makes it: the .ico the Windows program file carries, and the
// icon the window shows.
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtTest>

#include "app/Application.h"
#include "app/ProgramIcon.h"

using namespace lx;

namespace {

int LE16(const QByteArray& b, qsizetype at) {
  return int(quint8(b[at])) | int(quint8(b[at + 1])) << 8;
}

qint64 LE32(const QByteArray& b, qsizetype at) {
  return qint64(LE16(b, at)) | qint64(LE16(b, at + 2)) << 16;
}

// Whether the picture was drawn at all: some pixels opaque, and the corners (outside the
// screen and the badge) left transparent.
bool LooksDrawn(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  int opaque = 0;
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) opaque += qAlpha(argb.pixel(x, y)) == 255 ? 1 : 0;
  }
  return opaque > argb.width() * argb.height() / 4 && qAlpha(argb.pixel(0, argb.height() - 1)) == 0;
}

}  // namespace

class ProgramIconTest : public QObject {
  Q_OBJECT
 private slots:
  void TheIcoHoldsOnePngPerSizeFrom16To256() {
    QFile file(QStringLiteral(":/test/lyrimo-profile-transfer.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    QVERIFY(ico.size() > 6);
    QCOMPARE(LE16(ico, 0), 0);  // reserved
    QCOMPARE(LE16(ico, 2), 1);  // an icon
    const QList<int> sizes{16, 24, 32, 48, 64, 128, 256};
    QCOMPARE(LE16(ico, 4), int(sizes.size()));
    qint64 next = 6 + 16 * qint64(sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
      const qsizetype entry = 6 + 16 * i;
      const int side = sizes[i] == 256 ? 0 : sizes[i];
      QCOMPARE(int(quint8(ico[entry])), side);
      QCOMPARE(int(quint8(ico[entry + 1])), side);
      QCOMPARE(LE16(ico, entry + 4), 1);   // planes
      QCOMPARE(LE16(ico, entry + 6), 32);  // bits per pixel
      const qint64 length = LE32(ico, entry + 8);
      const qint64 offset = LE32(ico, entry + 12);
      // The images follow the directory one after the other, and the last ends the file.
      QCOMPARE(offset, next);
      next = offset + length;
      QVERIFY(next <= ico.size());
      QByteArray png = ico.mid(offset, length);
      QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
      QBuffer buffer(&png);
      QImageReader reader(&buffer, "png");
      const QImage image = reader.read();
      QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
      QCOMPARE(image.size(), QSize(sizes[i], sizes[i]));
      QVERIFY2(LooksDrawn(image), qPrintable(QStringLiteral("%1 px").arg(sizes[i])));
    }
    QCOMPARE(next, qint64(ico.size()));
  }

  void TheWindowIconHasEverySizeDrawn() {
    const QIcon icon = ProgramIcon();
    QVERIFY(!icon.isNull());
    for (const int size : {16, 32, 256}) {
      QVERIFY(icon.availableSizes().contains(QSize(size, size)));
      QVERIFY(LooksDrawn(icon.pixmap(size).toImage()));
    }
  }
};

int main(int argc, char** argv) {
  TlxApplication application(argc, argv);
  ProgramIconTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ProgramIconTest.moc"
