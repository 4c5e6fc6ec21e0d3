/*
 * Shows the parameter table in a dialog and passes it on to the printer or to a spreadsheet file.
 * The constructor creates the widgets, then OnInitDialog styles them and FillTable builds m_table
 * from the model and copies it cell by cell into the list widget. From then on the dialog works on
 * that snapshot: printing reads the list widget, exporting reads m_table, and later model changes
 * reach neither. The language and delay unit of the rows are likewise fixed at construction.
 */
#include "view/report/DataViewDlg.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <mutex>

#include "files/ReportSheet.h"
#include "model/Globals.h"
#include "view/FileChooser.h"
#include "view/MainTexts.h"
#include "view/report/ListCtrlPrint.h"

namespace {

constexpr int kColumnWidth = 100;
constexpr int kRowHeight = 22;
constexpr int kDialogWidth = 760;
constexpr int kDialogHeight = 560;
constexpr QRgb kListBack = 0xFFF7F7FF; // RGB(247, 247, 255)
// QRgb is laid out as AARRGGBB, so this is opaque pure blue; the leading FF is the alpha.
constexpr QRgb kListText = 0xFF0000FF;

struct CReportText {
    const char* chinese;
    const char* english;
};
// The texts of the dialog, its print and its export.
constexpr CReportText kCaption{"参数值显示", "Report"};
constexpr CReportText kPrint{"打印", "Print"};
constexpr CReportText kExport{"导出Excel", "Export Excel"};
constexpr CReportText kExportTitle{"导出", "Load"};
constexpr const char* kExportFailed = "覆盖文件时出错!"; // Chinese in both languages
constexpr const char* kExportFilter = "Excel (*.xlsx)";
constexpr const char* kExportName = "BXW.xlsx";
constexpr const char* kExportSuffix = "xlsx";
constexpr const char* kPageHead = "This is the report of the file\r\nMultiline!\r\n";
constexpr const char* kPageFooter = "Just a huar for the footers\r\neventually multiline too ..";
constexpr const char* kPageNumber = "Page %d of %d";

QString Text(const CReportText& t) { return QString::fromUtf8(g_bChinese ? t.chinese : t.english); }

// Checked at the click and not when the dialog opens: the button stays enabled in other view
// modes, where pressing it does nothing.
bool ExportAllowed() { return g_nViewMode == 1 || g_nViewMode == 2; }

} // namespace

// m_chooser is bound to *m_ownChooser when no chooser is given, so m_ownChooser must stay declared
// before m_chooser in the class: members are initialised in declaration order. With a given
// chooser, m_ownChooser stays null.
CDataViewDlg::CDataViewDlg(CKTV_Data& model, QWidget* parent, IFileChooser* chooser)
    : QDialog(parent),
      m_model(model),
      m_ownChooser(chooser ? nullptr : std::make_unique<CDialogFileChooser>()),
      m_chooser(chooser ? *chooser : *m_ownChooser)
{
    m_pList = new QTableWidget(this);
    m_pPrint = new QPushButton(this);
    m_pExport = new QPushButton(this);
    // Enter does not print: neither button is the default.
    m_pPrint->setAutoDefault(false);
    m_pExport->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pPrint);
    buttons->addWidget(m_pExport);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addLayout(buttons);
    resize(kDialogWidth, kDialogHeight);
    connect(m_pPrint, &QPushButton::clicked, this, &CDataViewDlg::OnPrintButton);
    connect(m_pExport, &QPushButton::clicked, this, &CDataViewDlg::OnExportExcel);
    // Comes last because it works on the list and both buttons, which must exist by then.
    OnInitDialog();
}

CDataViewDlg::~CDataViewDlg() = default;

void CDataViewDlg::OnInitDialog()
{
    setWindowTitle(Text(kCaption));
    m_pPrint->setText(Text(kPrint));
    m_pExport->setText(Text(kExport));

    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setShowGrid(true);
    m_pList->verticalHeader()->hide();
    m_pList->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The widths are the table's own; they cannot be dragged.
    m_pList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pList->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    QPalette palette = m_pList->palette();
    palette.setColor(QPalette::Base, QColor::fromRgb(kListBack));
    palette.setColor(QPalette::Text, QColor::fromRgb(kListText));
    m_pList->setPalette(palette);
    FillTable();
}

void CDataViewDlg::FillTable()
{
    {
        // The worker's reply parser writes the delay table under this lock.
        std::lock_guard lock(g_csSendQueue);
        // The lock covers only the building of m_table; the widget is filled afterwards from that
        // copy, so the worker is not held up by the slower item creation. The callback turns delay
        // steps into text in the current unit and language.
        m_table = BuildParameterTable(
            m_model, [](int steps) { return FormatDelayText(steps, g_nDelayUnit, g_bChinese != 0).toStdString(); });
    }
    // The column count has to be set before the heads and the row count before the cells, since an
    // item placed outside the table's size is not shown. The table widget takes ownership of the
    // items set here.
    m_pList->setColumnCount(kReportColumns);
    m_pList->setRowCount(static_cast<int>(m_table.rows.size()));
    for (int c = 0; c < kReportColumns; ++c) {
        auto* head = new QTableWidgetItem(QString::fromStdString(m_table.heads[c]));
        head->setTextAlignment(Qt::AlignCenter);
        m_pList->setHorizontalHeaderItem(c, head);
        m_pList->setColumnWidth(c, kColumnWidth);
    }
    for (int r = 0; r < static_cast<int>(m_table.rows.size()); ++r) {
        for (int c = 0; c < kReportColumns; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(m_table.rows[r][c]));
            item->setTextAlignment(Qt::AlignCenter);
            m_pList->setItem(r, c, item);
        }
    }
}

void CDataViewDlg::Tell(const QString& text)
{
    if (m_messageSink)
        m_messageSink(text);
    else
        QMessageBox::warning(this, windowTitle(), text);
}

// The job lives on the stack, which is enough because Print returns only when the job has ended.
// It borrows the list widget and reports its own start and delivery failures through the sink or a
// message box, so the result is not looked at here.
void CDataViewDlg::OnPrintButton()
{
    CListCtrlPrint job;
    job.m_pParent = this;
    job.pList = m_pList;
    job.csPageHead = QString::fromLatin1(kPageHead);
    job.csPageFooter = QString::fromLatin1(kPageFooter);
    job.csPage = QString::fromLatin1(kPageNumber);
    // Left unset, the job opens the normal print dialog.
    if (m_printSetup)
        job.SetDialogRunner(m_printSetup);
    if (m_messageSink)
        job.SetMessageSink(m_messageSink);
    job.Print();
}

void CDataViewDlg::OnExportExcel()
{
    if (!ExportAllowed() || m_table.rows.empty())
        return;
    CFileRequest request;
    request.save = true;
    request.title = Text(kExportTitle);
    request.folder = DataFileFolder();
    request.fileName = QString::fromLatin1(kExportName);
    request.filter = QString::fromLatin1(kExportFilter);
    request.defaultSuffix = QString::fromLatin1(kExportSuffix);
    // An empty result means the user cancelled, which ends the export without a message.
    const auto chosen = m_chooser.Choose(request, this);
    if (!chosen)
        return;
    std::string path = *chosen;
    // Only a name without any suffix gets one: "report" becomes "report.xlsx", while "report.xls"
    // is kept as typed.
    if (QFileInfo(QString::fromStdString(path)).suffix().isEmpty())
        path += std::string(".") + kExportSuffix;
    if (ExportReportSheet(m_table, path) != FileStatus::Ok)
        Tell(QString::fromUtf8(kExportFailed));
}
