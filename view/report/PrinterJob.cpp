#include "view/report/PrinterJob.h"

#include <QApplication>
#include <QBuffer>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

#include "platform/SafeFile.h"

namespace {
constexpr const char* kDefaultDocumentName = "senza nome";
constexpr const char* kCannotStart = "Could not start print job.";
} // namespace

CPrinterJob::CPrinterJob() : m_strTitle(QString::fromLatin1(kDefaultDocumentName)) {}

CPrinterJob::~CPrinterJob() = default;

void CPrinterJob::OnPrint(QPainter&, CPrintInfo&) {}
void CPrinterJob::OnEndPrinting(QPainter&, CPrintInfo&) {}
void CPrinterJob::OnBeginPrinting(QPainter&, CPrintInfo&) {}

bool CPrinterJob::OnPreparePrinting(CPrintInfo& info, bool preview) { return preview || DoPreparePrinting(info); }

bool CPrinterJob::DoPreparePrinting(CPrintInfo& info)
{
    info.maxPage = std::max(info.maxPage, info.minPage);
    info.fromPage = info.minPage;
    info.toPage = info.maxPage;
    QPrinter& printer = *info.printer;
    printer.setFromTo(0, 0);
    bool confirmed = false;
    if (m_dialogRunner) {
        confirmed = m_dialogRunner(printer);
    } else {
        QPrintDialog dialog(&printer, m_pParent);
        dialog.setMinMax(info.minPage, info.maxPage);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        confirmed = dialog.exec() == QDialog::Accepted;
    }
    if (!confirmed)
        return false;
    // A page range of the dialog; none means every page.
    if (printer.fromPage() > 0) {
        info.fromPage = printer.fromPage();
        info.toPage = std::max(printer.toPage(), printer.fromPage());
    }
    return true;
}

void CPrinterJob::OnPrepareDC(QPainter&, CPrintInfo& info)
{
    info.continuePrinting = info.maxPage != kPrintPageUnknown || info.curPage == 1;
}

// Keeps the windows painted between pages; input waits, so that no second print or
// close starts in the middle of this one.
void CPrinterJob::PumpWaitingEvents() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void CPrinterJob::Tell(const QString& text)
{
    if (m_messageSink)
        m_messageSink(text);
    else
        QMessageBox::warning(m_pParent, QString(), text);
}

// Printing to a file: the document is made in memory and saved whole, so that a file
// that cannot be written (a full disk, a read-only folder) is reported and no empty or
// partial file is left, nor an old one destroyed. The PDF engine itself says nothing
// when its writes fail.
struct CPrinterJob::CFileOutput {
    explicit CFileOutput(const QPrinter& printer, const QString& title)
        : target(printer.outputFileName().toStdString()), writer(&buffer)
    {
        buffer.open(QIODevice::WriteOnly);
        writer.setTitle(title);
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
    }
    bool Save() const { return WriteFileSafely(target, buffer.data().constData(), buffer.size()) == SafeFileError::None; }

    std::string target;
    QBuffer buffer;
    QPdfWriter writer;
};

bool CPrinterJob::Print()
{
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    CPrintInfo info;
    info.printer = m_printer.get();
    if (!OnPreparePrinting(info, false))
        return false;

    QPrinter& printer = *m_printer;
    printer.setDocName(m_strTitle);
    std::unique_ptr<CFileOutput> file;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        file = std::make_unique<CFileOutput>(printer, m_strTitle);
    QPagedPaintDevice& device = file ? static_cast<QPagedPaintDevice&>(file->writer) : printer;
    const int resolution = file ? file->writer.resolution() : printer.resolution();

    QPainter painter;
    if (!painter.begin(&device)) {
        Tell(QString::fromLatin1(kCannotStart));
        return false;
    }
    // The painter's origin is the top left of the printable area.
    const QRect printable(QPoint(0, 0), device.pageLayout().paintRectPixels(resolution).size());
    info.drawRect = printable;
    OnBeginPrinting(painter, info);

    // The range the user chose, within the pages that the job has.
    const int from = std::clamp(info.fromPage, info.minPage, std::max(info.minPage, info.maxPage));
    const int to = std::clamp(info.toPage, info.minPage, std::max(info.minPage, info.maxPage));
    const int step = to < from ? -1 : 1;
    const int end = to == kPrintPageUnknown ? kPrintPageUnknown : to + step;
    bool error = false;
    bool first = true;
    for (int page = from; page != end; page += step) {
        info.curPage = page;
        OnPrepareDC(painter, info);
        if (!info.continuePrinting)
            break;
        info.drawRect = printable;
        if (!first && !device.newPage()) {
            error = true;
            break;
        }
        first = false;
        OnPrepareDC(painter, info);
        painter.save();
        OnPrint(painter, info);
        painter.restore();
        PumpWaitingEvents();
    }
    OnEndPrinting(painter, info);
    if (error) {
        if (!file)
            printer.abort();
        painter.end();
        return false;
    }
    // A document that could not be delivered is a job that could not be started.
    const bool delivered = painter.end() && (file ? file->Save() : printer.printerState() != QPrinter::Error);
    if (!delivered)
        Tell(QString::fromLatin1(kCannotStart));
    return delivered;
}
