/*
 * Binds editor widgets to fields of the device-settings row and moves values both ways. Each Bind
 * call records a binding and connects the editor's change signal to Write; free-text editors go
 * through TextFinished's validation first. Write sets the field, posts the row and shows every
 * value again. The binder listens on the settings table, so any change of the row runs ShowAll,
 * which refreshes every editor while m_Showing is set, so the setters' own signals are dropped
 * instead of written back. Until Connect is called, Field returns an invalid handle and Write
 * refuses every value.
 */
#include "ui/SettingsBinder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTimeEdit>

#include "model/DateTimeValue.h"
#include "model/MainDM.h"
#include "model/MemTable.h"
#include "model/TextBuffer.h"
#include "ui/EditorValidation.h"
#include "ui/ReportTypesBox.h"

namespace {
const QString g_TimeForm = QStringLiteral("HH:mm");
}

// Strips the prefix and suffix to test only the number part. Only an empty number takes the
// minimum, e.g. prefix "x" and input "x " gives "x" + the minimum's text + suffix; anything else
// goes to the base fixup.
void TSpinEdit::fixup(QString& _Input) const {
  QString l_Number = _Input;
  if (l_Number.startsWith(prefix())) l_Number.remove(0, prefix().size());
  if (!suffix().isEmpty() && l_Number.endsWith(suffix())) l_Number.chop(suffix().size());
  // Trimmed, so blanks alone also count as empty.
  if (m_EmptyIsMinimum && l_Number.trimmed().isEmpty()) {
    _Input = prefix() + textFromValue(minimum()) + suffix();
    return;
  }
  QSpinBox::fixup(_Input);
}

void TLookupCombo::showPopup() {
  // Emitted before the base class opens the list, so a listener can still change the items.
  emit PopupShown();
  QComboBox::showPopup();
}

// The box also "hides" a list that is not open, when it is disabled: that is no closing.
void TLookupCombo::hidePopup() {
  // Read before the base call, which hides the view.
  const bool l_Open = view()->isVisible();
  QComboBox::hidePopup();
  if (l_Open) emit PopupHidden();
}

TSettingsBinder::TSettingsBinder(TValidationError& _Validation, QObject* _Parent)
    : QObject(_Parent), m_Validation(_Validation) {}

TSettingsBinder::~TSettingsBinder() {
  // Only a connected binder detaches; after ckDestroyed the pointer is null, so the destroyed
  // table is not touched.
  if (m_DataModule != nullptr) m_DataModule->mdDeviceSettings.RemoveListener(this);
}

void TSettingsBinder::Add(QWidget* _Editor, TField _Field, TKind _Kind, const TTextRule* _Rule) {
  // Bindings are never removed, and no check is set here; Find returns the first binding of an
  // editor added twice.
  m_Bindings.push_back({_Editor, _Field, _Kind, _Rule, {}});
}

TSettingsBinder::TBinding* TSettingsBinder::Find(QWidget* _Editor) {
  for (TBinding& l_Binding : m_Bindings)
    if (l_Binding.Editor == _Editor) return &l_Binding;
  return nullptr;
}

void TSettingsBinder::SetCheck(QWidget* _Editor, TCheck _Check) {
  // An editor that is not bound is ignored, so this must follow its Bind call.
  if (TBinding* l_Binding = Find(_Editor)) l_Binding->Check = std::move(_Check);
}

void TSettingsBinder::BindText(QLineEdit* _Editor, TField _Field, const TTextRule* _Rule) {
  Add(_Editor, _Field, bkText, _Rule);
  // editingFinished rather than textChanged: text is stored only on Enter or on leaving, after
  // validation.
  connect(_Editor, &QLineEdit::editingFinished, this, [this, _Editor] { TextFinished(_Editor); });
}

void TSettingsBinder::BindInteger(QSpinBox* _Editor, TField _Field) {
  Add(_Editor, _Field, bkInteger);
  // Without keyboard tracking, typing "12" emits one valueChanged when editing ends instead of
  // posting the row after each digit.
  _Editor->setKeyboardTracking(false);
  connect(_Editor, &QSpinBox::valueChanged, this, [this, _Editor](int _Value) { Write(_Editor, _Value); });
}

void TSettingsBinder::BindLookup(QComboBox* _Editor, TField _Field) {
  Add(_Editor, _Field, bkLookup);
  connect(_Editor, &QComboBox::currentIndexChanged, this, [this, _Editor](int _Index) {
    // Index 0 is the empty entry and writes null; any other item writes the first value of its key
    // list, and an item without list data also writes null.
    const QVariantList l_Key = _Index > 0 ? _Editor->itemData(_Index).toList() : QVariantList();
    Write(_Editor, l_Key.isEmpty() ? QVariant() : l_Key.first());
  });
}

