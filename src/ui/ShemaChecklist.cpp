/*
 * Keeps a set of ticked schema names as one comma-terminated text and offers a combo box whose
 * list items carry check boxes. SetNames fills the model, SetValue ticks each item whose name
 * IsShemaInList finds, and Value joins the ticked names with ShemaListValue. Event filters on the
 * popup's view and viewport turn clicks and Space into Toggle, which emits ValueEdited; paintEvent
 * draws DisplayText instead of the current item.
 */
#include "ui/ShemaChecklist.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyleOption>
#include <QStylePainter>

namespace {
const QChar c_Separator = QLatin1Char(',');
}

QString ShemaListValue(const QStringList& _TickedNames) {
  QString l_Value;
  // The last name also gets its comma: {"A", "B"} gives "A,B,".
  for (const QString& l_Name : _TickedNames) l_Value += l_Name + c_Separator;
  return l_Value;
}

bool IsShemaInList(const QString& _Value, const QString& _Name) {
  // The leading separator lets the first name match: value "A,B," and name "B" give ",A,B,", which
  // contains ",B,".
  return (c_Separator + _Value).contains(c_Separator + _Name + c_Separator);
}

TShemaChecklist::TShemaChecklist(QWidget* _Parent) : QComboBox(_Parent) {
  // An own model, so items can be checkable; the box owns it.
  m_Items = new QStandardItemModel(this);
  setModel(m_Items);
  // Mouse events reach the viewport, key events the view itself.
  view()->viewport()->installEventFilter(this);
  view()->installEventFilter(this);
}

void TShemaChecklist::SetNames(const QStringList& _Names) {
  // Clearing also drops every tick.
  m_Items->clear();
  for (const QString& l_Name : _Names) {
    auto* l_Item = new QStandardItem(l_Name);
    l_Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    l_Item->setData(Qt::Unchecked, Qt::CheckStateRole);
    m_Items->appendRow(l_Item);
  }
  update();
}

void TShemaChecklist::SetValue(const QString& _Value) {
  // Every name not in the value is unticked.
  for (int l_Item = 0; l_Item < m_Items->rowCount(); ++l_Item)
    SetTicked(l_Item, IsShemaInList(_Value, m_Items->item(l_Item)->text()));
}

QString TShemaChecklist::Value() const {
  QStringList l_Ticked;
  for (int l_Item = 0; l_Item < m_Items->rowCount(); ++l_Item)
    if (IsTicked(l_Item)) l_Ticked << m_Items->item(l_Item)->text();
  return ShemaListValue(l_Ticked);
}

QString TShemaChecklist::DisplayText() const {
  const QString l_Value = Value();
  return l_Value.isEmpty() ? NothingTicked : l_Value;
}

void TShemaChecklist::SetTicked(int _Item, bool _Ticked) {
  // An index out of range changes nothing; the box is repainted because it shows the whole value.
  if (QStandardItem* l_Item = m_Items->item(_Item)) l_Item->setData(_Ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  update();
}

bool TShemaChecklist::IsTicked(int _Item) const {
  const QStandardItem* l_Item = m_Items->item(_Item);
  return l_Item != nullptr && l_Item->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void TShemaChecklist::Toggle(int _Item) {
  // Space with no highlighted item gives row -1, which is ignored here.
  if (_Item < 0 || _Item >= m_Items->rowCount()) return;
  SetTicked(_Item, !IsTicked(_Item));
  emit ValueEdited();
}

bool TShemaChecklist::eventFilter(QObject* _Watched, QEvent* _Event) {
  if (_Watched == view()->viewport() && _Event->type() == QEvent::MouseButtonRelease) {
    const QModelIndex l_Index = view()->indexAt(static_cast<QMouseEvent*>(_Event)->position().toPoint());
    // A release outside any item goes on to the view.
    if (!l_Index.isValid()) return false;
    // Taken here, so that neither the list closes nor the item's own box toggles too.
    Toggle(l_Index.row());
    return true;
  }
  if (_Watched == view() && _Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(_Event)->key() == Qt::Key_Space) {
    Toggle(view()->currentIndex().row());
    return true;
  }
  return QComboBox::eventFilter(_Watched, _Event);
}

// The box shows the whole stored value, not one item.
void TShemaChecklist::paintEvent(QPaintEvent*) {
  QStylePainter l_Painter(this);
  QStyleOptionComboBox l_Option;
  initStyleOption(&l_Option);
  l_Option.currentText = DisplayText();
  // No item icon is drawn beside the value text.
  l_Option.currentIcon = QIcon();
  l_Painter.drawComplexControl(QStyle::CC_ComboBox, l_Option);
  l_Painter.drawControl(QStyle::CE_ComboBoxLabel, l_Option);
}
