#pragma once
#include <QVariant>

#include "model/MemTableField.h"

class QComboBox;

// Fills a drop-down with the rows of a lookup table: _Display shown, the row's values of
// _Keys kept as the item's data (a QVariantList, in the order given). The first item is
// the empty "not chosen" one with no data; rows without a text are left out. Reads rows by position, so the table's current
// row (a grid's selection) stays where it is.
void FillLookupBox(QComboBox* _Box, TMemField _Display, const QList<TMemField>& _Keys);

// The chosen row's key values; empty when nothing is chosen.
QVariantList ChosenLookup(const QComboBox* _Box);
