#pragma once
#include "transfer/RecordFilters.h"
#include <QDialog>
#include <QString>

class QLayout;
class QPushButton;

// A query asked before a table is read: the fields, which each dialog lays out, turn into
// the read's filter expression. "Olvasás" closes the dialog once the filter may be sent;
// "Mégse" closes it without one.
class TReadQueryDlg : public QDialog {
public:
  // The filter of what the fields hold, or why it may not be sent.
  virtual TRecordFilter Filter() const = 0;
  // The expression of what the fields hold now.
  QString GetExpression() const;

  QPushButton* ReadButton() const { return m_btnRead; }
  QPushButton* CancelButton() const { return m_btnCancel; }

protected:
  TReadQueryDlg(QWidget* _Parent, const QString& _SectionName);

  // Puts "Olvasás" and "Mégse" below _Fields. Called once the fields exist, so the
  // buttons come last in the tab order.
  void AddButtons(QLayout* _Fields, const QString& _Title);
  // Shows the dialog modally. "Olvasás" returns true with the expression; "Mégse"
  // returns false with the empty text.
  bool AskExpression(QString& _Parameters);
  // Closes the dialog as accepted, unless the filter is refused: then shows why.
  void AcceptFilter();

private:
  QPushButton* m_btnRead = nullptr;
  QPushButton* m_btnCancel = nullptr;
};
