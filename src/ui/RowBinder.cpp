/*
 * Connects each bound editor's user-edit signal to Write, which finds the editor's binding and
 * stores the value in the table's current row. It also listens to the table, so that every change
 * is shown back through Show. m_Showing guards the round trip: while ShowAll sets the editors, the
 * signals they raise reach Write and are dropped, so showing never writes. Bindings are kept in
 * bind order and are dropped on Reset or when the table reports that it is destroyed. TRowSnapshot
 * copies a row's values by field index and writes them back in one edit and post.
 */
#include "ui/RowBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

#include "model/DateTimeValue.h"
#include "model/MemTable.h"
#include "ui/ShemaChecklist.h"

namespace {
// Blank shown by a moment editor standing at its minimum (not set).
const QString c_NotSet = QStringLiteral(" ");

bool IsIntegerField(const TMemField& _Field) {
  return _Field.Type() == ftInteger || _Field.Type() == ftSmallInt;
}
}  // namespace

TRowBinder::TRowBinder(QObject* _Parent) : QObject(_Parent) {}

TRowBinder::~TRowBinder() {
  // Unregisters, so the table does not call back into a destroyed binder.
  if (m_Table != nullptr) m_Table->RemoveListener(this);
}

void TRowBinder::Reset(TMemTable* _Table) {
  if (m_Table != nullptr) m_Table->RemoveListener(this);
  m_Bindings.clear();
  m_Table = _Table;
  if (m_Table != nullptr) m_Table->AddListener(this);
}

void TRowBinder::Add(QWidget* _Editor, TMemField _Field) { m_Bindings.push_back({_Editor, _Field}); }

void TRowBinder::BindText(QLineEdit* _Editor, TMemField _Field) {
  Add(_Editor, _Field);
  // A size of 0 leaves the editor's own length limit in place.
  if (_Field.Size() > 0) _Editor->setMaxLength(_Field.Size());
  connect(_Editor, &QLineEdit::textEdited, this, [this, _Editor](const QString& _Text) { Write(_Editor, _Text); });
}

void TRowBinder::BindLookup(QComboBox* _Editor, TMemField _Field) {
  Add(_Editor, _Field);
  connect(_Editor, &QComboBox::currentIndexChanged, this, [this, _Editor](int _Index) {
    // Index -1 comes when the box is cleared or a code is not found; nothing is written then, so
    // the field keeps its value.
    if (_Index >= 0) Write(_Editor, _Editor->itemData(_Index).toString());
  });
}

void TRowBinder::BindCheck(QCheckBox* _Editor, TMemField _Field) {
  Add(_Editor, _Field);
  const bool l_Integer = IsIntegerField(_Field);
  connect(_Editor, &QCheckBox::toggled, this, [this, _Editor, l_Integer](bool _Checked) {
    // The field type is read once at bind time and decides between 1/0 and true/false for every
    // later click.
    Write(_Editor, l_Integer ? QVariant(_Checked ? 1 : 0) : QVariant(_Checked));
  });
}

void TRowBinder::BindMoment(QDateTimeEdit* _Editor, TMemField _Field) {
  Add(_Editor, _Field);
  // Without keyboard tracking, dateTimeChanged fires when typing ends rather than on each
  // keystroke, so a half-typed date is not written.
  _Editor->setKeyboardTracking(false);
  _Editor->setSpecialValueText(c_NotSet);
  connect(_Editor, &QDateTimeEdit::dateTimeChanged, this, [this, _Editor](const QDateTime& _Value) {
    // The minimum becomes a null QVariant, which Write turns into Clear(); a Double variant is the
    // case Write sends to SetAsDateTime.
    Write(_Editor, _Value == _Editor->minimumDateTime() ? QVariant() : QVariant(QDateTimeToDateTimeValue(_Value)));
  });
}

void TRowBinder::BindShemas(TShemaChecklist* _Editor, TMemField _Field) {
  Add(_Editor, _Field);
  connect(_Editor, &TShemaChecklist::ValueEdited, this, [this, _Editor] { Write(_Editor, _Editor->Value()); });
}

void TRowBinder::SetMoment(QDateTimeEdit* _Editor, const QDateTime& _Value) {
  // Writes through the editor's own dateTimeChanged, so the value reaches the row as a user edit
  // would; a disabled editor keeps its value.
  if (_Editor->isEnabled()) _Editor->setDateTime(_Value);
}

// Only the first binding's window is checked, because all the editors are taken to share one
// window.
void TRowBinder::TableChanged(const TMemTableChange& _Change) {
  // The table is gone; forgetting it keeps Write and the destructor from touching it.
  if (_Change.m_Kind == ckDestroyed) {
    m_Table = nullptr;
    m_Bindings.clear();
    return;
  }
  // A hidden dialog shows the row afresh when it opens; a long read need not wait for it.
  if (m_Bindings.empty() || !m_Bindings.front().Editor->window()->isVisible()) return;
  ShowAll();
}

