/*
 * Converts text between UTF-8 std::string and QString, folding CRLF line breaks only towards Qt.
 */
#include "QtText.h"

namespace lx {

QString ToQt(const std::string& text) {
  QString converted = QString::fromStdString(text);
  converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return converted;
}

std::string FromQt(const QString& text) {
  return text.toStdString();
}

}  // namespace lx
