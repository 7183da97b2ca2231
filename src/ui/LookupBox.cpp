#include "ui/LookupBox.h"

#include <QComboBox>

#include "model/MemTable.h"

void FillLookupBox(QComboBox* _Box, TMemField _Display, const QList<TMemField>& _Keys) {
  _Box->clear();
  _Box->addItem(QString());
  TMemTable* const l_Table = _Display.Table();
  if (l_Table == nullptr || !l_Table->Active()) return;
  const int l_Rows = l_Table->RecordCount();
  for (int l_Row = 0; l_Row < l_Rows; ++l_Row) {
    // A row without a text (a module text not read yet) could not be told from no choice.
    const QString l_Text = l_Table->ValueAt(l_Row, _Display.Index()).toString();
    if (l_Text.isEmpty()) continue;
    QVariantList l_Key;
    for (const TMemField& l_Field : _Keys) l_Key << l_Table->ValueAt(l_Row, l_Field.Index()).toString();
    _Box->addItem(l_Text, l_Key);
  }
}

QVariantList ChosenLookup(const QComboBox* _Box) {
  return _Box->currentIndex() > 0 ? _Box->currentData().toList() : QVariantList();
}
