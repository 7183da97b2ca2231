// The table files read for an import, and the old version's user file.
//
// Properties: any values written as a table file come back value for value; any file
// read gives one line number and one error slot per row, rising line numbers, and
// migration rows of the fixed field count.
#include "FuzzCheck.h"
#include "files/CsvText.h"
#include "files/ImportFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  TFuzzInput l_Input(_Data, _Size);

  // Lines of values from the first part of the input, written and read back.
  QList<QStringList> l_Lines;
  QStringList l_Texts;
  const int l_Count = 1 + l_Input.Byte() % 4;
  for (int l_Line = 0; l_Line < l_Count; ++l_Line) {
    QStringList l_Values;
    const int l_Width = 2 + l_Input.Byte() % 4;
    for (int i = 0; i < l_Width; ++i) l_Values << QString::fromUtf8(l_Input.Piece(12));
    l_Lines << l_Values;
    l_Texts << CsvLineText(l_Values);
  }
  const TCsvReadResult l_Read = ReadCsvBytes(CsvFileBytes(l_Texts));
  FUZZ_CHECK(l_Read.Status == TCsvReadResult::crOk);
  FUZZ_CHECK(l_Read.Lines == l_Lines);

  // The rest as a file of either kind.
  const QByteArray l_File = l_Input.Rest();
  const TImportFile l_Table = ReadTableImport(l_File);
  const TImportFile l_Migration = ReadMigrationImport(l_File, {QStringLiteral("Default"), QStringLiteral("NonStop")});
  for (const TImportFile* l_Import : {&l_Table, &l_Migration}) {
    FUZZ_CHECK(l_Import->Rows.size() == l_Import->LineNumbers.size());
    FUZZ_CHECK(l_Import->Rows.size() == l_Import->RowErrors.size());
    for (qsizetype i = 0; i < l_Import->LineNumbers.size(); ++i)
      FUZZ_CHECK(l_Import->LineNumbers[i] > (i == 0 ? 1 : l_Import->LineNumbers[i - 1]));
    if (l_Import->Status == TImportFile::ifUnreadable) FUZZ_CHECK(l_Import->ErrorLine >= 1);
  }
  const qsizetype l_MigrationFields = MigrationFieldList().size();
  for (qsizetype i = 0; i < l_Migration.Rows.size(); ++i)
    FUZZ_CHECK(l_Migration.RowErrors[i].isEmpty() ? l_Migration.Rows[i].size() == l_MigrationFields
                                                  : l_Migration.Rows[i].isEmpty());
  return 0;
}
