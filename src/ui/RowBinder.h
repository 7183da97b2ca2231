#pragma once
#include <QObject>
#include <QVariant>
#include <vector>

#include "model/MemTableField.h"
#include "model/MemTableListener.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class TMemTable;
class TShemaChecklist;

// Binds the editors of an edit dialog to the current row of one table. Each editor
// shows its field; a change the user makes goes into the row being edited (the caller
// put the table into edit or insert state; a row in browse state is put into edit), and
// is posted only by whoever writes the record. Every change of the row, whoever made it
// (the table's own field rules), is shown again in all editors while their window is up;
// ShowAll shows the row when the window opens.
class TRowBinder : public QObject, private TMemTableListener {
public:
  explicit TRowBinder(QObject* _Parent);
  ~TRowBinder() override;

  // Drops every binding; the editors bound next belong to _Table.
  void Reset(TMemTable* _Table);
  TMemTable* Table() const { return m_Table; }

  void BindText(QLineEdit* _Editor, TMemField _Field);
  // Items carry their code as item data (a text).
  void BindLookup(QComboBox* _Editor, TMemField _Field);
  // An integer field stores 1 or 0, a boolean field true or false; empty shows unchecked.
  void BindCheck(QCheckBox* _Editor, TMemField _Field);
  // A moment; the editor's minimum stands for "not set" and shows blank.
  void BindMoment(QDateTimeEdit* _Editor, TMemField _Field);
  void BindShemas(TShemaChecklist* _Editor, TMemField _Field);

  // Shows every bound value again.
  void ShowAll();
  // Sets a moment editor's value as the user would.
  void SetMoment(QDateTimeEdit* _Editor, const QDateTime& _Value);

private:
  struct TBinding {
    QWidget* Editor;
    TMemField Field;
  };

  void TableChanged(const TMemTableChange& _Change) override;
  void Add(QWidget* _Editor, TMemField _Field);
  void Show(const TBinding& _Binding);
  void Write(QWidget* _Editor, const QVariant& _Value);

  TMemTable* m_Table = nullptr;
  std::vector<TBinding> m_Bindings;
  bool m_Showing = false;
};

// The values of a row, to put an edited row back as it was.
class TRowSnapshot {
public:
  // The current row of _Table (the buffer while it is edited).
  void Take(TMemTable& _Table);
  // Writes the values back into the current row and posts it. _First is assigned
  // before the others, so that its change rule cannot overwrite them afterwards.
  bool Restore(TMemTable& _Table, const TMemField& _First = TMemField()) const;

private:
  std::vector<QVariant> m_Values;
};