void TRowBinder::ShowAll() {
  // Setting an editor can fire signals that end in Write and then ShowAll again; the flag stops
  // that recursion.
  if (m_Showing) return;
  m_Showing = true;
  for (const TBinding& l_Binding : m_Bindings) Show(l_Binding);
  m_Showing = false;
}

void TRowBinder::Show(const TBinding& _Binding) {
  const TMemField& l_Field = _Binding.Field;
  QWidget* const l_Editor = _Binding.Editor;
  if (auto* l_Text = qobject_cast<QLineEdit*>(l_Editor)) {
    // Rewriting an unchanged text would move the caret while the user types.
    if (l_Text->text() != l_Field.AsString()) l_Text->setText(l_Field.AsString());
  } else if (auto* l_Shemas = qobject_cast<TShemaChecklist*>(l_Editor)) {
    l_Shemas->SetValue(l_Field.AsString());
  } else if (auto* l_Lookup = qobject_cast<QComboBox*>(l_Editor)) {
    // findData gives -1 for an unknown code, which clears the box; the currentIndexChanged it
    // fires is dropped while showing.
    l_Lookup->setCurrentIndex(l_Lookup->findData(l_Field.AsString()));
  } else if (auto* l_Check = qobject_cast<QCheckBox*>(l_Editor)) {
    // For an integer field only 1 ticks the box; 0, 2 or empty show it unchecked.
    l_Check->setChecked(IsIntegerField(l_Field) ? l_Field.AsInteger() == 1 : l_Field.AsBoolean());
  } else if (auto* l_Moment = qobject_cast<QDateTimeEdit*>(l_Editor)) {
    const double l_Value = l_Field.AsDateTime();
    // A value that is not set shows the minimum, which the special value text renders blank.
    l_Moment->setDateTime(IsDateTimeSet(l_Value) ? DateTimeValueToQDateTime(l_Value) : l_Moment->minimumDateTime());
  }
}

void TRowBinder::Write(QWidget* _Editor, const QVariant& _Value) {
  // Writes are dropped while showing, or when there is no table or the table is not active.
  if (m_Showing || m_Table == nullptr || !m_Table->Active()) return;
  // Only the first binding of the editor is written, then the loop returns.
  for (const TBinding& l_Binding : m_Bindings) {
    if (l_Binding.Editor != _Editor) continue;
    // A row in browse state is put into edit first; if Edit fails, the value is not stored and the
    // editor keeps its text until the next show.
    if (!m_Table->IsEditing() && !m_Table->Edit()) return;
    TMemField l_Field = l_Binding.Field;
    if (_Value.isNull())
      l_Field.Clear();
    else if (_Value.typeId() == QMetaType::Double)
      l_Field.SetAsDateTime(_Value.toDouble());
    else
      l_Field.SetAsVariant(_Value);
    // A new row tells no one of its changes: the fields the table's rules set with this
    // one are shown here.
    ShowAll();
    return;
  }
}

void TRowSnapshot::Take(TMemTable& _Table) {
  m_Values.clear();
  for (int l_Index = 0; l_Index < _Table.FieldCount(); ++l_Index) {
    const TMemField l_Field = _Table.Field(l_Index);
    // Calculated fields get a null placeholder, so that each position still matches its field
    // index.
    m_Values.push_back(l_Field.Calculated() ? QVariant() : l_Field.AsVariant());
  }
}

bool TRowSnapshot::Restore(TMemTable& _Table, const TMemField& _First) const {
  // A different field count means another table layout, so nothing is written.
  if (static_cast<int>(m_Values.size()) != _Table.FieldCount()) return false;
  if (!_Table.IsEditing() && !_Table.Edit()) return false;
  const auto l_Assign = [&](int _Index) {
    TMemField l_Field = _Table.Field(_Index);
    // Calculated fields are never assigned, so their null placeholders never clear them.
    if (l_Field.Calculated()) return;
    if (m_Values[_Index].isNull())
      l_Field.Clear();
    else
      l_Field.SetAsVariant(m_Values[_Index]);
  };
  // _First goes first so that the change rules it triggers run before the other stored values
  // overwrite their results.
  if (_First.Exists()) l_Assign(_First.Index());
  for (int l_Index = 0; l_Index < _Table.FieldCount(); ++l_Index)
    if (l_Index != _First.Index()) l_Assign(l_Index);
  // The result is that of Post; a refused post returns false with the row still being edited.
  return _Table.Post();
}
