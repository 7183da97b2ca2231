// The users report of a full large module to PDF: 1000 users through the shipped
// template, from loading it to the written file (target: under 2 s).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "files/report/ReportEngine.h"
#include "files/report/ReportKinds.h"
#include "model/MainDM.h"

namespace {
constexpr int c_Users = 1000;

// Opens each table that is not yet active, then appends c_Users user records with varied fields,
// so the report has a known, repeatable data set.
void FillUsers(TdmMain& _Dm) {
  for (TMemTable* l_Table : _Dm.Tables())
    if (!l_Table->Active()) l_Table->Open();
  _Dm.LocalizeLookups();
  _Dm.InitDeviceSettings();
  // Roles cycle with i % 3: user 0 gets "U", 1 gets "M", 2 gets "A", 3 gets "U" again.
  const char* const c_Roles[] = {"U", "M", "A"};
  for (int i = 0; i < c_Users; ++i) {
    _Dm.mdUser.Append();
    // The number is zero-padded to four digits, so i = 7 gives "Felhasználó Kovács 0007".
    _Dm.User.NAME.SetAsString(QStringLiteral("Felhasználó Kovács %1").arg(i, 4, 10, QLatin1Char('0')));
    // Adding 1000000 keeps every number the same length: i = 42 gives "+36301000042".
    _Dm.User.PHONE_NUMBER.SetAsString(QStringLiteral("+3630%1").arg(1000000 + i));
    _Dm.User.USER_ROLE.SetAsString(c_Roles[i % 3]);
    _Dm.User.CALLBACK.SetAsInteger(i % 2);
    _Dm.User.OUT1.SetAsInteger(1);
    // Every fifth user (0, 5, 10, …) gets the long multi-item caption; all others get a single
    // item.
    _Dm.User.SHEMA_CAPTION.SetAsString(i % 5 == 0 ? "Hétköznap, Hétvége, Karbantartás, Takarítás, Éjszakai műszak"
                                                   : "Hétköznap");
    _Dm.mdUser.Post();
  }
}

// The data is filled once, outside the timed loop, so each iteration times only loading the
// template, preparing the report and exporting it to the same PDF path in the temporary folder.
void BM_UsersReportToPdf(benchmark::State& _State) {
  TdmMain l_Dm;
  FillUsers(l_Dm);
  QTemporaryDir l_Dir;
  const QString l_Template = QStringLiteral(VARNOK_SOURCE_DIR "/resources/Resources/ReportTemplates/Users.fr3");
  int l_Pages = 0;
  for (auto _ : _State) {
    TReport l_Report;
    BindReportDataSources(l_Report, l_Dm);
    if (!l_Report.LoadFromFile(l_Template)) {
      // A failed load marks the run as skipped with the report's own error text and ends it.
      _State.SkipWithError(l_Report.LastError().toUtf8().constData());
      return;
    }
    FillReportCaptions(l_Report, l_Dm, rtUser, QStringLiteral("Felhasználók"));
    if (!l_Report.PrepareReport() || !l_Report.ExportToPdf(l_Dir.filePath(QStringLiteral("users.pdf")))) {
      _State.SkipWithError(l_Report.LastError().toUtf8().constData());
      return;
    }
    // The page count of the last iteration is reported as the "pages" counter.
    l_Pages = static_cast<int>(l_Report.Prepared().m_Pages.size());
  }
  _State.counters["pages"] = l_Pages;
}
BENCHMARK(BM_UsersReportToPdf)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  // Text is measured with fonts; no window is shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return RunBenchmarks<QGuiApplication>(argc, argv);
}
