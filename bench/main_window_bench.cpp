// The main window with 1000 users: switching between the grid pages and typing into the
// user grid's filter row. Each action is timed from its start until the window has
// handled every event it caused (layout, repaint): the longest of these is the longest
// the window's event loop was kept busy by one action. Target: at most 50 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <algorithm>
#include <ctime>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

#include "BenchSupport.h"
#include "model/MainDM.h"
#include "ui/DataGrid.h"
#include "ui/GridPage.h"
#include "ui/Main.h"
#include "ui/MainPages.h"

namespace {
constexpr int c_Users = 1000;
constexpr int c_Rounds = 5;

// The program's main window and data module in a scratch folder, shown at its designed
// size, with c_Users users of mixed rules and roles.
class TFilledWindow {
public:
  TFilledWindow() {
    qputenv("VARNOK_HOME", m_Home.path().toUtf8());
    m_Main = std::make_unique<TfrmMain>();
    m_Model = std::make_unique<TdmMain>();
    m_Main->ConnectDataModule(*m_Model);
    m_Model->DataModuleCreate();
    m_Main->DoAfterCreated();
    m_Main->resize(TfrmMain::DesignedWidth, TfrmMain::DesignedHeight);
    m_Main->show();
    m_Main->DoAfterShow();
    // The status timer would talk to the link; the window's own work is measured here.
    m_Main->StatusTimer().stop();
    static const char* const c_Rules[] = {"", "A", "D"};
    static const char* const c_Roles[] = {"U", "M", "A"};
    TdmMain& l_Dm = *m_Model;
    l_Dm.mdUser.DisableControls();
    for (int i = 0; i < c_Users; ++i) {
      l_Dm.mdUser.Append();
      l_Dm.User.NAME.SetAsString(QStringLiteral("Felhasználó %1").arg(c_Users - i, 4, 10, QLatin1Char('0')));
      l_Dm.User.PHONE_NUMBER.SetAsString(QStringLiteral("+3630%1").arg(1000000 + 7 * i));
      l_Dm.User.OVR_TYPE.SetAsString(QString::fromLatin1(c_Rules[i % 3]));
      l_Dm.User.USER_ROLE.SetAsString(QString::fromLatin1(c_Roles[(i / 3) % 3]));
      l_Dm.User.SHEMA_CAPTION.SetAsString(QStringLiteral("Séma %1").arg(i % 17));
      l_Dm.mdUser.Post();
    }
    l_Dm.mdUser.EnableControls();
    QApplication::processEvents();
  }
  ~TFilledWindow() {
    m_Main->close();
    m_Main.reset();
    m_Model.reset();
    qunsetenv("VARNOK_HOME");
  }

  TfrmMain& Main() { return *m_Main; }
  TDataGrid* UserGrid() const { return static_cast<TGridPage*>(m_Main->PageController(mpUsers))->Grid(); }
  TdmMain& Model() { return *m_Model; }

private:
  QTemporaryDir m_Home;
  std::unique_ptr<TfrmMain> m_Main;
  std::unique_ptr<TdmMain> m_Model;
};

double ThreadCpuMs() {
  timespec l_Now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &l_Now);
  return l_Now.tv_sec * 1e3 + l_Now.tv_nsec / 1e6;
}

// One action: milliseconds from its start until the events it caused are handled, and
// the processor time the window's thread spent on it (the same figure on a machine
// whose cores are shared, where the wall time also counts the waits for a core).
struct TActionTime {
  double WallMs = 0;
  double CpuMs = 0;
};

TActionTime TimeAction(const std::function<void()>& _Action) {
  QElapsedTimer l_Timer;
  const double l_CpuStart = ThreadCpuMs();
  l_Timer.start();
  _Action();
  QApplication::processEvents();
  QApplication::processEvents();
  return {ElapsedMs(l_Timer), ThreadCpuMs() - l_CpuStart};
}

struct TStalls {
  double LongestMs = 0;
  double LongestCpuMs = 0;
  double TotalMs = 0;
  int Actions = 0;
  void Add(const TActionTime& _Time) {
    LongestMs = std::max(LongestMs, _Time.WallMs);
    LongestCpuMs = std::max(LongestCpuMs, _Time.CpuMs);
    TotalMs += _Time.WallMs;
    ++Actions;
  }
  void Report(benchmark::State& _State) const {
    _State.counters["longest_stall_ms"] = LongestMs;
    _State.counters["longest_cpu_ms"] = LongestCpuMs;
    _State.counters["mean_ms"] = TotalMs / Actions;
    _State.counters["actions"] = Actions;
  }
};

void BM_SwitchGridPages1000Users(benchmark::State& _State) {
  TFilledWindow l_Window;
  TMainPages* l_Pages = l_Window.Main().Pages();
  for (auto _ : _State) {
    TStalls l_Stalls;
    for (int l_Round = 0; l_Round < c_Rounds; ++l_Round)
      for (const int l_Page : {mpEventLog, mpUsers, mpTimers, mpUsers, mpShemas, mpConnection, mpUsers})
        l_Stalls.Add(TimeAction([&] { l_Pages->setCurrentIndex(l_Page); }));
    l_Stalls.Report(_State);
  }
}
BENCHMARK(BM_SwitchGridPages1000Users)->Iterations(1)->Unit(benchmark::kMillisecond);

// Typing and erasing filters on the name and phone columns, one key at a time.
void BM_FilterUserGrid1000Users(benchmark::State& _State) {
  TFilledWindow l_Window;
  l_Window.Main().Pages()->setCurrentIndex(mpUsers);
  QApplication::processEvents();
  TDataGrid* l_Grid = l_Window.UserGrid();
  const TUserFields& l_User = l_Window.Model().User;
  struct TTyping {
    const TMemField* Field;
    QString Keys;
  } const l_Typings[] = {{&l_User.PHONE_NUMBER, QStringLiteral("12*")}, {&l_User.NAME, QStringLiteral("felh*09")}};
  for (auto _ : _State) {
    TStalls l_Stalls;
    int l_Shown = c_Users;
    for (int l_Round = 0; l_Round < c_Rounds; ++l_Round)
      for (const TTyping& l_Typing : l_Typings) {
        QLineEdit* l_Cell = l_Grid->FilterHeader()->FilterCell(l_Grid->ColumnOf(*l_Typing.Field));
        l_Cell->setFocus();
        auto Key = [&](Qt::Key _Key, const QString& _Text) {
          l_Stalls.Add(TimeAction([&] {
            QKeyEvent l_Press(QEvent::KeyPress, _Key, Qt::NoModifier, _Text);
            QKeyEvent l_Release(QEvent::KeyRelease, _Key, Qt::NoModifier, _Text);
            QApplication::sendEvent(l_Cell, &l_Press);
            QApplication::sendEvent(l_Cell, &l_Release);
          }));
        };
        for (const QChar l_Char : l_Typing.Keys) Key(Qt::Key_unknown, QString(l_Char));
        l_Shown = std::min(l_Shown, l_Grid->model()->rowCount());
        for (int i = 0; i < l_Typing.Keys.size(); ++i) Key(Qt::Key_Backspace, QString());
      }
    if (l_Shown == c_Users || l_Grid->model()->rowCount() != c_Users) return _State.SkipWithError("filter did not apply");
    l_Stalls.Report(_State);
  }
}
BENCHMARK(BM_FilterUserGrid1000Users)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return RunBenchmarks<QApplication>(argc, argv);
}
