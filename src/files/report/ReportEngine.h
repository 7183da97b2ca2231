#pragma once
#include <QString>
#include <vector>

#include "files/report/PreparedReport.h"
#include "files/report/ReportExpression.h"
#include "files/report/ReportTemplate.h"

class TMemTable;

// The report component: loads a template, offers named tables to it, lets the program
// set texts, display formats and variables of the loaded template, prepares the pages
// and exports them. Belongs to the user-interface thread, like the tables it reads.
class TReport {
public:
  // The tables the templates may name, e.g. "frdsUser" for mdUser.
  void SetDataSource(const QString& _Name, TMemTable* _Table);

  // Reads a template file; false with LastError naming the file and line.
  bool LoadFromFile(const QString& _Path);
  bool Loaded() const { return m_Loaded; }
  const TReportTemplate& Template() const { return m_Template; }
  QString LastError() const { return m_LastError; }

  // Each returns whether the loaded template has that element; one without it is
  // simply left alone.
  bool SetTextOfMemoView(const QString& _ComponenetName, const QString& _Text);
  bool SetDispalyFormatOfMemoView(const QString& _ComponenetName, const QString& _FormatStr);
  // The text of an element, empty when the template lacks it.
  QString TextOfMemoView(const QString& _ComponenetName);
  // Sets the variable only when the template declares it.
  void SetStringVariable(const QString& _Variable, const QString& _Valus);
  // [Date] of the templates; the current date and time unless set.
  void SetPrintDate(const QString& _Text) { m_PrintDate = _Text; }

  // Lays the report out over the tables' present rows; false with LastError.
  bool PrepareReport();
  const TPreparedReport& Prepared() const { return m_Prepared; }
  // The prepared report as a PDF file; false with LastError.
  bool ExportToPdf(const QString& _Path);

private:
  TReportTemplate m_Template;
  TReportContext m_Context;
  TPreparedReport m_Prepared;
  QString m_PrintDate;
  QString m_LastError;
  bool m_Loaded = false;
};
