/*
 * Runs one report kind from the data module's tables. CreateReport asks for the output, then
 * RunReport loads the kind's template into the shared report component, prepares it, and previews,
 * prints or exports it as PDF. Scoped helpers set the data module's scroll flags, detach the bound
 * views and remember the current row; each is undone on any return. SetReportWindows must be
 * called first: without the dialog, CreateReport does nothing.
 */
#include "ui/Report.h"

#include <QFileInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "base/Logger.h"
#include "base/ProgramPaths.h"
#include "base/UserInterface.h"
#include "files/report/ReportEngine.h"
#include "files/report/ReportKinds.h"
#include "files/report/ReportPainter.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "model/Translation.h"
#include "ui/Main.h"
#include "ui/ReportDlg.h"

namespace {
const QString c_PdfExtension = QStringLiteral(".pdf");
const QString c_PdfFilter = QStringLiteral("Adobe PDF (*.pdf)");

// These QPointers turn null once their window is destroyed, so the later checks see a closed
// window as missing.
QPointer<TfrmReportDlg> g_ReportDlg;
QPointer<QWidget> g_ReportMainWindow;

void BringMainWindowToFront() {
  if (!g_ReportMainWindow) return;
  g_ReportMainWindow->raise();
  g_ReportMainWindow->activateWindow();
}

// The report flag of the kind is set for as long as the report runs, so that the
// lookups follow the rows the report walks through.
class TReportFlags {
public:
  TReportFlags(TdmMain& _Dm, TReportType _Type) : m_Dm(_Dm) {
    // Only the flag of the running kind is set; the destructor clears all three, on early returns
    // as well.
    m_Dm.SetUserCanScroll(_Type == rtUser);
    m_Dm.SetDeviceSettingsCanScroll(_Type == rtDeviceSettings);
    m_Dm.SetEventLogCanScroll(_Type == rtEventLog);
  }
  ~TReportFlags() {
    m_Dm.SetUserCanScroll(false);
    m_Dm.SetDeviceSettingsCanScroll(false);
    m_Dm.SetEventLogCanScroll(false);
  }
  TReportFlags(const TReportFlags&) = delete;
  TReportFlags& operator=(const TReportFlags&) = delete;

private:
  TdmMain& m_Dm;
};

// While the report walks the tables the grids and lookup lists bound to them hear
// nothing; afterwards they are told once and follow their tables again.
class TDetachedViews {
public:
  explicit TDetachedViews(TdmMain& _Dm)
      : m_Tables{&_Dm.mdUser,     &_Dm.mdShemas,       &_Dm.mdGlobalShemas, &_Dm.mdEventLog, &_Dm.mdEventType,
                 &_Dm.mdUserRole, &_Dm.mdOVRTypes,     &_Dm.mdControlModes, &_Dm.mdWeekDays} {
    // The destructor enables the same nine tables again, so every table disabled here is paired.
    for (TMemTable* l_Table : m_Tables) l_Table->DisableControls();
  }
  ~TDetachedViews() {
    for (TMemTable* l_Table : m_Tables) l_Table->EnableControls();
  }
  TDetachedViews(const TDetachedViews&) = delete;
  TDetachedViews& operator=(const TDetachedViews&) = delete;

private:
  std::vector<TMemTable*> m_Tables;
};

// The report walks its main table; the user finds the row he left.
class TRememberedRow {
public:
  explicit TRememberedRow(TMemTable* _Table) : m_Table(_Table) {
    if (m_Table) m_Bookmark = m_Table->GetBookmark();
  }
  ~TRememberedRow() {
    // The row is restored only when the bookmark still points to a row; a null table remembers
    // nothing.
    if (m_Table && m_Table->BookmarkValid(m_Bookmark)) m_Table->GotoBookmark(m_Bookmark);
  }
  TRememberedRow(const TRememberedRow&) = delete;
  TRememberedRow& operator=(const TRememberedRow&) = delete;

private:
  TMemTable* m_Table;
  TMemBookmark m_Bookmark;
};

TMemTable* RememberedTable(TdmMain& _Dm, TReportType _Type) {
  switch (_Type) {
    case rtEventLog: return &_Dm.mdEventLog;
    case rtShema: return &_Dm.mdShemas;
    case rtGlobalShema: return &_Dm.mdGlobalShemas;
    case rtUser: return &_Dm.mdUser;
    // Other kinds keep no row, so TRememberedRow gets null.
    default: return nullptr;
  }
}

// The caption of the kind's page in the language the windows show.
QString CurrentReportTitle(TdmMain& _Dm, TReportType _Type) {
  TTranslation l_Translation;
  // Without MULTILANGUAGE no language file is loaded, and the title comes from the unloaded
  // translation's section.
  if (_Dm.Settings.MULTILANGUAGE.AsBoolean())
    l_Translation.LoadLanguage(TProgramPaths::LocalizationFolder(), _Dm.Settings.LOCALE_ID.AsInteger());
  return ReportTitle(_Type, l_Translation.Section(TfrmMain::SectionName));
}

void ShowReportError(const QString& _Text) { UserInterface().ShowMessage(mtError, _Text); }

void PreviewReport(const TReport& _Report) {
  QPrintPreviewDialog l_Preview(g_ReportMainWindow);
  // The preview may ask for pages more than once, so the prepared report is painted anew on each
  // request.
  QObject::connect(&l_Preview, &QPrintPreviewDialog::paintRequested, &l_Preview,
                   [&_Report](QPrinter* _Printer) { PaintReport(_Report.Prepared(), *_Printer); });
  l_Preview.exec();
}

void PrintReport(const TReport& _Report, const TfrmReportDlg& _Dialog) {
  QPrinter l_Printer(QPrinter::HighResolution);
  // An empty printer name leaves the QPrinter's default printer in place.
  if (!_Dialog.m_Printer.isEmpty()) l_Printer.setPrinterName(_Dialog.m_Printer);
  l_Printer.setCopyCount(_Dialog.m_Copies);
  if (_Dialog.m_UseMoreSettings) {
    QPrintDialog l_PrintDialog(&l_Printer, g_ReportMainWindow);
    // Cancelling the system print dialog prints nothing.
    if (l_PrintDialog.exec() != QDialog::Accepted) return;
  }
  if (!PaintReport(_Report.Prepared(), l_Printer))
    Log(ltError, QStringLiteral("CreateReport # Failed"), QStringLiteral("The printer cannot be painted on"));
}

void ExportReport(TReport& _Report) {
  QString l_FileName;
  // A cancelled save dialog exports nothing rather than overwrite the last file.
  if (!ShowSaveFileDialog(c_PdfFilter, l_FileName)) return;
  if (!_Report.ExportToPdf(l_FileName)) {
    Log(ltError, QStringLiteral("CreateReport # Failed"), _Report.LastError());
    ShowReportError(_Report.LastError());
  }
}

void RunReport(TdmMain& _Dm, TReportType _Type, const TfrmReportDlg& _Dialog) {
  const QString l_Path = ReportTemplatePath(_Type);
  TReportFlags l_Flags(_Dm, _Type);
  if (!QFileInfo(l_Path).isFile()) {
    ShowReportError(FillPlaceholders(TextBuffer().Text(QStringLiteral("pnlReportTemplateNotFound")), {l_Path}));
    return;
  }
  TReport& l_Report = ReportComponent();
  BindReportDataSources(l_Report, _Dm);
  if (!l_Report.LoadFromFile(l_Path)) {
    Log(ltError, QStringLiteral("CreateReport # Failed"), l_Report.LastError());
    ShowReportError(l_Report.LastError());
    return;
  }
  // Rows still being edited or inserted are posted before the views are detached, so the report
  // reads them as stored.
  for (TMemTable* l_Table : {&_Dm.mdUser, &_Dm.mdShemas, &_Dm.mdGlobalShemas, &_Dm.mdEventLog})
    if (l_Table->State() == tsEdit || l_Table->State() == tsInsert) l_Table->Post();
  TDetachedViews l_Detached(_Dm);
  // Declared after l_Detached, so it is destroyed first. The row is found again while the views
  // still hear nothing, and they are told only once afterwards.
  TRememberedRow l_Row(RememberedTable(_Dm, _Type));
  FillReportCaptions(l_Report, _Dm, _Type, CurrentReportTitle(_Dm, _Type));
  if (!l_Report.PrepareReport()) {
    Log(ltError, QStringLiteral("CreateReport # Failed"), l_Report.LastError());
    ShowReportError(l_Report.LastError());
    return;
  }
  switch (_Dialog.m_ReportOperation) {
    case roPreview: PreviewReport(l_Report); break;
    case roPrint: PrintReport(l_Report, _Dialog); break;
    case roPdfFile: ExportReport(l_Report); break;
  }
}
}  // namespace

