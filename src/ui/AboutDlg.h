#pragma once
#include <QDialog>
#include <QString>
#include <vector>

class QFormLayout;
class QLabel;
class QPushButton;

// One line of the About box: the control name of its caption, the caption, the value.
struct TAboutFact {
  QString Name;
  QString Caption;
  QString Value;
};

// The program, its build and the libraries it runs on, as the About box lists them.
std::vector<TAboutFact> AboutFacts();

// The About box: program, version, build, the versions of Qt and of the libraries, and
// the licence line; "Másolás" puts all that with the system, the platform plugin and the
// program's folders on the clipboard as plain text for a fault report. It holds no
// setting value, so nothing secret can reach the clipboard.
class TfrmAboutDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("AboutDlg");

  explicit TfrmAboutDlg(QWidget* _Parent = nullptr);

  // The text "Másolás" copies, with the captions as currently shown.
  QString DebugInfoText() const;
  void btnCopyClick();

  QLabel* Value(const QString& _Name) const;
  QLabel* LicenceLabel() const { return m_lblLicence; }
  QPushButton* CopyButton() const { return m_btnCopy; }
  QPushButton* CloseButton() const { return m_btnClose; }

private:
  struct TRow {
    QLabel* Caption;
    QLabel* Value;
  };
  std::vector<TRow> m_Rows;
  QLabel* m_lblLicence = nullptr;
  QPushButton* m_btnCopy = nullptr;
  QPushButton* m_btnClose = nullptr;
};
