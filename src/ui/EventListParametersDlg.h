#pragma once
#include "ui/ReadQueryDlg.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;

// The event-log query asked before the event log is read: user, event type and the
// period's begin and end, each optional, turned into the read's filter expression. The
// lists come from the data module when the dialog opens and the dates show in the
// module's date format; every field starts empty. Created once at start-up and reused.
class TfrmEventListParametersDlg : public TReadQueryDlg {
public:
  static inline const QString SectionName = QStringLiteral("EventListParametersDlg");
  // The module's event keys a refused call is asked for by.
  static inline const QString CallType = QStringLiteral("ltType_gcall");
  static inline const QString DeniedResult = QStringLiteral("ltCallRight_deny");

  explicit TfrmEventListParametersDlg(QWidget* _Parent = nullptr);

  // Shows the dialog modally. "Olvasás" returns true with the expression; "Mégse"
  // returns false with the empty text.
  bool GetEventLogParameters(QString& _Parameters);
  TRecordFilter Filter() const override;
  // Empties the fields, refills the lists and takes the module's date format, as every
  // opening does.
  void Prepare();

  QComboBox* UserBox() const { return m_lcPhoneNumber; }
  QComboBox* EventTypeBox() const { return m_dblcEventType; }
  QCheckBox* BeginCheck() const { return m_cbBegin; }
  QCheckBox* EndCheck() const { return m_cbEnd; }
  QDateTimeEdit* BeginEdit() const { return m_deBegin; }
  QDateTimeEdit* EndEdit() const { return m_deEnd; }

  // Refuses a user name the module would not take, with its message.
  void accept() override;

protected:
  void showEvent(QShowEvent* _Event) override;

private:
  QComboBox* m_lcPhoneNumber = nullptr;
  QComboBox* m_dblcEventType = nullptr;
  QCheckBox* m_cbBegin = nullptr;
  QCheckBox* m_cbEnd = nullptr;
  QDateTimeEdit* m_deBegin = nullptr;
  QDateTimeEdit* m_deEnd = nullptr;
};
