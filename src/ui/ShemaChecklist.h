#pragma once
#include <QComboBox>
#include <QStringList>

class QStandardItemModel;

// A user's access schemas as stored: every ticked name followed by a comma, in list
// order ("A,B,"); nothing ticked gives the empty text.
QString ShemaListValue(const QStringList& _TickedNames);
// Whether _Name is in the stored list: ",<name>," occurs in "," + _Value. A name holding
// a comma therefore never matches.
bool IsShemaInList(const QString& _Value, const QString& _Name);

// A drop-down of names with a check box each: a click in the open list ticks or unticks
// a name and keeps the list open; Space does the same for the highlighted name. The box
// shows the stored value, or "0-24" (access at any time) when nothing is ticked.
class TShemaChecklist : public QComboBox {
  Q_OBJECT
public:
  static inline const QString NothingTicked = QStringLiteral("0-24");

  explicit TShemaChecklist(QWidget* _Parent = nullptr);

  // One unticked item per name, in the order given.
  void SetNames(const QStringList& _Names);
  // Ticks the names the stored value holds.
  void SetValue(const QString& _Value);
  QString Value() const;
  // The text the box shows.
  QString DisplayText() const;
  void SetTicked(int _Item, bool _Ticked);
  bool IsTicked(int _Item) const;

signals:
  // After the user ticked or unticked a name.
  void ValueEdited();

protected:
  bool eventFilter(QObject* _Watched, QEvent* _Event) override;
  void paintEvent(QPaintEvent* _Event) override;

private:
  void Toggle(int _Item);

  QStandardItemModel* m_Items = nullptr;
};
