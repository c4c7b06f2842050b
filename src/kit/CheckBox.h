#pragma once

#include <QCheckBox>

namespace lx {

enum TlxCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// A check box that reads (and shows) unchecked while disabled, keeps a grayed state of its own,
// and can be set without a change notice. Its caption is literal text; use SetText, not Qt's
// setText, which would take an '&' as a shortcut marker.
class TlxCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit TlxCheckBox(QWidget* parent = nullptr);
  explicit TlxCheckBox(const QString& text, QWidget* parent = nullptr);

  // The caption, shown literally: an '&' is drawn as it stands and marks no shortcut (the rows
  // show profile names such as "Choir & Band").
  QString Text() const;
  void SetText(const QString& caption);
  // True only when checked and effectively enabled.
  bool IsChecked() const { return isChecked() && isEnabled(); }
  void SetIsChecked(bool v);
  bool IsGrayed() const { return grayed_; }
  void SetIsGrayed(bool v);
  TlxCheckBoxState State() const;
  void SetState(TlxCheckBoxState s);
  void StateNoChange(TlxCheckBoxState s);
  void CheckedNoChange(bool v);
  static constexpr bool IsEdit() { return true; }

  // The box itself, in widget coordinates (where a click toggles it).
  QRect IndicatorRect() const;
  // Where the caption is drawn: what a caption fitted to the box may take.
  QRect CaptionRect() const;

 signals:
  void OnChange();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void ApplyState(TlxCheckBoxState s, bool notify);

  bool grayed_ = false;
  bool silent_ = false;
};

}  // namespace lx
