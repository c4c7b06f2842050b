#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace lx {

// What the window asks of a file dialog.
struct TlxFileDialogRequest {
  enum class Kind { Save, Open };
  Kind kind = Kind::Open;
  QString title;
  // Filters as "Description|pattern" pairs joined by "|":
  // "Lyrimo Profile Archive (*.lyprofile)|*.lyprofile|All Files (*.*)|*.*".
  QString filter;
  QString defaultExtension;  // without the dot; "" for none
  QString initialName;       // "" for none
  bool confirmOverwrite = false;
};

// The platform's save-file and open-file dialogs, owned by a window. Tests answer them through
// the seam instead: no test shows a real dialog or waits for a person.
class TlxFileDialog {
 public:
  TlxFileDialog() = delete;

  // The chosen full path (native separators), or "" when the user cancelled.
  static QString Execute(QWidget* owner, const TlxFileDialogRequest& request);

  // The seam: the next dialog answers `path` ("" for a cancel) and records its request.
  static void SetNextFileName(const QString& path);
  // The request of the last dialog answered through the seam.
  static std::optional<TlxFileDialogRequest> LastRequest();

  // "A (*.a)|*.a|B|*.b" as Qt's name filters: {"A (*.a)", "B (*.b)"}. A description that
  // already ends in its pattern in parentheses is kept as it is.
  static QStringList NameFilters(const QString& filter);

  // `path` ending in "." + `extension` (any case): as it is; otherwise with it appended. A name
  // with a dot of its own ("Sunday 12.05") gets it too, or the Open dialog's filter would later
  // hide the file.
  static QString WithExtension(const QString& path, const QString& extension);
};

}  // namespace lx
