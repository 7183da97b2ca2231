/*
 * A modal dialog that edits one weekly schema row: a name and a begin and end time for each
 * weekday and the holiday. SetDataSource chooses the fields and table and must come before
 * showing; showEvent loads the values and puts Sunday first or last according to the device's
 * first-weekday setting. accept checks the name and every time window, then WriteRow stores the
 * times and asks AppendOrChangeRecord to write the row, putting the old values back when that
 * fails. Sunday has two editor pairs kept in step, and only one pair is visible at a time.
 */
#include "ui/ShemaOperationDlg.h"

#include <algorithm>
#include <vector>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "model/DateTimeValue.h"
#include "model/MainDM.h"
#include "model/MemTable.h"
#include "model/TextBuffer.h"
#include "transfer/DataTransferDlg.h"
#include "ui/DialogParts.h"
#include "ui/EditorValidation.h"
#include "ui/FormPosition.h"
#include "ui/MessageDlg.h"

namespace {

// Looks a text up by its entry name.
QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }

const QString c_TimeFormat = QStringLiteral("HH:mm");
// The table whose schemas get the open and close headings.
const QString c_GlobalShemaTable = QStringLiteral("FSCH");
// The first weekday setting that puts Sunday at the end of the week.
const QString c_MondayFirst = QStringLiteral("mon");

QTimeEdit* TimeEditor(QWidget* _Parent) {
  auto* l_Editor = new QTimeEdit(_Parent);
  l_Editor->setDisplayFormat(c_TimeFormat);
  l_Editor->setAlignment(Qt::AlignCenter);
  l_Editor->setButtonSymbols(QAbstractSpinBox::NoButtons);
  return l_Editor;
}

// Pairs a label's object name with its shown caption.
struct TDayCaption {
  const char* LabelName;
  const char* Caption;
};
// Monday .. Saturday, Sunday after Saturday, then the holiday.
constexpr TDayCaption c_Days[ShemaDayCount] = {
    {"lblMonday", "Hétfő"},    {"lblTuesday", "Kedd"},     {"lblWednesday", "Szerda"}, {"lblThursday", "Csütörtök"},
    {"lblFriday", "Péntek"},   {"lblSaturday", "Szombat"}, {"lblSunday", "Vasárnap"},  {"lblHoliday", "Ünnep"}};

// Only the time of day of the stored value is shown.
void ShowTime(QTimeEdit* _Editor, TMemField _Field) { _Editor->setTime(DateTimeValueToTime(_Field.AsDateTime())); }

}  // namespace

TfrmShemaOperationDlg::TfrmShemaOperationDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(SectionName);
  setModal(true);
  setWindowTitle(Text("pnlShema"));

  m_dbteName = new QLineEdit(this);
  m_dbteName->setObjectName(QStringLiteral("dbteName"));
  auto* l_Grid = new QGridLayout;
  l_Grid->addWidget(BuddyLabel(this, "lblName", QStringLiteral("Megnevezés"), m_dbteName), 0, 0);
  l_Grid->addWidget(m_dbteName, 0, 1, 1, 2);
  // The headings follow the kind of schema (SetDataSource), so they carry no name the
  // translation would lay its own text over.
  m_lblBegin = new QLabel(this);
  m_lblEnd = new QLabel(this);
  for (QLabel* l_Heading : {m_lblBegin, m_lblEnd}) l_Heading->setAlignment(Qt::AlignCenter);
  l_Grid->addWidget(m_lblBegin, 1, 1);
  l_Grid->addWidget(m_lblEnd, 1, 2);

  // Created in the order the rows show, which is the tab order.
  m_SundayFirst = AddDay(l_Grid, 2, "lblSundayFirst", QString::fromUtf8(c_Days[SundayRow].Caption));
  for (int l_Row = 0; l_Row < ShemaDayCount; ++l_Row)
    m_Rows[l_Row] = AddDay(l_Grid, l_Row + 3, c_Days[l_Row].LabelName, QString::fromUtf8(c_Days[l_Row].Caption));
  // The two Sunday pairs stand for the same two fields: each shows what the other holds.
  const auto l_Twin = [](QTimeEdit* _One, QTimeEdit* _Other) {
    // A time edit emits timeChanged only for a different time, so each twin copies once and the
    // exchange stops.
    connect(_One, &QTimeEdit::timeChanged, _Other, [_Other](QTime _Time) { _Other->setTime(_Time); });
    connect(_Other, &QTimeEdit::timeChanged, _One, [_One](QTime _Time) { _One->setTime(_Time); });
  };
  l_Twin(m_SundayFirst.m_Begin, m_Rows[SundayRow].m_Begin);
  l_Twin(m_SundayFirst.m_End, m_Rows[SundayRow].m_End);
  for (QTimeEdit* l_Editor : {m_Rows[HolidayRow].m_Begin, m_Rows[HolidayRow].m_End}) {
    QPalette l_Palette = l_Editor->palette();
    l_Palette.setColor(QPalette::Base, HolidayColour);
    // Dark text on the light colour in every theme.
    l_Palette.setColor(QPalette::Text, Qt::black);
    l_Editor->setPalette(l_Palette);
    l_Editor->setAutoFillBackground(true);
  }

  m_btnWrite = DialogButton(this, "btnWrite", QStringLiteral("Írás"), bdDefault);
  m_btnCancel = DialogButton(this, "btnCancel", QStringLiteral("Mégse"), bdNoAutoDefault);
  connect(m_btnWrite, &QPushButton::clicked, this, &TfrmShemaOperationDlg::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &TfrmShemaOperationDlg::reject);
  QHBoxLayout* l_Buttons = RightButtonRow({m_btnWrite, m_btnCancel});
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(l_Grid);
  l_Layout->addLayout(l_Buttons);
  // A fixed size lets the dialog follow its contents when the Sunday rows swap.
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
  // Sunday starts last; showEvent places it from the settings.
  PlaceSunday(false);
}

