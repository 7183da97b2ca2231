#pragma once
#include "model/MemTableListener.h"
#include "ui/GridFilter.h"
#include "ui/GridPage.h"

class TMemTable;

// Page "Felhasználók": the seven commands over the user grid. Filters ignore case. Rows
// are coloured by their own rule and, under a global rule, dimmed for users who are no
// super administrators; the output columns show only in the control mode that uses
// them. Both follow the installer settings as they change.
class TUsersPage : public TGridPage, private TMemTableListener {
public:
  static inline const QColor AccessColour{193, 240, 200};
  static inline const QColor DenyColour{255, 179, 179};
  static inline const QColor BlockedColour{219, 219, 219};
  static inline const QColor BlockedTextColour{187, 187, 187};
  // On the light row colours the text is dark whatever the theme.
  static inline const QColor StyledTextColour{0, 0, 0};
  // The control mode whose users choose the outputs.
  static constexpr int OutputsControlMode = 2;

  explicit TUsersPage(QWidget* _Page);
  ~TUsersPage() override;

  void ConnectDataModule(TdmMain& _DataModule) override;
  void ApplyDependencies() override;
  void Entered() override;

  // The colours of user row _Row (a row of the user table as it stands).
  TGridRowStyle RowStyle(int _Row) const;

private:
  void TableChanged(const TMemTableChange& _Change) override;
  void FollowSettings();

  TdmMain* m_DataModule = nullptr;
  bool m_OutputsShown = true;
  bool m_HadGlobalRule = false;
};
