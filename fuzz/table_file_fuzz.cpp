// Whole-table files of the in-memory tables.
//
// Properties: rows filled from the input come back from their file value for value; any
// file the table takes in is written again as it reads (saving what was loaded and
// loading that gives the same bytes); a refused file leaves the rows as they were.
#include <cmath>

#include "FuzzCheck.h"
#include "model/MemTable.h"

namespace {
void AddFields(TMemTable& _Table) {
  _Table.AddField(QStringLiteral("NAME"), ftString, 12);
  _Table.AddField(QStringLiteral("COUNT"), ftInteger);
  _Table.AddField(QStringLiteral("SMALL"), ftSmallInt);
  _Table.AddField(QStringLiteral("FLAG"), ftBoolean);
  _Table.AddField(QStringLiteral("WHEN"), ftDateTime);
  _Table.AddField(QStringLiteral("DATA"), ftBlob);
  FUZZ_CHECK(_Table.Open());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  TFuzzInput l_Input(_Data, _Size);

  TMemTable l_Table(QStringLiteral("mdFuzz"));
  AddFields(l_Table);
  const int l_Rows = l_Input.Byte() % 4;
  for (int i = 0; i < l_Rows; ++i) {
    FUZZ_CHECK(l_Table.Append());
    l_Table.Field(0).SetAsString(QString::fromUtf8(l_Input.Piece(16)));
    const QByteArray l_Number = l_Input.Bytes(4);
    qint32 l_Value = 0;
    for (char l_Byte : l_Number) l_Value = static_cast<qint32>((static_cast<quint32>(l_Value) << 8) | static_cast<uint8_t>(l_Byte));
    l_Table.Field(1).SetAsInteger(l_Value);
    l_Table.Field(2).SetAsInteger(static_cast<qint16>(l_Value));
    l_Table.Field(3).SetAsBoolean(l_Value & 1);
    if (l_Value & 2) l_Table.Field(4).SetAsDateTime(std::abs(l_Value % 100000) + (l_Value & 0xFF) / 256.0);
    l_Table.Field(5).SetAsBytes(l_Input.Piece(24));
    FUZZ_CHECK(l_Table.Post());
  }
  const QByteArray l_Saved = l_Table.SaveToBytes();
  TMemTable l_Copy(QStringLiteral("mdFuzz"));
  AddFields(l_Copy);
  FUZZ_CHECK(l_Copy.LoadFromBytes(l_Saved) == mfOk);
  FUZZ_CHECK(l_Copy.RecordCount() == l_Table.RecordCount());
  FUZZ_CHECK(l_Copy.SaveToBytes() == l_Saved);
  l_Table.First();
  l_Copy.First();
  for (int i = 0; i < l_Table.RecordCount(); ++i, l_Table.Next(), l_Copy.Next())
    for (int f = 0; f < l_Table.FieldCount(); ++f) FUZZ_CHECK(l_Copy.Field(f).AsVariant() == l_Table.Field(f).AsVariant());

  // The rest as a file of its own.
  const QByteArray l_File = l_Input.Rest();
  if (l_Copy.LoadFromBytes(l_File) != mfOk) {
    FUZZ_CHECK(l_Copy.SaveToBytes() == l_Saved);
    return 0;
  }
  const QByteArray l_Again = l_Copy.SaveToBytes();
  TMemTable l_Third(QStringLiteral("mdFuzz"));
  AddFields(l_Third);
  FUZZ_CHECK(l_Third.LoadFromBytes(l_Again) == mfOk);
  FUZZ_CHECK(l_Third.SaveToBytes() == l_Again);
  return 0;
}
