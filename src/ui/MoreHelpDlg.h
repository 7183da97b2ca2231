#pragma once
#include <QByteArray>
#include <QString>
#include <QWidget>

#include "model/MemTableField.h"
#include "model/MemTableListener.h"

class QPushButton;
class QTextBrowser;
class TMemTable;

// "További részletek": the extended help of the current page in a window of its own,
// beside the main window (not modal, resizable). While shown it follows the settings
// row's extended help; its place is kept in the settings file.
class TfrmMoreHelpDlg : public QWidget, private TMemTableListener {
public:
  static inline const QString SectionName = QStringLiteral("MoreHelpDlg");
  static inline const QString GeometrySection = QStringLiteral("HelpWindow");
  static constexpr int DefaultWidth = 560;
  static constexpr int DefaultHeight = 520;

  // _MoreHelp: the settings field shown (a handle without a table: nothing is shown).
  TfrmMoreHelpDlg(QWidget* _Parent, TMemField _MoreHelp);
  ~TfrmMoreHelpDlg() override;

  // Binds the view to the settings, restores the stored place and shows the window.
  void ShowWithCustomSettings();

  QTextBrowser* HelpView() const { return m_memMoreHelp; }
  QPushButton* CloseButton() const { return m_btnClose; }

protected:
  void closeEvent(QCloseEvent* _Event) override;
  void resizeEvent(QResizeEvent* _Event) override;
  void changeEvent(QEvent* _Event) override;
  // "Bezárás" is the default button: Enter closes, unless a link of the text has it.
  void keyPressEvent(QKeyEvent* _Event) override;

private:
  void TableChanged(const TMemTableChange& _Change) override;
  void Bind();
  void Unbind();
  void ShowMoreHelp(bool _Always);

  TMemField m_MoreHelp;
  TMemTable* m_Settings;
  bool m_Bound = false;
  bool m_Loaded = false;
  QByteArray m_Shown;
  QTextBrowser* m_memMoreHelp = nullptr;
  QPushButton* m_btnClose = nullptr;
};
