#pragma once
#include <QComboBox>
#include <QDateTime>
#include <QObject>
#include <QSpinBox>
#include <QVariant>
#include <functional>
#include <vector>

#include "base/CommonTypes.h"
#include "model/MainDMFields.h"
#include "model/MemTableListener.h"

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QTimeEdit;
class TdmMain;
class TReportTypesBox;
class TValidationError;

// A whole-number editor. With EmptyIsMinimum an emptied editor takes its minimum instead
// of going back to its previous value.
class TSpinEdit : public QSpinBox {
public:
  using QSpinBox::QSpinBox;
  void SetEmptyIsMinimum(bool _Value) { m_EmptyIsMinimum = _Value; }

protected:
  void fixup(QString& _Input) const override;

private:
  bool m_EmptyIsMinimum = false;
};

// A drop-down that tells when its list opens and closes.
class TLookupCombo : public QComboBox {
  Q_OBJECT
public:
  using QComboBox::QComboBox;
  void showPopup() override;
  void hidePopup() override;

signals:
  void PopupShown();
  void PopupHidden();
};

// Binds the editors of the installer-settings row: each editor shows its field and
// posts a changed value at once; every change of the row, whoever made it, is shown
// again in all editors (ValuesShown follows). Values shown by the binder never come
// back as edits.
class TSettingsBinder : public QObject, private TMemTableListener {
  Q_OBJECT
public:
  using TField = TMemField TDeviceSettingsFields::*;
  // Asked before a value is written: false refuses it and the editor shows the stored
  // value again.
  using TCheck = std::function<bool(const QVariant& _Value)>;
  // The rule a free-text editor's value must keep, with its warning's message entry.
  struct TTextRule {
    TValidationType Rule;
    const char* Message;
  };

  TSettingsBinder(TValidationError& _Validation, QObject* _Parent);
  ~TSettingsBinder() override;

  void BindText(QLineEdit* _Editor, TField _Field, const TTextRule* _Rule = nullptr);
  void BindInteger(QSpinBox* _Editor, TField _Field);
  // Items carry their key as the first value of a QVariantList (FillLookupBox).
  void BindLookup(QComboBox* _Editor, TField _Field);
  void BindCheck(QCheckBox* _Editor, TField _Field);
  // A "HH:MM" text field.
  void BindTime(QTimeEdit* _Editor, TField _Field);
  // A moment; the editor's minimum stands for "not set" and shows blank.
  void BindMoment(QDateTimeEdit* _Editor, TField _Field);
  void BindMask(TReportTypesBox* _Editor, TField _Field);
  void SetCheck(QWidget* _Editor, TCheck _Check);

  void Connect(TdmMain& _DataModule);
  TdmMain* DataModule() const { return m_DataModule; }
  // The handle of a bound field; invalid before Connect.
  TMemField Field(TField _Field) const;
  // Shows every bound value again (after a lookup list was refilled, say).
  void ShowAll();
  bool IsShowing() const { return m_Showing; }
  // Writes _Value (null: empty) into _Editor's field and posts the row; false when
  // refused by the editor's check or by the table.
  bool Write(QWidget* _Editor, const QVariant& _Value);
  // Writes a moment set by a button beside its editor.
  void SetMoment(QDateTimeEdit* _Editor, const QDateTime& _Value);

signals:
  void ValuesShown();

private:
  enum TKind { bkText, bkInteger, bkLookup, bkCheck, bkTime, bkMoment, bkMask };
  struct TBinding {
    QWidget* Editor;
    TField Field;
    TKind Kind;
    const TTextRule* Rule;
    TCheck Check;
  };

  void TableChanged(const TMemTableChange& _Change) override;
  void Add(QWidget* _Editor, TField _Field, TKind _Kind, const TTextRule* _Rule = nullptr);
  TBinding* Find(QWidget* _Editor);
  void Show(const TBinding& _Binding);
  void TextFinished(QLineEdit* _Editor);

  TValidationError& m_Validation;
  TdmMain* m_DataModule = nullptr;
  std::vector<TBinding> m_Bindings;
  bool m_Showing = false;
  bool m_Validating = false;
};
