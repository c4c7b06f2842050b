// Renders SVG documents to PNG files at fixed pixel widths, for a build of the kit that has no SVG
// renderer (the Windows build: Qt's SVG module is not part of the Qt it is linked with).
//
//   lx_svg_prerender OUT_DIR WIDTH[,WIDTH...] SVG...
//   lx_svg_prerender --ico OUT.ico SIZE[,SIZE...] SVG
//
// Each document goes to OUT_DIR/<SHA-1 of its bytes>/<width>.png, drawn by the kit's own SVG
// code at that width and the height its view box gives. The PNGs carry the view box as a text
// entry, so the kit can give the document's size without parsing it. The kit finds the set of an
// SVG it is handed by the same hash.
//
// With --ico the one document becomes a Windows icon file: a square PNG entry per size (Windows
// reads PNG entries since Vista; Qt's image writer has no ICO format of its own everywhere).
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <cmath>
#include <cstdio>

#include "kit/SVGImage.h"
#include "kit/SvgRasterSet.h"

namespace {

int Fail(const QString& what) {
  std::fprintf(stderr, "lx_svg_prerender: %s\n", qPrintable(what));
  return 1;
}

// The widths of a comma-separated list; false names the bad one.
bool ParseWidths(const QString& list, int max, QList<int>& widths) {
  for (const QString& w : list.split(QLatin1Char(','))) {
    bool ok = false;
    const int width = w.toInt(&ok);
    if (!ok || width <= 0 || width > max) {
      Fail(QStringLiteral("bad size '%1'").arg(w));
      return false;
    }
    widths << width;
  }
  return true;
}

void PutLE16(QByteArray& out, int v) {
  out.append(char(v & 0xFF));
  out.append(char((v >> 8) & 0xFF));
}

void PutLE32(QByteArray& out, qint64 v) {
  for (int shift = 0; shift < 32; shift += 8) out.append(char((v >> shift) & 0xFF));
}

// ICONDIR, one ICONDIRENTRY per size, then the PNG of each. A size of 256 is written as 0 in
// the entry's one-byte width and height, as the format wants.
int WriteIco(const QString& path, const QList<int>& sizes, const QString& svgPath) {
  QFile file(svgPath);
  if (!file.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("cannot read %1").arg(svgPath));
  const lx::TlxSVGImage svg(file.readAll());
  if (svg.Empty()) return Fail(QStringLiteral("%1 is not an SVG document").arg(svgPath));
  QList<QByteArray> pngs;
  for (const int size : sizes) {
    QImage image;
    svg.RenderToBitmap(image, size, size, true);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
      return Fail(QStringLiteral("cannot encode the %1-pixel image: %2")
                      .arg(size)
                      .arg(writer.errorString()));
    }
    pngs << png;
  }
  QByteArray ico;
  PutLE16(ico, 0);  // reserved
  PutLE16(ico, 1);  // an icon, not a cursor
  PutLE16(ico, int(sizes.size()));
  qint64 offset = 6 + 16 * qint64(sizes.size());
  for (int i = 0; i < sizes.size(); ++i) {
    const char side = char(sizes[i] >= 256 ? 0 : sizes[i]);
    ico.append(side);
    ico.append(side);
    ico.append(char(0));  // no palette
    ico.append(char(0));  // reserved
    PutLE16(ico, 1);      // colour planes
    PutLE16(ico, 32);     // bits per pixel
    PutLE32(ico, pngs[i].size());
    PutLE32(ico, offset);
    offset += pngs[i].size();
  }
  for (const QByteArray& png : pngs) ico += png;
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size() || !out.commit()) {
    return Fail(QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() >= 2 && args[1] == QLatin1String("--ico")) {
    if (args.size() != 5) return Fail(QStringLiteral("usage: --ico OUT.ico SIZE[,SIZE...] SVG"));
    QList<int> sizes;
    if (!ParseWidths(args[3], 256, sizes)) return 1;
    return WriteIco(args[2], sizes, args[4]);
  }
  if (args.size() < 4) return Fail(QStringLiteral("usage: OUT_DIR WIDTH[,WIDTH...] SVG..."));
  const QDir out(args[1]);
  QList<int> widths;
  if (!ParseWidths(args[2], 4096, widths)) return 1;
  for (int i = 3; i < args.size(); ++i) {
    QFile file(args[i]);
    if (!file.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("cannot read %1").arg(args[i]));
    const QByteArray text = file.readAll();
    const lx::TlxSVGImage svg(text);
    if (svg.Empty()) return Fail(QStringLiteral("%1 is not an SVG document").arg(args[i]));
    const QString folder = lx::TlxSvgRasterSet::FolderName(text);
    if (!out.mkpath(folder))
      return Fail(QStringLiteral("cannot make %1").arg(out.filePath(folder)));
    const QString viewBox = QStringLiteral("%1 %2").arg(svg.Width()).arg(svg.Height());
    for (const int width : widths) {
      const int height = std::max(1, int(std::lround(width / svg.AspectRatio())));
      QImage image;
      svg.RenderToBitmap(image, width, height, true);
      image.setText(lx::TlxSvgRasterSet::ViewBoxKey(), viewBox);
      const QString path = out.filePath(QStringLiteral("%1/%2.png").arg(folder).arg(width));
      QImageWriter writer(path, "png");
      if (!writer.write(image)) {
        return Fail(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
      }
    }
  }
  return 0;
}
