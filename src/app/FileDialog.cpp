/*
 * Turns a request into a Qt file dialog, or into a prepared answer when one is waiting. Execute
 * looks for that answer first and then creates no dialog; otherwise it sets the dialog up from the
 * request, with NameFilters translating the filter text. Either way, a path to save to passes
 * through WithExtension.
 */
#include "FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "kit/MessageDlg.h"

namespace lx {

namespace {

std::optional<TlxFileDialogRequest>& SeamLastRequest() {
  static std::optional<TlxFileDialogRequest> request;
  return request;
}

std::optional<QString>& SeamNextFileName() {
  // No value means that no answer is waiting; an empty string is a waiting answer, a cancel.
  static std::optional<QString> next;
  return next;
}

}  // namespace

QStringList TlxFileDialog::NameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // A last part without a partner is dropped: "A|*.a|B" yields only the filter for A.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    // Qt separates patterns with spaces, so "*.a;*.b" becomes "*.a *.b".
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    if (description.endsWith(QStringLiteral("(") + patterns + QStringLiteral(")"))) {
      filters << description;
    } else {
      filters << description + QStringLiteral(" (") + patterns + QStringLiteral(")");
    }
  }
  return filters;
}

QString TlxFileDialog::Execute(QWidget* owner, const TlxFileDialogRequest& request) {
  if (auto& next = SeamNextFileName(); next) {
    SeamLastRequest() = request;
    // Copied before the reset, because `next` refers to the static itself.
    QString path = *next;
    next.reset();
    return request.kind == TlxFileDialogRequest::Kind::Save
               ? WithExtension(path, request.defaultExtension)
               : path;
  }
  const bool save = request.kind == TlxFileDialogRequest::Kind::Save;
  QFileDialog dialog(owner, request.title);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(NameFilters(request.filter));
  if (!request.defaultExtension.isEmpty()) dialog.setDefaultSuffix(request.defaultExtension);
  if (!request.initialName.isEmpty()) dialog.selectFile(request.initialName);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  const QString chosen = QDir::toNativeSeparators(dialog.selectedFiles().first());
  if (!save) return chosen;
  // Qt adds its default suffix only to a name without one, so "Sunday 12.05" gets the extension
  // here.
  const QString path = WithExtension(chosen, request.defaultExtension);
  // The dialog asked about the name without the extension; the file we will write may exist.
  if (path != chosen && request.confirmOverwrite && QFileInfo::exists(path) &&
      lxMessageDlg(QDir::toNativeSeparators(path).toStdString() +
                       " already exists.\r\nDo you want to replace it?",
                   mtConfirmation, {mbYes, mbNo}, 0, mrNo) != mrYes) {
    return QString();
  }
  return path;
}

QString TlxFileDialog::WithExtension(const QString& path, const QString& extension) {
  // An empty path means a cancel and has to stay empty, or the caller would receive a bare
  // extension as a file name.
  if (path.isEmpty() || extension.isEmpty()) return path;
  const QString ending = QLatin1Char('.') + extension;
  return path.endsWith(ending, Qt::CaseInsensitive) ? path : path + ending;
}

void TlxFileDialog::SetNextFileName(const QString& path) {
  SeamNextFileName() = path;
}

std::optional<TlxFileDialogRequest> TlxFileDialog::LastRequest() {
  return SeamLastRequest();
}

}  // namespace lx