TfrmShemaOperationDlg::TDayEditors TfrmShemaOperationDlg::AddDay(QGridLayout* _Grid, int _GridRow,
                                                                 const char* _LabelName, const QString& _Caption) {
  TDayEditors l_Day;
  l_Day.m_Label = new QLabel(_Caption, this);
  l_Day.m_Label->setObjectName(QString::fromLatin1(_LabelName));
  l_Day.m_Begin = TimeEditor(this);
  l_Day.m_End = TimeEditor(this);
  // The label's shortcut focuses the begin time.
  l_Day.m_Label->setBuddy(l_Day.m_Begin);
  _Grid->addWidget(l_Day.m_Label, _GridRow, 0);
  _Grid->addWidget(l_Day.m_Begin, _GridRow, 1);
  _Grid->addWidget(l_Day.m_End, _GridRow, 2);
  return l_Day;
}

QTimeEdit* TfrmShemaOperationDlg::BeginEdit(int _Row) const {
  // Sunday gives the visible pair; a row out of range gives null.
  if (_Row == SundayRow && m_SundayFirstShown) return m_SundayFirst.m_Begin;
  return _Row >= 0 && _Row < ShemaDayCount ? m_Rows[_Row].m_Begin : nullptr;
}

QTimeEdit* TfrmShemaOperationDlg::EndEdit(int _Row) const {
  if (_Row == SundayRow && m_SundayFirstShown) return m_SundayFirst.m_End;
  return _Row >= 0 && _Row < ShemaDayCount ? m_Rows[_Row].m_End : nullptr;
}

void TfrmShemaOperationDlg::SetDataSource(const TShemaFieldSet& _Fields, const QString& _TableName) {
  m_Fields = _Fields;
  m_TableName = _TableName;
  // Timed schemas are known by their table name alone.
  const bool l_Timed = _TableName == c_GlobalShemaTable;
  m_lblBegin->setText(Text(l_Timed ? "pnlOpen" : "pnlBegin") + QLatin1Char(':'));
  m_lblEnd->setText(Text(l_Timed ? "pnlClose" : "pnlEnd") + QLatin1Char(':'));
  // At least 1, so a field size of 0 still gives a length of 1.
  m_dbteName->setMaxLength(std::max(1, _Fields.m_Name.Size()));
}

void TfrmShemaOperationDlg::ShowValues() {
  // Only the main rows are loaded; the Sunday-first pair follows through its twin connections.
  m_dbteName->setText(m_Fields.m_Name.AsString());
  for (int l_Row = 0; l_Row < ShemaDayCount; ++l_Row) {
    ShowTime(m_Rows[l_Row].m_Begin, m_Fields.m_Days[l_Row].m_Begin);
    ShowTime(m_Rows[l_Row].m_End, m_Fields.m_Days[l_Row].m_End);
  }
}

void TfrmShemaOperationDlg::PlaceSunday(bool _First) {
  m_SundayFirstShown = _First;
  for (QWidget* l_Widget : {static_cast<QWidget*>(m_SundayFirst.m_Label), static_cast<QWidget*>(m_SundayFirst.m_Begin),
                            static_cast<QWidget*>(m_SundayFirst.m_End)})
    l_Widget->setVisible(_First);
  const TDayEditors& l_Last = m_Rows[SundayRow];
  for (QWidget* l_Widget :
       {static_cast<QWidget*>(l_Last.m_Label), static_cast<QWidget*>(l_Last.m_Begin), static_cast<QWidget*>(l_Last.m_End)})
    l_Widget->setVisible(!_First);
}

bool TfrmShemaOperationDlg::ShowModal() { return exec() == QDialog::Accepted; }