void TSettingsBinder::BindCheck(QCheckBox* _Editor, TField _Field) {
  Add(_Editor, _Field, bkCheck);
  // Stored as 1 or 0; Show ticks the box only for exactly 1.
  connect(_Editor, &QCheckBox::toggled, this, [this, _Editor](bool _On) { Write(_Editor, _On ? 1 : 0); });
}

void TSettingsBinder::BindTime(QTimeEdit* _Editor, TField _Field) {
  Add(_Editor, _Field, bkTime);
  _Editor->setDisplayFormat(g_TimeForm);
  _Editor->setKeyboardTracking(false);
  connect(_Editor, &QTimeEdit::timeChanged, this,
          [this, _Editor](QTime _Time) { Write(_Editor, _Time.toString(g_TimeForm)); });
}

void TSettingsBinder::BindMoment(QDateTimeEdit* _Editor, TField _Field) {
  Add(_Editor, _Field, bkMoment);
  _Editor->setKeyboardTracking(false);
  // Shown while the editor is at its minimum, so "not set" looks blank.
  _Editor->setSpecialValueText(QStringLiteral(" "));
  connect(_Editor, &QDateTimeEdit::dateTimeChanged, this, [this, _Editor](const QDateTime& _Value) {
    // The minimum clears the field.
    Write(_Editor, _Value == _Editor->minimumDateTime() ? QVariant() : QVariant(_Value));
  });
}

void TSettingsBinder::BindMask(TReportTypesBox* _Editor, TField _Field) {
  Add(_Editor, _Field, bkMask);
  connect(_Editor, &TReportTypesBox::MaskChanged, this, [this, _Editor](int _Mask) { Write(_Editor, _Mask); });
}

void TSettingsBinder::SetMoment(QDateTimeEdit* _Editor, const QDateTime& _Value) {
  // The change reaches the table through the dateTimeChanged connection of BindMoment; a disabled
  // editor is left alone.
  if (!_Editor->isEnabled()) return;
  _Editor->setDateTime(_Value);
}

void TSettingsBinder::Connect(TdmMain& _DataModule) {
  // Detaching first keeps a reconnected binder from listening on two modules; ShowAll then fills
  // every editor at once.
  if (m_DataModule != nullptr) m_DataModule->mdDeviceSettings.RemoveListener(this);
  m_DataModule = &_DataModule;
  m_DataModule->mdDeviceSettings.AddListener(this);
  ShowAll();
}

TMemField TSettingsBinder::Field(TField _Field) const {
  // The member pointer picks the field handle out of the module's DeviceSettings.
  return m_DataModule != nullptr ? m_DataModule->DeviceSettings.*_Field : TMemField();
}

void TSettingsBinder::TableChanged(const TMemTableChange& _Change) {
  // Once the table is gone the module is forgotten, so later writes are refused and no editor is
  // refreshed.
  if (_Change.m_Kind == ckDestroyed) {
    m_DataModule = nullptr;
    return;
  }
  ShowAll();
}

void TSettingsBinder::ShowAll() {
  // A table change or setter signal during a pass does not start a second pass; ValuesShown is
  // emitted once, after the outer pass.
  if (m_Showing) return;
  m_Showing = true;
  for (const TBinding& l_Binding : m_Bindings) Show(l_Binding);
  m_Showing = false;
  emit ValuesShown();
}