TReport& ReportComponent() {
  // A function-local static: one report is created on first use and reused for the rest of the
  // run.
  static TReport s_Report;
  return s_Report;
}

void SetReportWindows(TfrmReportDlg* _Dialog, QWidget* _MainWindow) {
  g_ReportDlg = _Dialog;
  g_ReportMainWindow = _MainWindow;
}

bool ShowSaveFileDialog(const QString& _ExportFilter, QString& _FileName) {
  const QString l_Chosen = UserInterface().AskFileName(fdSave, TextBuffer().Text(QStringLiteral("pnlExportCaption")),
                                                       _ExportFilter, c_PdfExtension.mid(1));
  if (l_Chosen.isEmpty()) return false;
  // The default suffix is pdf, without the dot. A chosen name ending in .pdf, in any case, is
  // kept; list becomes list.pdf.
  _FileName = l_Chosen.endsWith(c_PdfExtension, Qt::CaseInsensitive) ? l_Chosen : l_Chosen + c_PdfExtension;
  return true;
}

void CreateReport(TReportType _ReportType) {
  TdmMain* l_Dm = dmMain();
  // Without the data module or the dialog, the report is silently skipped.
  if (l_Dm == nullptr || g_ReportDlg.isNull()) return;
  const TMemTable* l_Main = ReportMainTable(*l_Dm, _ReportType);
  // The read-first message appears only for kinds that need data and whose main table exists and
  // is empty.
  if (ReportKind(_ReportType).m_NeedsData && l_Main != nullptr && l_Main->IsEmpty()) {
    ShowReportError(TextBuffer().Text(QStringLiteral("pnlREadBeforeReport")));
    return;
  }
  // The extra settings are offered only when ADVANCED_PRINT_OPTIONS is exactly 1.
  g_ReportDlg->SetMoreSettingsOffered(l_Dm->Settings.ADVANCED_PRINT_OPTIONS.AsInteger() == 1);
  if (g_ReportDlg->exec() != QDialog::Accepted) return;
  // The main window is raised before the run and again after it, once the report's own windows
  // have closed.
  BringMainWindowToFront();
  RunReport(*l_Dm, _ReportType, *g_ReportDlg);
  BringMainWindowToFront();
}
