#pragma once

#include <QLineEdit>

namespace lx {

// A single-line edit in the kit's look. OnChange fires only when the text really differs from the
// text at the previous notice; TextNoChange sets the text silently.
class TlxEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TlxEdit(QWidget* parent = nullptr);

  QString StyleLookup() const;
  QString Text() const { return text(); }
  void SetText(const QString& t) { setText(t); }
  void TextNoChange(const QString& t);
  QString TextPrompt() const { return placeholderText(); }
  void SetTextPrompt(const QString& prompt) { setPlaceholderText(prompt); }
  bool AutoSelectAll() const { return autoSelectAll_; }
  void SetAutoSelectAll(bool v) { autoSelectAll_ = v; }
  static constexpr bool IsEdit() { return true; }

 signals:
  void OnChange();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QString lastNotified_;
  bool silent_ = false;
  bool autoSelectAll_ = false;
  bool focusedByMouse_ = false;
};

}  // namespace lx
