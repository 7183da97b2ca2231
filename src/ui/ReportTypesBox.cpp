/*
 * Keeps one check box per report kind in its own item model and turns the ticks into a bit mask
 * and a short summary text. SetItems rebuilds the model but carries the old mask over by row, so
 * reloading the names keeps the ticks at the same positions. Clicks in the popup are caught by the
 * viewport's event filter and passed to Toggle, which is the one path that emits MaskChanged.
 * paintEvent draws the closed box with Text() in place of a current item.
 */
#include "ui/ReportTypesBox.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

TReportTypesBox::TReportTypesBox(QWidget* _Parent) : QComboBox(_Parent), m_Items(new QStandardItemModel(this)) {
  setModel(m_Items);
  view()->viewport()->installEventFilter(this);
}

void TReportTypesBox::SetItems(const QStringList& _Names, const QStringList& _ShortNames, const QString& _NoneText) {
  // Read before clear(), so a mask of 5 keeps rows 0 and 2 ticked if the new list still has them.
  const int l_Mask = Mask();
  m_Items->clear();
  for (const QString& l_Name : _Names) {
    auto* l_Item = new QStandardItem(l_Name);
    l_Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    l_Item->setData(Qt::Unchecked, Qt::CheckStateRole);
    m_Items->appendRow(l_Item);
  }
  m_ShortNames = _ShortNames;
  m_NoneText = _NoneText;
  SetMask(l_Mask);
}

int TReportTypesBox::ItemCount() const { return m_Items->rowCount(); }

int TReportTypesBox::Mask() const {
  int l_Mask = 0;
  // Rows 0 and 2 ticked give 1 | 4 = 5.
  for (int l_Row = 0; l_Row < m_Items->rowCount(); ++l_Row)
    if (m_Items->item(l_Row)->checkState() == Qt::Checked) l_Mask |= 1 << l_Row;
  return l_Mask;
}

void TReportTypesBox::SetMask(int _Mask) {
  for (int l_Row = 0; l_Row < m_Items->rowCount(); ++l_Row)
    m_Items->item(l_Row)->setCheckState((_Mask >> l_Row) & 1 ? Qt::Checked : Qt::Unchecked);
  update();
}

QString TReportTypesBox::Text() const {
  QStringList l_Ticked;
  // value() gives an empty text for a row past the end of the short names, so a shorter list does
  // not crash.
  for (int l_Row = 0; l_Row < m_Items->rowCount(); ++l_Row)
    if (m_Items->item(l_Row)->checkState() == Qt::Checked) l_Ticked << m_ShortNames.value(l_Row);
  return l_Ticked.isEmpty() ? m_NoneText : l_Ticked.join(QLatin1Char(','));
}

void TReportTypesBox::Toggle(int _Index) {
  QStandardItem* l_Item = m_Items->item(_Index);
  if (l_Item == nullptr) return;
  l_Item->setCheckState(l_Item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  update();
  emit MaskChanged(Mask());
}

// A click in the list ticks or unticks an item; eaten here, it leaves the list open for the next.
bool TReportTypesBox::eventFilter(QObject* _Watched, QEvent* _Event) {
  if (_Watched == view()->viewport() && _Event->type() == QEvent::MouseButtonRelease) {
    const QModelIndex l_Index = view()->indexAt(static_cast<QMouseEvent*>(_Event)->position().toPoint());
    if (l_Index.isValid()) {
      Toggle(l_Index.row());
      return true;
    }
  }
  return QComboBox::eventFilter(_Watched, _Event);
}

void TReportTypesBox::paintEvent(QPaintEvent*) {
  QStylePainter l_Painter(this);
  QStyleOptionComboBox l_Option;
  initStyleOption(&l_Option);
  // The label comes from the ticks, not from a current index, so it stays right although no item
  // is ever made current.
  l_Option.currentText = Text();
  l_Option.currentIcon = QIcon();
  l_Painter.drawComplexControl(QStyle::CC_ComboBox, l_Option);
  l_Painter.drawControl(QStyle::CE_ComboBoxLabel, l_Option);
}
