/*
 * Holds one report's template, its context of tables and variables, and its laid-out pages.
 * LoadFromFile resets the pages and variables, and the setters edit the loaded template's elements
 * and variable values in place. PrepareReport lays the template out over the tables into
 * m_Prepared, and ExportToPdf paints those pages. Setters called after preparing leave the pages
 * as they are until PrepareReport runs again.
 */
#include "files/report/ReportEngine.h"

#include <QDateTime>
#include <QFileInfo>

#include "files/report/ReportLayout.h"
#include "files/report/ReportPainter.h"

// Sources survive LoadFromFile, so they can be set once for every template. Giving a name again
// replaces its table.
void TReport::SetDataSource(const QString& _Name, TMemTable* _Table) { m_Context.m_Sources.insert(_Name, _Table); }

bool TReport::LoadFromFile(const QString& _Path) {
  m_Prepared = TPreparedReport();
  m_Context.m_Variables.clear();
  m_Loaded = LoadReportTemplate(_Path, m_Template, m_LastError);
  if (!m_Loaded) {
    // A failed load leaves an empty template and m_Loaded false, so the setters find no element
    // and PrepareReport refuses to run.
    m_Template = TReportTemplate();
    return false;
  }
  m_LastError.clear();
  // Each declared variable starts empty, which is what lets SetStringVariable accept it; names the
  // template does not declare stay out.
  for (const QString& l_Variable : m_Template.m_Variables) m_Context.m_Variables.insert(l_Variable, QString());
  return true;
}

bool TReport::SetTextOfMemoView(const QString& _ComponenetName, const QString& _Text) {
  TReportElement* l_Element = m_Template.FindElement(_ComponenetName);
  if (!l_Element || l_Element->m_Kind != TReportElementKind::rekText) return false;
  l_Element->m_Text = _Text;
  return true;
}

bool TReport::SetDispalyFormatOfMemoView(const QString& _ComponenetName, const QString& _FormatStr) {
  TReportElement* l_Element = m_Template.FindElement(_ComponenetName);
  if (!l_Element || l_Element->m_Kind != TReportElementKind::rekText) return false;
  l_Element->m_DisplayFormat = _FormatStr;
  return true;
}

QString TReport::TextOfMemoView(const QString& _ComponenetName) {
  const TReportElement* l_Element = m_Template.FindElement(_ComponenetName);
  return l_Element ? l_Element->m_Text : QString();
}

void TReport::SetStringVariable(const QString& _Variable, const QString& _Valus) {
  if (m_Context.m_Variables.contains(_Variable)) m_Context.m_Variables.insert(_Variable, _Valus);
}

bool TReport::PrepareReport() {
  if (!m_Loaded) {
    m_LastError = QStringLiteral("no template is loaded");
    return false;
  }
  // Without a set print date, the current time is taken in the form year.month.day. hour:minute.
  m_Context.m_PrintDate = m_PrintDate.isEmpty()
                              ? QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd. HH:mm"))
                              : m_PrintDate;
  if (!LayOutReport(m_Template, m_Context, m_Prepared, m_LastError)) {
    m_Prepared = TPreparedReport();
    return false;
  }
  return true;
}

bool TReport::ExportToPdf(const QString& _Path) {
  // The report is laid out only when no pages exist yet. Pages already prepared are exported as
  // they are, even if texts changed after preparing.
  if (m_Prepared.m_Pages.empty() && !PrepareReport()) return false;
  return ExportReportToPdf(m_Prepared, _Path, QFileInfo(m_Template.m_FileName).completeBaseName(), m_LastError);
}
