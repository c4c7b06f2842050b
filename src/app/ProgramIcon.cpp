#include "ProgramIcon.h"

#include <QFile>
#include <QPixmap>

#include "kit/SVGImage.h"

namespace lx {

QIcon ProgramIcon() {
  QIcon icon;
  QFile file(QStringLiteral(":/lx/app/lyrimo-profile-transfer.svg"));
  if (!file.open(QIODevice::ReadOnly)) return icon;
  const TlxSVGImage svg(file.readAll());
  if (svg.Empty()) return icon;
  // Every size the .ico has: the system picks one for the caption, the taskbar and Alt+Tab
  // rather than scaling the nearest.
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    QImage image;
    svg.RenderToBitmap(image, size, size, true);
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace lx
