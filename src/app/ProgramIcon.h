#pragma once

#include <QIcon>

namespace lx {

// The program's icon (resources/lyrimo-profile-transfer.svg) at the sizes its .ico holds, drawn
// by the kit so that a build without Qt's SVG module shows the same pixels.
QIcon ProgramIcon();

}  // namespace lx
