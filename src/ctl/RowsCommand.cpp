// "rows TABLE": a whole module table read through the program's own read path and record
// codecs into the data module's table, printed one JSON object per row.
#include <unistd.h>

#include "ctl/CtlCommand.h"
#include "ctl/CtlDataModule.h"
#include "ctl/ModuleSession.h"
#include "ctl/TerminalProgress.h"
#include "model/MainDM.h"
#include "model/records/RecordText.h"
#include "transfer/OperationRunner.h"
#include "transfer/RecordReadOperation.h"

namespace {
// How each module table is read and where its rows land.
struct TRowsTable {
  // Also the key RunRows and ReadModuleTable look up by.
  const char* Name;    // the module's long table name
  const char* Filter;  // every record
  // A member pointer to the table the rows are printed from. It is nullptr for HOL, whose entries
  // PrintRows takes from Holidays().
  TMemTable TdmMain::*Table;
  // Decodes one record line into the data module and returns false for a record it cannot read.
  bool (*Append)(TdmMain&, const QString&);
};

// Indices here equal those of RowsTableNames, which ReadModuleTable and RunRows use to find an
// entry.
const TRowsTable c_RowsTables[] = {
    {"USER", "${name}&c$''", &TdmMain::mdUser, [](TdmMain& _Dm, const QString& _Line) { return _Dm.AppendUser(_Line); }},
    {"APPIDS", "${uname}&C$''", &TdmMain::mdAppids,
     [](TdmMain& _Dm, const QString& _Line) { return _Dm.AppendAppid(_Line, false); }},
    {"SCHEMAS", "${name}&c$''", &TdmMain::mdShemas,
     [](TdmMain& _Dm, const QString& _Line) { return _Dm.AppendShema(_Line); }},
    {"FSCH", "${name}&c$''", &TdmMain::mdGlobalShemas,
     [](TdmMain& _Dm, const QString& _Line) { return _Dm.AppendGlobalShema(_Line); }},
    {"HOL", "${date}&c$''", nullptr, [](TdmMain& _Dm, const QString& _Line) { return _Dm.CreateHoliday(_Line, true); }},
    {"LOG", "${type}&c$''", &TdmMain::mdEventLog,
     [](TdmMain& _Dm, const QString& _Line) { return _Dm.AppendEventLog(_Line); }},
    {"TRANSL", "${key}&c$''", &TdmMain::mdLocalization,
     [](TdmMain& _Dm, const QString& _Line) { return _Dm.SetLocalization(_Line); }},
};

// Escapes the quote, the backslash and every character below 0x20. Every other UTF-16 unit is
// copied unchanged.
QString JsonString(const QString& _Text) {
  QString l_Json;
  l_Json.reserve(_Text.size() + 2);
  l_Json += QLatin1Char('"');
  for (QChar l_Character : _Text) {
    switch (l_Character.unicode()) {
      case u'"': l_Json += QStringLiteral("\\\""); break;
      case u'\\': l_Json += QStringLiteral("\\\\"); break;
      case u'\n': l_Json += QStringLiteral("\\n"); break;
      case u'\r': l_Json += QStringLiteral("\\r"); break;
      case u'\t': l_Json += QStringLiteral("\\t"); break;
      default:
        if (l_Character.unicode() < 0x20)
          l_Json += QStringLiteral("\\u%1").arg(l_Character.unicode(), 4, 16, QLatin1Char('0'));
        else
          l_Json += l_Character;
    }
  }
  l_Json += QLatin1Char('"');
  return l_Json;
}

// An empty string, or a date whose module text is empty, prints null just as a null field does.
QString JsonValue(TMemField _Field) {
  if (_Field.IsNull()) return QStringLiteral("null");
  switch (_Field.Type()) {
    case ftBoolean: return _Field.AsBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    case ftInteger:
    case ftSmallInt: return QString::number(_Field.AsInteger());
    case ftDateTime: {
      const QString l_Text = ModuleDateTimeText(_Field.AsDateTime());
      return l_Text.isEmpty() ? QStringLiteral("null") : JsonString(l_Text);
    }
    case ftString: {
      const QString l_Text = _Field.AsString();
      return l_Text.isEmpty() ? QStringLiteral("null") : JsonString(l_Text);
    }
    case ftBlob:
    case ftPicture: break;
  }
  // Blobs, pictures and any type not listed become a base64 string; for example, the bytes "AB"
  // give "QUI=".
  return JsonString(QString::fromLatin1(_Field.AsBytes().toBase64()));
}

// The current row, fields in column order.
QString RowJson(TMemTable& _Table) {
  QStringList l_Members;
  for (int i = 0; i < _Table.FieldCount(); ++i) {
    const TMemField l_Field = _Table.Field(i);
    l_Members << JsonString(l_Field.Name()) + QLatin1Char(':') + JsonValue(l_Field);
  }
  return QLatin1Char('{') + l_Members.join(QLatin1Char(',')) + QLatin1Char('}');
}

// HOL rows are printed as {"DATE":"yyyy.MM.dd"}, one per holiday entry.
void PrintRows(TdmMain& _Dm, const TRowsTable& _Kind) {
  if (!_Kind.Table) {
    for (int i = 0; i < _Dm.Holidays().Count(); ++i)
      PrintLine(QStringLiteral("{\"DATE\":") +
                JsonString(_Dm.Holidays().Entry(i).m_Date.toString(QStringLiteral("yyyy.MM.dd"))) + QLatin1Char('}'));
    return;
  }
  TMemTable& l_Table = _Dm.*_Kind.Table;
  // App IDs are shown per user in the program; here every one of them.
  l_Table.SetFiltered(false);
  // Moves the table's cursor; every row from First to Eof is printed.
  for (l_Table.First(); !l_Table.Eof(); l_Table.Next()) PrintLine(RowJson(l_Table));
}

const QStringList& RowsTableNames() {
  // Built once, on the first call, in c_RowsTables order.
  static const QStringList s_Names = [] {
    QStringList l_All;
    for (const TRowsTable& l_Kind : c_RowsTables) l_All << QString::fromLatin1(l_Kind.Name);
    return l_All;
  }();
  return s_Names;
}
}  // namespace