void TfrmShemaOperationDlg::showEvent(QShowEvent* _Event) {
  ShowValues();
  const TdmMain* l_Data = dmMain();
  // Without a module Sunday stays last; any first-weekday value other than "mon" puts it first.
  PlaceSunday(l_Data != nullptr && l_Data->DeviceSettings.FIRST_WEEKDAY.AsString() != c_MondayFirst);
  const bool l_New = m_EditState == StateInsert;
  // The name can be typed only for a new row, and WriteRow writes it only then.
  m_dbteName->setEnabled(l_New);
  // Sized before centring, so the final size is centred.
  adjustSize();
  CentreForm(this);
  QDialog::showEvent(_Event);
  if (l_New) m_dbteName->setFocus(Qt::OtherFocusReason);
  else m_Rows[0].m_Begin->setFocus(Qt::OtherFocusReason);
}

const TfrmShemaOperationDlg::TDayEditors* TfrmShemaOperationDlg::WrongWindow() const {
  // Sunday shown first is checked first; both Sunday pairs hold the same times.
  std::vector<const TDayEditors*> l_Order{&m_SundayFirst};
  // A begin later than its end is wrong; equal times such as 00:00 to 00:00 pass. The first wrong
  // pair in this order is returned.
  for (const TDayEditors& l_Day : m_Rows) l_Order.push_back(&l_Day);
  for (const TDayEditors* l_Day : l_Order)
    if (l_Day->m_Begin->time() > l_Day->m_End->time()) return l_Day;
  return nullptr;
}

bool TfrmShemaOperationDlg::WriteRow() {
  // accept has already checked that the table exists.
  TMemTable& l_Table = *m_Fields.m_Name.Table();
  // What the row held, to give it back when the module refuses the schema.
  const QString l_OldName = m_Fields.m_Name.AsString();
  // The times are kept as the plain values AsDateTime returns.
  std::array<std::pair<double, double>, ShemaDayCount> l_OldTimes;
  for (int l_Row = 0; l_Row < ShemaDayCount; ++l_Row)
    l_OldTimes[l_Row] = {m_Fields.m_Days[l_Row].m_Begin.AsDateTime(), m_Fields.m_Days[l_Row].m_End.AsDateTime()};
  const auto l_Assign = [this](const QString& _Name, const auto& _TimeOf) {
    // An existing row keeps its name.
    if (m_EditState == StateInsert) m_Fields.m_Name.SetAsString(_Name);
    for (int l_Row = 0; l_Row < ShemaDayCount; ++l_Row) {
      m_Fields.m_Days[l_Row].m_Begin.SetAsDateTime(_TimeOf(l_Row, true));
      m_Fields.m_Days[l_Row].m_End.SetAsDateTime(_TimeOf(l_Row, false));
    }
  };

  // Editing starts only when the row is not being edited already; if it cannot start, nothing is
  // changed.
  if (!l_Table.IsEditing() && !l_Table.Edit()) return false;
  l_Assign(m_dbteName->text(), [this](int _Row, bool _Begin) {
    const TDayEditors& l_Day = m_Rows[_Row];
    // Only the main rows are read: the Sunday-first pair holds the same times.
    return TimeOfDayToDateTimeValue((_Begin ? l_Day.m_Begin : l_Day.m_End)->time());
  });
  // Success ends here and the dialog closes.
  if (AppendOrChangeRecord(m_TableName, m_EditState, true, true, false)) return true;

  // The write posted the row first: without this a cancel would leave the refused times
  // in the table, shown as if the module held them.
  const bool l_WasEditing = l_Table.IsEditing();
  if (!l_WasEditing && !l_Table.Edit()) return false;
  l_Assign(l_OldName, [&l_OldTimes](int _Row, bool _Begin) {
    return _Begin ? l_OldTimes[_Row].first : l_OldTimes[_Row].second;
  });
  // The row is posted only if the restore started its edit; otherwise it is left in the state it
  // was found in.
  if (!l_WasEditing) l_Table.Post();
  return false;
}

void TfrmShemaOperationDlg::accept() {
  // An empty name is reported before the name rule is checked.
  if (m_dbteName->text().isEmpty()) {
    ShowWarning(this, Text("pnlGetNameOfShema"));
    // When editing an existing row the name editor is disabled, so focus stays where it is.
    if (m_dbteName->isEnabled()) m_dbteName->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!IsValidData(m_dbteName, m_dbteName->text(), Text("pnlWrongName"), vtName)) {
    m_dbteName->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (const TDayEditors* l_Wrong = WrongWindow()) {
    ShowError(this, Text("pnlInvalidPeriods"));
    // The pair that is shown: a hidden Sunday pair has its twin on screen.
    QTimeEdit* l_Editor = l_Wrong->m_Begin->isVisible() ? l_Wrong->m_Begin : BeginEdit(SundayRow);
    l_Editor->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Without a table, or when the write fails, the dialog stays open.
  if (m_Fields.m_Name.Table() == nullptr || !WriteRow()) return;
  QDialog::accept();
}