void TSettingsBinder::Show(const TBinding& _Binding) {
  // A rejected value stays in its editor until it is corrected or forgotten.
  if (_Binding.Editor == m_Validation.ValidationErrorObject()) return;
  const TMemField l_Field = Field(_Binding.Field);
  // A missing field, an inactive table or an empty table all count as null, so every editor shows
  // its empty state.
  const bool l_HasRow = l_Field.Exists() && l_Field.Table()->Active() && !l_Field.Table()->IsEmpty();
  const bool l_Null = !l_HasRow || l_Field.IsNull();
  switch (_Binding.Kind) {
    case bkText:
      static_cast<QLineEdit*>(_Binding.Editor)->setText(l_Null ? QString() : l_Field.AsString());
      break;
    case bkInteger: {
      auto* l_Spin = static_cast<QSpinBox*>(_Binding.Editor);
      // Null shows the minimum, which matches TSpinEdit's empty-is-minimum.
      l_Spin->setValue(l_Null ? l_Spin->minimum() : l_Field.AsInteger());
      break;
    }
    case bkLookup: {
      auto* l_Box = static_cast<QComboBox*>(_Binding.Editor);
      // The empty entry at index 0 is the default; the search starts at 1, the last matching item
      // wins and no match keeps 0.
      int l_Index = 0;
      if (!l_Null) {
        const QString l_Value = l_Field.AsString();
        for (int l_Item = 1; l_Item < l_Box->count(); ++l_Item)
          if (l_Box->itemData(l_Item).toList().value(0).toString() == l_Value) l_Index = l_Item;
      }
      l_Box->setCurrentIndex(l_Index);
      break;
    }
    case bkCheck: static_cast<QCheckBox*>(_Binding.Editor)->setChecked(!l_Null && l_Field.AsInteger() == 1); break;
    case bkTime: {
      const QTime l_Time = l_Null ? QTime() : QTime::fromString(l_Field.AsString(), g_TimeForm);
      // A null or unparsable text shows 00:00; being shown under m_Showing, it is not written
      // back.
      static_cast<QTimeEdit*>(_Binding.Editor)->setTime(l_Time.isValid() ? l_Time : QTime(0, 0));
      break;
    }
    case bkMoment: {
      auto* l_Edit = static_cast<QDateTimeEdit*>(_Binding.Editor);
      // A stored moment that IsDateTimeSet rejects shows as the minimum, that is blank.
      const bool l_Set = !l_Null && IsDateTimeSet(l_Field.AsDateTime());
      l_Edit->setDateTime(l_Set ? DateTimeValueToQDateTime(l_Field.AsDateTime()) : l_Edit->minimumDateTime());
      break;
    }
    case bkMask: static_cast<TReportTypesBox*>(_Binding.Editor)->SetMask(l_Null ? 0 : l_Field.AsInteger()); break;
  }
}

bool TSettingsBinder::Write(QWidget* _Editor, const QVariant& _Value) {
  TBinding* const l_Binding = Find(_Editor);
  // During Show the editors' signals arrive here and are dropped by m_Showing.
  if (m_Showing || l_Binding == nullptr || m_DataModule == nullptr) return false;
  TMemTable& l_Table = m_DataModule->mdDeviceSettings;
  if (!l_Table.Active()) return false;
  // A refused value redraws every editor, so this one shows the stored value again.
  if (l_Binding->Check && !l_Binding->Check(_Value)) {
    ShowAll();
    return false;
  }
  TMemField l_Field = Field(l_Binding->Field);
  // Edit starts only from browse state; an edit already pending is reused.
  if (l_Table.State() == tsBrowse) l_Table.Edit();
  bool l_Ok = false;
  // Null or empty text clears the field; other values convert by field type, so check, mask and
  // integer values all go through toInt, e.g. key "3" into an integer field stores 3.
  if (_Value.isNull() || (_Value.typeId() == QMetaType::QString && _Value.toString().isEmpty()))
    l_Ok = l_Field.Clear();
  else if (l_Field.Type() == ftDateTime)
    l_Ok = l_Field.SetAsQDateTime(_Value.toDateTime());
  else if (l_Field.Type() == ftString)
    l_Ok = l_Field.SetAsString(_Value.toString());
  else
    l_Ok = l_Field.SetAsInteger(_Value.toInt());
  // Post is called first even when setting failed, so the row leaves edit state; the result is
  // false if either step failed.
  l_Ok = l_Table.Post() && l_Ok;
  // A refused value must not stay in the editor as if stored.
  ShowAll();
  return l_Ok;
}

// Leaving an edited text checks it first: a rejected value keeps the editor and the
// focus; an accepted one is stored and any failure of the editor forgotten.
void TSettingsBinder::TextFinished(QLineEdit* _Editor) {
  TBinding* const l_Binding = Find(_Editor);
  // m_Validating drops a nested editingFinished that arrives while IsValidData is running.
  if (m_Showing || m_Validating || l_Binding == nullptr) return;
  const QString l_Text = _Editor->text();
  if (l_Binding->Rule != nullptr) {
    m_Validating = true;
    // The message is looked up by its entry name.
    const QString l_Message = TextBuffer().Text(QString::fromLatin1(l_Binding->Rule->Message));
    const bool l_Valid = IsValidData(_Editor, l_Text, l_Message, l_Binding->Rule->Rule);
    m_Validating = false;
    if (!l_Valid) {
      // Remember makes this editor the ValidationErrorObject that Show skips.
      m_Validation.Remember(_Editor, l_Text, l_Message, l_Binding->Rule->Rule);
      _Editor->setFocus();
      return;
    }
  }
  m_Validation.Forget(_Editor);
  const TMemField l_Field = Field(l_Binding->Field);
  // Unchanged text is not written, so merely leaving the editor posts nothing.
  if (l_Field.Exists() && l_Field.AsString() == l_Text) return;
  Write(_Editor, l_Text);
}
