#pragma once

#include <QMetaObject>
#include <QScrollArea>

namespace lx {

// A scroll area with the kit's scroll-into-view rules: focus moving to a child (or grandchild) of
// its content scrolls that control into view.
class TlxScrollBox : public QScrollArea {
  Q_OBJECT
 public:
  explicit TlxScrollBox(QWidget* parent = nullptr);
  ~TlxScrollBox() override;

  QWidget* Content() const { return widget(); }
  // "lx.scrollbox.style" (the default) or "lx.scrollbox.empty.style" (no content background).
  QString StyleLookup() const;
  void SetStyleLookup(const QString& lookup);

  // Rect in the box's (viewport) coordinates.
  void ScrollIntoView(QRect rect, bool scrollToTop);
  void ScrollIntoView(QWidget* control, bool scrollToTop);
  void ScrollInView(QWidget* control) { ScrollIntoView(control, false); }
  void ResetToTop();

  bool AutoScrollFocus() const { return autoScrollFocus_; }
  void SetAutoScrollFocus(bool v);
  bool AutoScrollMargin() const { return autoScrollMargin_; }
  void SetAutoScrollMargin(bool v);

  int GetVScrollBarSize() const;
  int GetAutoMarginSize() const;
  QScrollBar* VScrollBar() const { return verticalScrollBar(); }
  QScrollBar* HScrollBar() const { return horizontalScrollBar(); }

  static TlxScrollBox* GetParentScrollBox(QWidget* control);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void OnFocusChanged(QWidget* oldFocus, QWidget* now);
  void ApplyMargin();

  bool autoScrollFocus_ = false;
  bool autoScrollMargin_ = false;
  QMetaObject::Connection focusConnection_;
};

}  // namespace lx
