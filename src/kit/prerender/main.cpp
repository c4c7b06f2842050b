// Renders SVG documents to PNG files at fixed pixel widths, for a build of the kit that has no SVG
// renderer (the Windows build: Qt's SVG module is not part of the Qt it is linked with).
//
//   lx_svg_prerender OUT_DIR WIDTH[,WIDTH...] SVG...
//
// Each document goes to OUT_DIR/<SHA-1 of its bytes>/<width>.png, drawn by the kit's own SVG
// code at that width and the height its view box gives. The PNGs carry the view box as a text
// entry, so the kit can give the document's size without parsing it. The kit finds the set of an
// SVG it is handed by the same hash.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <cmath>
#include <cstdio>

#include "kit/SVGImage.h"
#include "kit/SvgRasterSet.h"

namespace {

int Fail(const QString& what) {
  std::fprintf(stderr, "lx_svg_prerender: %s\n", qPrintable(what));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) return Fail(QStringLiteral("usage: OUT_DIR WIDTH[,WIDTH...] SVG..."));
  const QDir out(args[1]);
  QList<int> widths;
  for (const QString& w : args[2].split(QLatin1Char(','))) {
    bool ok = false;
    const int width = w.toInt(&ok);
    if (!ok || width <= 0 || width > 4096) return Fail(QStringLiteral("bad width '%1'").arg(w));
    widths << width;
  }
  for (int i = 3; i < args.size(); ++i) {
    QFile file(args[i]);
    if (!file.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("cannot read %1").arg(args[i]));
    const QByteArray text = file.readAll();
    const lx::TlxSVGImage svg(text);
    if (svg.Empty()) return Fail(QStringLiteral("%1 is not an SVG document").arg(args[i]));
    const QString folder = lx::TlxSvgRasterSet::FolderName(text);
    if (!out.mkpath(folder))
      return Fail(QStringLiteral("cannot make %1").arg(out.filePath(folder)));
    const QString view_box = QStringLiteral("%1 %2").arg(svg.Width()).arg(svg.Height());
    for (const int width : widths) {
      const int height = std::max(1, int(std::lround(width / svg.AspectRatio())));
      QImage image;
      svg.RenderToBitmap(image, width, height, true);
      image.setText(lx::TlxSvgRasterSet::ViewBoxKey(), view_box);
      const QString path = out.filePath(QStringLiteral("%1/%2.png").arg(folder).arg(width));
      QImageWriter writer(path, "png");
      if (!writer.write(image)) {
        return Fail(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
      }
    }
  }
  return 0;
}
