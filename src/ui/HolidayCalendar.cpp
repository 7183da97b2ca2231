/*
 * Paints a grid of months starting at m_FirstMonth, each made of a title bar, a row of weekday
 * names and six week rows, and maps between dates and cells in both directions. Measure derives
 * the cell and title sizes from the font and locale, and the column and row counts from the widget
 * size. It therefore has to run again after a font, locale or size change, because every geometry
 * function reads those cached values. While painting, each day's colour is asked from the watched
 * store. Every change of selection goes through MoveSelection, which also scrolls the months.
 */
#include "ui/HolidayCalendar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "ui/Contrast.h"

namespace {

constexpr int c_MonthGap = 16;
constexpr int c_CellPadding = 10;
constexpr int c_Margin = 6;

QDate MonthStart(const QDate& _Day) { return QDate(_Day.year(), _Day.month(), 1); }

}  // namespace

THolidayCalendar::THolidayCalendar(QWidget* _Parent) : QWidget(_Parent) {
  setObjectName(QStringLiteral("calHolidays"));
  setFocusPolicy(Qt::StrongFocus);
  setToolTip(QStringLiteral("Dupla kattintás, vagy a kiválasztott napon Szóköz vagy Enter: ünnepnap felvétele, "
                            "illetve törlése"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  // The calendar starts on today, with today's month shown first.
  m_Selected = QDate::currentDate();
  m_FirstMonth = MonthStart(m_Selected);
  // Cell sizes have to exist before the first size hint or paint is requested.
  Measure();
}

THolidayCalendar::~THolidayCalendar() {
  // This undoes the listener registration made in SetStore.
  if (m_Store != nullptr) m_Store->RemoveListener(this);
}

void THolidayCalendar::SetStore(THolidayStore* _Store) {
  // The widget leaves the old store before switching. A null store is allowed; then no day gets a
  // colour.
  if (m_Store != nullptr) m_Store->RemoveListener(this);
  m_Store = _Store;
  if (m_Store != nullptr) m_Store->AddListener(this);
  update();
}

void THolidayCalendar::HolidaysChanged() { update(); }

QColor THolidayCalendar::GetHolidayColor(const QDate& _Day) const {
  // Without a store the colour is invalid, so PaintMonth fills nothing.
  if (m_Store == nullptr) return {};
  for (int l_Index = 0; l_Index < m_Store->Count(); ++l_Index) {
    const THolidayEntry& l_Entry = m_Store->Entry(l_Index);
    // The scan is linear and the first entry with this date decides. PaintMonth calls this once
    // per day, so a repaint costs days times entries.
    if (l_Entry.m_Date == _Day) return l_Entry.m_Label == hlMarkedForDeletion ? OldHolidayColor : HolidayColor;
  }
  return {};
}

void THolidayCalendar::SetFirstDayOfWeek(Qt::DayOfWeek _Day) {
  m_FirstDayOfWeek = _Day;
  update();
}

void THolidayCalendar::SetCalendarLocale(const QLocale& _Locale) {
  m_Locale = _Locale;
  Measure();
  update();
}

void THolidayCalendar::SetFirstMonth(const QDate& _Day) {
  if (!_Day.isValid()) return;
  m_FirstMonth = MonthStart(_Day);
  update();
}

void THolidayCalendar::SetSelectedDate(const QDate& _Day) {
  if (_Day.isValid()) MoveSelection(_Day);
}

// The cells fit two digits, the titles a month name and year, in the widget's font.
void THolidayCalendar::Measure() {
  const QFontMetrics l_Metrics(font());
  // Two digits set the lower bound; short day names may be wider.
  int l_Widest = l_Metrics.horizontalAdvance(QStringLiteral("00"));
  for (int l_Day = Qt::Monday; l_Day <= Qt::Sunday; ++l_Day)
    l_Widest = std::max(l_Widest, l_Metrics.horizontalAdvance(m_Locale.dayName(l_Day, QLocale::ShortFormat)));
  m_CellWidth = l_Widest + c_CellPadding;
  // The cell height is one text line plus half the padding, for example 5 pixels with a padding of
  // 10.
  m_CellHeight = l_Metrics.height() + c_CellPadding / 2;
  m_TitleHeight = l_Metrics.height() + c_CellPadding;
  int l_Title = 0;
  for (int l_Month = 1; l_Month <= 12; ++l_Month)
    l_Title = std::max(l_Title, l_Metrics.horizontalAdvance(m_Locale.standaloneMonthName(l_Month) + QStringLiteral(" 0000")));
  // Room for the title between the two arrows.
  m_CellWidth = std::max(m_CellWidth, (l_Title + 2 * m_TitleHeight) / WeekDays + 1);
  const QSize l_Month = MonthSize();
  // One gap is added because n months need only n − 1 gaps. Example: width 500, month width 217,
  // gap 16 give (500 − 12 + 16) / 233 = 2 columns. At least one column stays even when the widget
  // is too narrow.
  m_Columns = std::max(1, (width() - 2 * c_Margin + c_MonthGap) / (l_Month.width() + c_MonthGap));
  m_Rows = std::max(1, (height() - 2 * c_Margin + c_MonthGap) / (l_Month.height() + c_MonthGap));
  // The size hints depend on the measured cells.
  updateGeometry();
}

QSize THolidayCalendar::MonthSize() const {
  // The height holds the title plus 7 cell rows: the weekday-name row and six week rows.
  return {WeekDays * m_CellWidth, m_TitleHeight + m_CellHeight * (WeekRows + 1)};
}

QSize THolidayCalendar::minimumSizeHint() const { return MonthSize() + QSize(2 * c_Margin, 2 * c_Margin); }

QSize THolidayCalendar::sizeHint() const {
  const QSize l_Month = MonthSize();
  // The preferred size is three months across and two down.
  return {3 * l_Month.width() + 2 * c_MonthGap + 2 * c_Margin, 2 * l_Month.height() + c_MonthGap + 2 * c_Margin};
}

void THolidayCalendar::resizeEvent(QResizeEvent* _Event) {
  QWidget::resizeEvent(_Event);
  Measure();
}

void THolidayCalendar::changeEvent(QEvent* _Event) {
  QWidget::changeEvent(_Event);
  // Locale changes do not arrive here; SetCalendarLocale re-measures for them.
  if (_Event->type() == QEvent::FontChange) Measure();
}

// The months stand centred in the widget, in rows from left to right.
QPoint THolidayCalendar::MonthOrigin(int _Index) const {
  const QSize l_Month = MonthSize();
  const int l_Width = m_Columns * l_Month.width() + (m_Columns - 1) * c_MonthGap;
  // The block is centred horizontally but never starts left of the margin; vertically it always
  // starts at the top margin.
  const int l_Left = std::max(c_Margin, (width() - l_Width) / 2);
  return {l_Left + (_Index % m_Columns) * (l_Month.width() + c_MonthGap),
          c_Margin + (_Index / m_Columns) * (l_Month.height() + c_MonthGap)};
}

int THolidayCalendar::WeekColumn(const QDate& _Day) const {
  // dayOfWeek runs from 1 (Monday) to 7 (Sunday), and adding WeekDays keeps the difference
  // non-negative. Example: with Sunday first (7), a Monday gives (1 − 7 + 7) % 7 = 1.
  return (_Day.dayOfWeek() - static_cast<int>(m_FirstDayOfWeek) + WeekDays) % WeekDays;
}

QRect THolidayCalendar::DayRect(const QDate& _Day) const {
  if (!_Day.isValid()) return {};
  // This is the month's index relative to the first month. Example: first month 11, day in month 2
  // of the next year gives 12 + 2 − 11 = 3.
  const int l_Index = (_Day.year() - m_FirstMonth.year()) * 12 + _Day.month() - m_FirstMonth.month();
  if (l_Index < 0 || l_Index >= MonthCount()) return {};
  const QPoint l_Origin = MonthOrigin(l_Index);
  // The row is the column of the 1st plus the day's offset, divided by 7. Example: the 1st in
  // column 5 and day 10 give (5 + 9) / 7 = row 2.
  const int l_Row = (WeekColumn(MonthStart(_Day)) + _Day.day() - 1) / WeekDays;
  // The +1 skips the weekday-name row below the title.
  return {l_Origin.x() + WeekColumn(_Day) * m_CellWidth, l_Origin.y() + m_TitleHeight + (l_Row + 1) * m_CellHeight,
          m_CellWidth, m_CellHeight};
}

QDate THolidayCalendar::DayAt(const QPoint& _Point) const {
  for (int l_Index = 0; l_Index < MonthCount(); ++l_Index) {
    const QDate l_Month = m_FirstMonth.addMonths(l_Index);
    const QPoint l_Origin = MonthOrigin(l_Index);
    // The day area leaves out the title and the weekday row and is exactly six rows high.
    const QRect l_Days(l_Origin.x(), l_Origin.y() + m_TitleHeight + m_CellHeight, WeekDays * m_CellWidth,
                       WeekRows * m_CellHeight);
    if (!l_Days.contains(_Point)) continue;
    const int l_Column = (_Point.x() - l_Days.left()) / m_CellWidth;
    const int l_Row = (_Point.y() - l_Days.top()) / m_CellHeight;
    // This inverts DayRect. Example: the 1st in column 5, row 2, column 0 gives 14 + 0 − 5 + 1 =
    // day 10.
    const int l_Day = l_Row * WeekDays + l_Column - WeekColumn(l_Month) + 1;
    // Cells before the first and after the last day of the month hold no day.
    if (l_Day < 1 || l_Day > l_Month.daysInMonth()) return {};
    return QDate(l_Month.year(), l_Month.month(), l_Day);
  }
  // Points in titles, weekday rows, gaps or margins hold no day.
  return {};
}

QRect THolidayCalendar::PriorArrow() const {
  // The arrow is a square at the left end of the first month's title.
  const QPoint l_Origin = MonthOrigin(0);
  return {l_Origin.x(), l_Origin.y(), m_TitleHeight, m_TitleHeight};
}

QRect THolidayCalendar::NextArrow() const {
  // The arrow sits at the right end of the title of the rightmost month in the top row.
  const QPoint l_Origin = MonthOrigin(std::min(m_Columns, MonthCount()) - 1);
  return {l_Origin.x() + MonthSize().width() - m_TitleHeight, l_Origin.y(), m_TitleHeight, m_TitleHeight};
}

void THolidayCalendar::ScrollMonths(int _Months) {
  // Scrolling leaves the selection alone, so the selected day can scroll out of view.
  m_FirstMonth = m_FirstMonth.addMonths(_Months);
  update();
}

// The chosen day stays on view: the months scroll as far as it needs.
void THolidayCalendar::MoveSelection(const QDate& _Day) {
  m_Selected = _Day;
  const QDate l_Month = MonthStart(_Day);
  // This is the last month on view.
  const QDate l_Last = m_FirstMonth.addMonths(MonthCount() - 1);
  if (l_Month < m_FirstMonth) m_FirstMonth = l_Month;
  else if (l_Month > l_Last) m_FirstMonth = l_Month.addMonths(1 - MonthCount());
  update();
}

void THolidayCalendar::mousePressEvent(QMouseEvent* _Event) {
  const QPoint l_At = _Event->position().toPoint();
  // The arrows are checked first, since they lie inside the titles.
  if (PriorArrow().contains(l_At)) ScrollMonths(-1);
  else if (NextArrow().contains(l_At)) ScrollMonths(1);
  else if (const QDate l_Day = DayAt(l_At); l_Day.isValid()) MoveSelection(l_Day);
  QWidget::mousePressEvent(_Event);
}

void THolidayCalendar::mouseDoubleClickEvent(QMouseEvent* _Event) {
  const QDate l_Day = DayAt(_Event->position().toPoint());
  // A double click outside the day cells does nothing.
  if (!l_Day.isValid()) return;
  MoveSelection(l_Day);
  // The calendar never edits the store itself; the receiver of the signal decides.
  emit DayToggleRequested(l_Day);
}

void THolidayCalendar::keyPressEvent(QKeyEvent* _Event) {
  switch (_Event->key()) {
    case Qt::Key_Left: MoveSelection(m_Selected.addDays(-1)); break;
    case Qt::Key_Right: MoveSelection(m_Selected.addDays(1)); break;
    case Qt::Key_Up: MoveSelection(m_Selected.addDays(-WeekDays)); break;
    case Qt::Key_Down: MoveSelection(m_Selected.addDays(WeekDays)); break;
    // QDate::addMonths clamps the day to the end of a shorter month, so the 31st moves to the last
    // day of the target month.
    case Qt::Key_PageUp: MoveSelection(m_Selected.addMonths(-1)); break;
    case Qt::Key_PageDown: MoveSelection(m_Selected.addMonths(1)); break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    // The selected day is toggled even when it has scrolled out of view.
    case Qt::Key_Enter: emit DayToggleRequested(m_Selected); break;
    // Other keys go to the base class unaccepted.
    default: QWidget::keyPressEvent(_Event); return;
  }
  _Event->accept();
}

void THolidayCalendar::wheelEvent(QWheelEvent* _Event) {
  // Deltas smaller than one step give 0 and are dropped. A positive delta (wheel away from the
  // user) scrolls back.
  const int l_Steps = _Event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
  if (l_Steps != 0) ScrollMonths(-l_Steps);
  _Event->accept();
}

void THolidayCalendar::paintEvent(QPaintEvent*) {
  QPainter l_Painter(this);
  // The arrows are drawn after the months so they lie on top of the title fill.
  for (int l_Index = 0; l_Index < MonthCount(); ++l_Index) PaintMonth(l_Painter, l_Index);
  const QColor l_Arrow = palette().color(QPalette::Text);
  l_Painter.setPen(l_Arrow);
  l_Painter.drawText(PriorArrow(), Qt::AlignCenter, QStringLiteral("◀"));
  l_Painter.drawText(NextArrow(), Qt::AlignCenter, QStringLiteral("▶"));
}

void THolidayCalendar::PaintMonth(QPainter& _Painter, int _Index) {
  const QDate l_Month = m_FirstMonth.addMonths(_Index);
  const QPoint l_Origin = MonthOrigin(_Index);
  const QPalette& l_Palette = palette();
  const QColor l_Text = l_Palette.color(QPalette::Text);
  QFont l_Bold = font();
  l_Bold.setBold(true);

  _Painter.setFont(l_Bold);
  _Painter.setPen(l_Text);
  const QRect l_Title(l_Origin.x(), l_Origin.y(), WeekDays * m_CellWidth, m_TitleHeight);
  _Painter.fillRect(l_Title, l_Palette.color(QPalette::AlternateBase));
  _Painter.drawText(l_Title, Qt::AlignCenter,
                    m_Locale.standaloneMonthName(l_Month.month()) + QLatin1Char(' ') + QString::number(l_Month.year()));
  _Painter.setFont(font());
  _Painter.setPen(l_Palette.color(QPalette::PlaceholderText));
  for (int l_Column = 0; l_Column < WeekDays; ++l_Column) {
    // This maps a column to Qt's day number. Example: with Sunday first (7), column 0 gives (6 +
    // 0) % 7 + 1 = 7 and column 1 gives 1, Monday.
    const int l_Day = (static_cast<int>(m_FirstDayOfWeek) - 1 + l_Column) % WeekDays + 1;
    _Painter.drawText(QRect(l_Origin.x() + l_Column * m_CellWidth, l_Origin.y() + m_TitleHeight, m_CellWidth, m_CellHeight),
                      Qt::AlignCenter, m_Locale.dayName(l_Day, QLocale::ShortFormat));
  }
  const QDate l_Today = QDate::currentDate();
  for (int l_Number = 1; l_Number <= l_Month.daysInMonth(); ++l_Number) {
    const QDate l_Day(l_Month.year(), l_Month.month(), l_Number);
    // The month index is always in range here, so the rectangle is never empty.
    const QRect l_Cell = DayRect(l_Day);
    const QColor l_Colour = GetHolidayColor(l_Day);
    QColor l_Pen = l_Text;
    if (l_Colour.isValid()) {
      _Painter.fillRect(l_Cell.adjusted(1, 1, -1, -1), l_Colour);
      // The holiday colours are light in every theme: the day's number is made dark on them.
      l_Pen = TContrast::Readable(l_Text, l_Colour);
    }
    // Today's number is drawn bold.
    _Painter.setFont(l_Day == l_Today ? l_Bold : font());
    _Painter.setPen(l_Pen);
    _Painter.drawText(l_Cell, Qt::AlignCenter, QString::number(l_Number));
    if (l_Day == m_Selected) {
      // The frame uses the highlight colour only while the widget has focus. The −2 inset keeps
      // the 2-pixel pen inside the cell.
      _Painter.setPen(QPen(l_Palette.color(hasFocus() ? QPalette::Highlight : QPalette::Mid), 2));
      _Painter.drawRect(l_Cell.adjusted(1, 1, -2, -2));
    }
  }
  _Painter.setFont(font());
}
