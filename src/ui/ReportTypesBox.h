#pragma once
#include <QComboBox>
#include <QString>

class QStandardItemModel;

// The e-mail report contents: a drop-down list of check boxes, one per report kind in
// table order. The closed editor shows the ticked kinds' short names joined by ",", or
// the "none" text; the value is a bit mask, bit i for the i-th item.
class TReportTypesBox : public QComboBox {
  Q_OBJECT
public:
  explicit TReportTypesBox(QWidget* _Parent = nullptr);

  // One item per kind: its long name in the list, its short name in the closed editor.
  void SetItems(const QStringList& _Names, const QStringList& _ShortNames, const QString& _NoneText);
  int Mask() const;
  // Ticks the items of _Mask without telling MaskChanged.
  void SetMask(int _Mask);
  QString Text() const;
  int ItemCount() const;
  // Toggles item _Index as a click in the list does.
  void Toggle(int _Index);

signals:
  void MaskChanged(int _Mask);

protected:
  void paintEvent(QPaintEvent* _Event) override;
  bool eventFilter(QObject* _Watched, QEvent* _Event) override;

private:
  QStandardItemModel* m_Items;
  QStringList m_ShortNames;
  QString m_NoneText;
};
