#pragma once

#include <QStackedWidget>

namespace lx {

// A page control without visible tabs: the window's buttons choose the page. Only the current page
// and its contents are shown; the control itself draws nothing ("lx.empty.style").
class TlxTabControl : public QStackedWidget {
  Q_OBJECT
 public:
  explicit TlxTabControl(QWidget* parent = nullptr);

  QString StyleLookup() const;
  void SetStyleLookup(const QString& lookup);

  // Appends a page (taking ownership) and returns its index.
  int AddPage(QWidget* page);
  int PageCount() const { return count(); }
  // nullptr outside 0 .. PageCount() - 1.
  QWidget* Page(int index) const { return widget(index); }
  // -1 while there are no pages.
  int TabIndex() const { return currentIndex(); }
  // An index outside the pages changes nothing.
  void SetTabIndex(int index);
};

}  // namespace lx
