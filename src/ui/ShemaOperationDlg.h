#pragma once
#include <QColor>
#include <QDialog>
#include <QString>
#include <array>

#include "base/CommonTypes.h"
#include "model/records/ShemaRecord.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

// One weekly schedule of either kind: an access schema ("SCHEMAS") or a timed-control
// schema ("FSCH"). The name (new schemas only) and a begin and an end time for every
// weekday and for holidays. "Írás" checks the windows and writes the row to the module;
// the dialog closes only once the module took it. The caller appends or picks the row,
// binds the dialog, sets the caption and the edit state, and after the dialog posts or
// cancels the row. Created once at start-up and reused for both kinds.
class TfrmShemaOperationDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("ShemaOperationDlg");
  // The holiday window's editors are painted in this colour.
  static inline const QColor HolidayColour{255, 179, 179};
  // Rows of the day editors: Monday .. Sunday as in the records, then the holiday.
  static constexpr int HolidayRow = ShemaDayCount - 1;
  static constexpr int SundayRow = HolidayRow - 1;

  explicit TfrmShemaOperationDlg(QWidget* _Parent = nullptr);

  // Binds every editor to _Fields (the table's row being edited or inserted) and takes the
  // column headings of the kind: _TableName "FSCH" opens and closes, anything else begins
  // and ends. Call before every showing: the last binding stays in force.
  void SetDataSource(const TShemaFieldSet& _Fields, const QString& _TableName);
  // StateInsert: a new schema, the name can be given; StateEdit: the current one.
  void SetEditState(TEditState _State) { m_EditState = _State; }
  TEditState EditState() const { return m_EditState; }
  // Shows the dialog modally; true when the row was written ("Írás").
  bool ShowModal();

  QLineEdit* NameEdit() const { return m_dbteName; }
  // The editors of day _Row (0 Monday .. 6 Sunday, 7 holiday); Sunday's are the pair shown.
  QTimeEdit* BeginEdit(int _Row) const;
  QTimeEdit* EndEdit(int _Row) const;
  // Sunday's pair before Monday (_First) or after Saturday.
  QTimeEdit* SundayBeginEdit(bool _First) const { return _First ? m_SundayFirst.m_Begin : m_Rows[SundayRow].m_Begin; }
  QTimeEdit* SundayEndEdit(bool _First) const { return _First ? m_SundayFirst.m_End : m_Rows[SundayRow].m_End; }
  bool SundayFirst() const { return m_SundayFirstShown; }
  QLabel* BeginHeading() const { return m_lblBegin; }
  QLabel* EndHeading() const { return m_lblEnd; }
  QPushButton* WriteButton() const { return m_btnWrite; }
  QPushButton* CancelButton() const { return m_btnCancel; }

  // "Írás": stays open with a warning or an error while the name or a window is wrong or
  // the module did not take the schema.
  void accept() override;

protected:
  void showEvent(QShowEvent* _Event) override;

private:
  struct TDayEditors {
    QLabel* m_Label = nullptr;
    QTimeEdit* m_Begin = nullptr;
    QTimeEdit* m_End = nullptr;
  };
  TDayEditors AddDay(QGridLayout* _Grid, int _GridRow, const char* _LabelName, const QString& _Caption);
  void ShowValues();
  void PlaceSunday(bool _First);
  // The first pair (in the order the windows are checked) whose begin is after its end.
  const TDayEditors* WrongWindow() const;
  // Writes the editors into the row and the row to the module; on failure the row gets
  // back what it held before.
  bool WriteRow();

  QLineEdit* m_dbteName = nullptr;
  QLabel* m_lblBegin = nullptr;
  QLabel* m_lblEnd = nullptr;
  TDayEditors m_SundayFirst;
  std::array<TDayEditors, ShemaDayCount> m_Rows;
  QPushButton* m_btnWrite = nullptr;
  QPushButton* m_btnCancel = nullptr;

  TShemaFieldSet m_Fields;
  QString m_TableName;
  TEditState m_EditState = StateEdit;
  bool m_SundayFirstShown = false;
};
