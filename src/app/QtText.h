#pragma once

#include <QString>
#include <string>

namespace lx {

// The engine's UTF-8 text for a Qt control: "\r\n" line breaks become "\n".
QString ToQt(const std::string& text);
// A control's text for the engine, as UTF-8.
std::string FromQt(const QString& text);

}  // namespace lx
