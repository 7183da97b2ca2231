/*
 * Loads an installer settings file and checks it line by line against the listed settings and the
 * model's value rules. Load resets the state, reads and decodes the whole file, passes each line
 * to Take, and sorts the accepted lines into ListedSettings() order. Take rejects blank or comment
 * lines quietly, and through Problem it records every bad line as a message with the path and line
 * number. m_FirstLines holds the first line of each setting, and Take uses it to catch repeats.
 */
#include "ctl/InstallerSettingsFile.h"

#include <QStringDecoder>
#include <algorithm>

#include "base/RegularFile.h"
#include "model/MainDM.h"

// A secret line whose value is exactly this text is kept, so the module's value is not changed.
const QString g_HiddenSecret = QStringLiteral("***");

namespace {
// For example, a 70-character text is shown as its first 60 characters followed by "...".
constexpr qsizetype c_ShownLength = 60;
constexpr char16_t c_Delete = 0x7F;

// Counts the C0 characters below space (tab, CR and LF among them) and DEL; characters from 0x80
// up are not counted.
bool IsControl(QChar _Character) { return _Character.unicode() < u' ' || _Character.unicode() == c_Delete; }
}  // namespace

// Keeps the first entry for each key in g_AllSettings order; keys A, B, A give A, B.
std::vector<TDeviceSettingsKey> ListedSettings() {
  std::vector<TDeviceSettingsKey> l_Listed;
  for (const TDeviceSettingsKey& l_Entry : g_AllSettings) {
    const bool l_Seen = std::any_of(l_Listed.begin(), l_Listed.end(), [&](const TDeviceSettingsKey& _Listed) {
      return QLatin1String(_Listed.m_Key) == QLatin1String(l_Entry.m_Key);
    });
    if (!l_Seen) l_Listed.push_back(l_Entry);
  }
  return l_Listed;
}

QString ShownText(const QString& _Text) {
  QString l_Shown = _Text.left(c_ShownLength);
  // Only the kept part is scanned, and each control character there becomes "?"; a text of exactly
  // 60 characters gets no "...".
  for (QChar& l_Character : l_Shown)
    if (IsControl(l_Character)) l_Character = QLatin1Char('?');
  return _Text.size() > c_ShownLength ? l_Shown + QStringLiteral("...") : l_Shown;
}

bool TInstallerSettingsFile::Load(const QString& _Path, TdmMain& _Model) {
  // Everything is cleared first, so the same object can load another file.
  m_Path = _Path;
  m_Lines.clear();
  m_FirstLines.clear();
  m_Problems.clear();
  QByteArray l_Bytes;
  QString l_Error;
  if (!ReadRegularFile(_Path, MaxSize, l_Bytes, &l_Error)) {
    m_Problems << l_Error;
    return false;
  }
  // A UTF-8 error anywhere rejects the whole file before any line is taken.
  QStringDecoder l_Decoder(QStringDecoder::Utf8);
  const QString l_Text = l_Decoder(l_Bytes);
  if (l_Decoder.hasError()) {
    m_Problems << _Path + QStringLiteral(": not UTF-8 text");
    return false;
  }
  // Splitting on LF and then chopping one trailing CR accepts both LF and CRLF files; a final
  // newline leaves an empty last line, which Take skips as blank.
  const QStringList l_Lines = l_Text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < l_Lines.size(); ++i) {
    QString l_Line = l_Lines[i];
    if (l_Line.endsWith(QLatin1Char('\r'))) l_Line.chop(1);
    Take(static_cast<int>(i + 1), l_Line, _Model);
  }
  // Orders are unique because repeats are rejected, so the unstable sort still gives a fixed
  // order.
  std::sort(m_Lines.begin(), m_Lines.end(),
            [](const TSettingsLine& _Left, const TSettingsLine& _Right) { return _Left.m_Order < _Right.m_Order; });
  // A false result still leaves every good line in m_Lines.
  return m_Problems.isEmpty();
}

void TInstallerSettingsFile::Take(int _Number, const QString& _Line, TdmMain& _Model) {
  // Only a "#" in the first column marks a comment; "  # x" goes on and fails as not KEY=VALUE, or
  // as an unknown key.
  if (_Line.trimmed().isEmpty() || _Line.startsWith(QLatin1Char('#'))) return;
  // The split is at the first "=", so "K=a=b" gives key K and value "a=b"; the key is not trimmed,
  // so "K =v" is an unknown key.
  const qsizetype l_Equal = _Line.indexOf(QLatin1Char('='));
  if (l_Equal < 0) return Problem(_Number, ShownText(_Line), QStringLiteral("not KEY=VALUE"));
  const QString l_Key = _Line.left(l_Equal);
  const QString l_Value = _Line.mid(l_Equal + 1);

  static const std::vector<TDeviceSettingsKey> s_Listed = ListedSettings();
  const auto l_Setting = std::find_if(s_Listed.begin(), s_Listed.end(),
                                      [&](const TDeviceSettingsKey& _Entry) { return l_Key == QLatin1String(_Entry.m_Key); });
  if (l_Setting == s_Listed.end()) return Problem(_Number, ShownText(l_Key), QStringLiteral("not an installer setting"));
  // The setting's index in s_Listed becomes m_Order.
  const int l_Order = static_cast<int>(l_Setting - s_Listed.begin());
  // The first line is recorded before its value is checked, so a repeat is reported even when the
  // first line was itself rejected.
  if (m_FirstLines.contains(l_Order))
    return Problem(_Number, l_Key, QStringLiteral("given again (first on line %1)").arg(m_FirstLines.value(l_Order)));
  m_FirstLines.insert(l_Order, _Number);

  // Takes the setting's field from the model's DeviceSettings through the entry's pointer to
  // member.
  const TMemField l_Field = _Model.DeviceSettings.*(l_Setting->m_Field);
  const bool l_Secret = _Model.IsSecretSetting(l_Field);
  // A secret is shown by its key alone, so its value never appears in a message.
  const QString l_Shown = l_Secret ? l_Key : l_Key + QLatin1Char('=') + ShownText(l_Value);
  // m_Kept is set only for a secret whose value is exactly "***"; for a setting that is not
  // secret, "***" is checked like any other value.
  const TSettingsLine l_Taken{_Number, l_Order, *l_Setting, l_Value, l_Secret && l_Value == g_HiddenSecret};
  if (!l_Taken.m_Kept) {
    // CR and LF are named by the value rules with the others that may not be sent.
    const bool l_Control = std::any_of(l_Value.begin(), l_Value.end(), [](QChar _Character) {
      return IsControl(_Character) && _Character != QLatin1Char('\r') && _Character != QLatin1Char('\n');
    });
    if (l_Control) return Problem(_Number, l_Shown, QStringLiteral("holds a control character"));
    // The model's rules run only after the control-character check; any non-empty text they return
    // rejects the line.
    if (const QString l_Problem = _Model.DeviceSettingValueProblem(l_Field, l_Value); !l_Problem.isEmpty())
      return Problem(_Number, l_Shown, l_Problem);
  }
  m_Lines.push_back(l_Taken);
}

void TInstallerSettingsFile::Problem(int _Number, const QString& _Shown, const QString& _Reason) {
  // Problems come out as "PATH:LINE: shown: reason".
  m_Problems << QStringLiteral("%1:%2: %3: %4").arg(m_Path).arg(_Number).arg(_Shown, _Reason);
}
