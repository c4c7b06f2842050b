#pragma once

#include <QString>

class QWidget;

namespace lx::test {

// The folder the pictures go into: the program's first argument, else "screenshots"; made when
// missing.
QString ScreenshotFolder(int argc, char** argv);

// Saves what `widget` shows, once the pending events are handled, as `folder`/`name`.png and says
// so (or that it failed) on standard output; false when it could not be saved.
bool SaveScreenshot(QWidget& widget, const QString& folder, const QString& name);

}  // namespace lx::test
