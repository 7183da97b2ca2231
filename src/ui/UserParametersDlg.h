#pragma once
#include "ui/ReadQueryDlg.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The user query asked before the users are read: name, phone number, role, access
// schema and rule type, each optional, turned into the read's filter expression. The
// lists come from the data module's lookup tables when the dialog opens; every field
// starts empty. Created once at start-up and reused.
class TfrmUserParametersDlg : public TReadQueryDlg {
public:
  static inline const QString SectionName = QStringLiteral("UserParametersDlg");

  explicit TfrmUserParametersDlg(QWidget* _Parent = nullptr);

  // Shows the dialog modally. "Olvasás" returns true with the expression (empty when
  // nothing was given); "Mégse" returns false with the empty text.
  bool GetUserParameters(QString& _Parameters);
  TRecordFilter Filter() const override;
  // Empties the fields and refills the lists, as every opening does.
  void Prepare();

  QLineEdit* NameEdit() const { return m_teName; }
  QLineEdit* PhoneNumberEdit() const { return m_tePhoneNumber; }
  QComboBox* RoleBox() const { return m_dblcRole; }
  QComboBox* RuleTypeBox() const { return m_dblcOVRType; }
  QComboBox* ShemaBox() const { return m_dblcShema; }

  // Refuses a name or phone number the module would not take, with its message.
  void accept() override;

protected:
  void showEvent(QShowEvent* _Event) override;

private:
  QLineEdit* m_teName = nullptr;
  QLineEdit* m_tePhoneNumber = nullptr;
  QComboBox* m_dblcRole = nullptr;
  QComboBox* m_dblcOVRType = nullptr;
  QComboBox* m_dblcShema = nullptr;
};
