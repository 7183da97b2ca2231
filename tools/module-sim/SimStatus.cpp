// The module's live side: its clock, the status report and the system-log lines.
#include "base/Clock.h"
#include "module-sim/ModuleSim.h"

namespace {
const QString g_TimeFormat = QStringLiteral("yyyy.MM.dd. HH:mm:ss");
}  // namespace

// Formats days plus zero-padded hours, minutes and seconds. For example, 90061000 ms is 90061 s,
// which gives "1d 01:01:01". A negative input, such as the lagging uptimes in StatusReport during
// the first seconds, clamps to "0d 00:00:00".
QString TModuleSim::UptimeText(qint64 _Milliseconds) const {
  const qint64 l_Seconds = std::max<qint64>(0, _Milliseconds / 1000);
  return QStringLiteral("%1d %2:%3:%4")
      .arg(l_Seconds / 86400)
      .arg(l_Seconds / 3600 % 24, 2, 10, QLatin1Char('0'))
      .arg(l_Seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(l_Seconds % 60, 2, 10, QLatin1Char('0'));
}

// Takes no lock of its own, because it is called inside the m_Mutex sections of StatusReport and
// SystemLogLine. The clock offset moves the UTC time, then SYS:DATE.TZ is added as minutes. For
// example, 60 gives one hour ahead, and an empty or non-numeric value gives 0.
QDateTime TModuleSim::ModuleTimeLocked() const {
  QDateTime l_Utc = TClock::Now().toUTC().addMSecs(m_ClockOffsetMs);
  const int l_Shift = m_Settings.Value(QStringLiteral("SYS:DATE.TZ")).toInt();
  // Shown as the module's wall-clock time; the zone itself is the module's business.
  QDateTime l_Local = l_Utc.addSecs(l_Shift * 60);
  // Marked UTC so that formatting prints the shifted fields as they are, with no conversion to the
  // host's zone.
  l_Local.setTimeSpec(Qt::UTC);
  return l_Local;
}

QByteArray TModuleSim::StatusReport() {
  std::lock_guard l_Lock(m_Mutex);
  const qint64 l_Up = TClock::Elapsed() - m_StartedAt;
  // Live-looking values that move with the uptime but stay in a plausible band.
  const qint64 l_Phase = l_Up / 1000;
  QList<QPair<QString, QString>> l_Items = {
      {"DID", m_UID},
      {"TPv", "VARNOK GSM"},
      {"HWv", "2.1"},
      {"FWv", "3.07.12"},
      {"GSMP", "Telekom HU"},
      {"RFP", QString::number(-63 - static_cast<int>(l_Phase % 7))},
      {"GUTM", UptimeText(l_Up - 15000)},
      {"RFE", "-81"},
      {"VSU", QString::number(12180 + static_cast<int>(l_Phase % 11) * 7)},
      {"VSE", "11850"},
      {"DTS", ModuleTimeLocked().toString(g_TimeFormat)},
      {"SUTM", UptimeText(l_Up)},
      {"GIPA", "10.64.12.7"},
      {"IUTM", UptimeText(l_Up - 20000)},
  };
  // Adds IN1S to IN4S from the GATE:INn.POL settings and IN1V to IN4V from the input states, in
  // pairs.
  for (int i = 0; i < 4; ++i) {
    const QString l_N = QString::number(i + 1);
    l_Items.append(qMakePair("IN" + l_N + "S", m_Settings.Value("GATE:IN" + l_N + ".POL")));
    l_Items.append(qMakePair("IN" + l_N + "V", QString(m_Inputs[i] ? "1" : "0")));
  }
  l_Items.append(qMakePair(QStringLiteral("RE1"), QString(m_Outputs[0] ? "1" : "0")));
  l_Items.append(qMakePair(QStringLiteral("RE2"), QString(m_Outputs[1] ? "1" : "0")));
  l_Items.append(qMakePair(QStringLiteral("IRIP"), m_Settings.Value(QStringLiteral("REM:IPR1.IP"))));
  QByteArray l_Report;
  // Each item becomes "{KEY=VALUE}", in list order, with no separator between items.
  for (const auto& [l_Key, l_Value] : l_Items) l_Report += ('{' + l_Key + '=' + l_Value + '}').toUtf8();
  return l_Report;
}

QByteArray TModuleSim::SystemLogLine(const QString& _Tag, const QString& _Message) {
  std::lock_guard l_Lock(m_Mutex);
  const QDateTime l_Now = ModuleTimeLocked();
  // Runs from 1 to 9999 and wraps: 9998 gives 9999, and 9999 gives 1.
  m_LogSequence = m_LogSequence % 9999 + 1;
  const QString l_Stamp = QStringLiteral("#%1 %2").arg(m_LogSequence, 4, 10, QLatin1Char('0')).arg(l_Now.toString("yyyy.MM.dd HH:mm:ss"));
  // A tag that already starts with '<' is used as given; otherwise "GSM" becomes "<GSM>".
  const QString l_Tag = _Tag.startsWith(QLatin1Char('<')) ? _Tag : QLatin1Char('<') + _Tag + QLatin1Char('>');
  return (l_Stamp + l_Tag + QLatin1Char('(') + l_Now.toString("HH:mm:ss") + QStringLiteral(") ") + _Message + "\r\n").toUtf8();
}

QByteArray TModuleSim::PeriodicSystemLogLine() {
  QString l_Tag, l_Message;
  {
    std::lock_guard l_Lock(m_Mutex);
    const qint64 l_Up = TClock::Elapsed() - m_StartedAt;
    // Cycles GSM, PWR, NET and SYS, using the same formulas as StatusReport so the log matches the
    // report at that second.
    switch (m_PeriodicStep++ % 4) {
      case 0:
        l_Tag = "GSM";
        l_Message = QStringLiteral("signal %1 dBm").arg(-63 - static_cast<int>(l_Up / 1000 % 7));
        break;
      case 1:
        l_Tag = "PWR";
        l_Message = QStringLiteral("supply %1 mV").arg(12180 + static_cast<int>(l_Up / 1000 % 11) * 7);
        break;
      case 2:
        l_Tag = "NET";
        l_Message = "relay " + m_Settings.Value(QStringLiteral("REM:IPR1.IP")) + " keep-alive";
        break;
      default:
        l_Tag = "SYS";
        l_Message = "uptime " + UptimeText(l_Up);
        break;
    }
  }
  // Called after the scope closes because SystemLogLine locks m_Mutex itself.
  return SystemLogLine(l_Tag, l_Message);
}