// Returns ceSuccess, ceRefused when the module turns the read down, or the code PrintError gives
// for any other failure.
int ReadModuleTable(TdmMain& _Dm, const QString& _Table, const QString& _What) {
  const qsizetype l_Index = RowsTableNames().indexOf(_Table);
  if (l_Index < 0) return PrintError(_What + QStringLiteral(": unknown table ") + _Table);
  const TRowsTable& l_Kind = c_RowsTables[l_Index];
  QString l_Failed;
  TRecordReadOperation l_Read(_What, _Table, QString::fromLatin1(l_Kind.Filter), [&](const QString& _Record) {
    // After the first unreadable record, later records are no longer appended, but the read runs
    // on. Only that first record is reported.
    if (l_Failed.isEmpty() && !l_Kind.Append(_Dm, _Record)) l_Failed = _Record;
  });
  // The bar goes to standard error and is drawn only on a terminal, so standard output carries
  // nothing but the JSON rows.
  TTerminalProgress l_Progress(stderr, isatty(STDERR_FILENO) != 0);
  const TOperationResult l_Result = OperationRunner().Run(l_Read, l_Progress);
  if (!l_Result.Succeeded()) {
    if (l_Result.Status == TOperationStatus::osModuleError) {
      PrintError(QStringLiteral("%1 refused by the module (error %2)").arg(_What).arg(l_Result.ModuleError));
      return ceRefused;
    }
    return PrintError(_What + " stopped: " + l_Result.Text());
  }
  // Checked only after the read succeeded, so a transfer failure takes precedence.
  if (!l_Failed.isEmpty()) return PrintError(_What + ": a record the program cannot read: " + l_Failed);
  return ceSuccess;
}

int RunRows(TModuleSession&, const QStringList& _Args) {
  if (_Args.size() != 1 || !RowsTableNames().contains(_Args[0]))
    return PrintError(QStringLiteral("usage: rows TABLE, TABLE one of ") + RowsTableNames().join(QStringLiteral(", ")));
  TdmMain l_Dm;
  PrepareDataModule(l_Dm);
  if (const int l_Exit = ReadModuleTable(l_Dm, _Args[0], QStringLiteral("rows ") + _Args[0]); l_Exit != ceSuccess)
    return l_Exit;
  // RunRows checked the name above, so indexOf cannot return -1 here.
  PrintRows(l_Dm, c_RowsTables[RowsTableNames().indexOf(_Args[0])]);
  return ceSuccess;
}
