#pragma once
#include <QColor>
#include <QDate>
#include <QLocale>
#include <QWidget>

#include "model/HolidayStore.h"

// The holiday calendar: as many whole months side by side and below each other as the
// widget has room for, without week numbers, one day chosen at a time. It shows a
// holiday store and follows its changes; a double-click on a day, or Space or Enter on
// the chosen day, asks for that day to be toggled (DayToggleRequested). The arrows move
// the chosen day, Page Up and Page Down a month; the months scroll with it, with the
// mouse wheel and with the arrows beside the first row's month names.
class THolidayCalendar : public QWidget, private THolidayStoreListener {
  Q_OBJECT
public:
  // Days that carry a holiday.
  static inline const QColor HolidayColor{255, 179, 179};
  // Holidays of the module marked for removal.
  static inline const QColor OldHolidayColor{192, 192, 192};
  static constexpr int WeekDays = 7;
  static constexpr int WeekRows = 6;

  explicit THolidayCalendar(QWidget* _Parent = nullptr);
  ~THolidayCalendar() override;

  void SetStore(THolidayStore* _Store);
  // The colour _Day is painted in: decided by the first holiday of the store on that
  // day; invalid when no holiday falls on it.
  QColor GetHolidayColor(const QDate& _Day) const;

  Qt::DayOfWeek FirstDayOfWeek() const { return m_FirstDayOfWeek; }
  void SetFirstDayOfWeek(Qt::DayOfWeek _Day);
  // Month and day names.
  void SetCalendarLocale(const QLocale& _Locale);

  QDate FirstMonth() const { return m_FirstMonth; }
  // Shows the month of _Day first.
  void SetFirstMonth(const QDate& _Day);
  int MonthCount() const { return m_Columns * m_Rows; }
  QDate SelectedDate() const { return m_Selected; }
  void SetSelectedDate(const QDate& _Day);

  // Where _Day is drawn; empty when it is not on view.
  QRect DayRect(const QDate& _Day) const;
  // The day drawn at _Point; invalid outside the day cells.
  QDate DayAt(const QPoint& _Point) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

signals:
  void DayToggleRequested(const QDate& _Day);

protected:
  void paintEvent(QPaintEvent* _Event) override;
  void resizeEvent(QResizeEvent* _Event) override;
  void mouseDoubleClickEvent(QMouseEvent* _Event) override;
  void mousePressEvent(QMouseEvent* _Event) override;
  void keyPressEvent(QKeyEvent* _Event) override;
  void wheelEvent(QWheelEvent* _Event) override;
  void changeEvent(QEvent* _Event) override;

private:
  void HolidaysChanged() override;
  void Measure();
  QSize MonthSize() const;
  // Top-left corner of the _Index-th month on view.
  QPoint MonthOrigin(int _Index) const;
  // Column of _Day in its week row (0 = the first day of the week).
  int WeekColumn(const QDate& _Day) const;
  QRect PriorArrow() const;
  QRect NextArrow() const;
  void ScrollMonths(int _Months);
  void MoveSelection(const QDate& _Day);
  void PaintMonth(QPainter& _Painter, int _Index);

  THolidayStore* m_Store = nullptr;
  QLocale m_Locale;
  Qt::DayOfWeek m_FirstDayOfWeek = Qt::Monday;
  QDate m_FirstMonth;
  QDate m_Selected;
  int m_Columns = 1;
  int m_Rows = 1;
  int m_CellWidth = 0;
  int m_CellHeight = 0;
  int m_TitleHeight = 0;
};
