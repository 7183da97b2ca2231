#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QAction;
class QHeaderView;
class QMenu;

// The context menu of a main-window grid: its page's commands (its buttons' captions and
// keys, enabled as the buttons are), then "Optimális oszlopszélesség" (every column fitted
// to its contents once) and "Automatikus oszlopszélesség" (columns follow their contents
// while ticked). The system-message grid adds "Logolás fájlba", ticked while the system
// messages go to a file. Parented to the grid.
// Q_OBJECT: tests find it among the grid's children.
class TGridContextMenu : public QObject {
  Q_OBJECT
public:
  TGridContextMenu(QAbstractItemView* _Grid, std::vector<QAbstractButton*> _Commands);

  // Offers "Logolás fájlba": _IsOn tells whether it is on, _Switch turns it on or off.
  void OfferLogToFile(std::function<bool()> _IsOn, std::function<void(bool)> _Switch);

  // The menu as it opens now; the caller owns it.
  QMenu* Build();
  bool AutoWidth() const { return m_AutoWidth; }
  void FitColumns();
  void SetAutoWidth(bool _On);

private:
  QHeaderView* Header() const;

  QAbstractItemView* m_Grid;
  std::vector<QAbstractButton*> m_Commands;
  // Kept between showings, named, so the window's language switch reaches them.
  QAction* m_actFitColumns = nullptr;
  QAction* m_actAutoWidth = nullptr;
  QAction* m_actLogToFile = nullptr;
  std::function<bool()> m_LogIsOn;
  bool m_AutoWidth = false;
};
