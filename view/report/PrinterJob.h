#pragma once
// A print job without a document: the print dialog, then one document of pages on
// the chosen printer (or PDF file), with the drawing left to the hooks of a derived
// class. The page loop follows the page range the user chose, limited to the pages
// that the job reports in OnBeginPrinting.

#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

inline constexpr int kPrintPageUnknown = 0xFFFF;

struct CPrintInfo {
    int minPage = 1;
    int maxPage = kPrintPageUnknown;
    int fromPage = 1;
    int toPage = kPrintPageUnknown;
    int curPage = 1;
    bool continuePrinting = true;
    QRect drawRect; // the printable area of the page, in device units
    QPrinter* printer = nullptr;
};

class CPrinterJob {
public:
    CPrinterJob();
    virtual ~CPrinterJob();
    CPrinterJob(const CPrinterJob&) = delete;
    CPrinterJob& operator=(const CPrinterJob&) = delete;

    // The whole run; false when nothing was printed (cancelled or failed).
    virtual bool Print();

    // Runs in place of the print dialog (tests print to a PDF file this way): it may
    // set the printer up and returns false to cancel.
    using DialogRunner = std::function<bool(QPrinter&)>;
    void SetDialogRunner(DialogRunner runner) { m_dialogRunner = std::move(runner); }
    // Where the failure message goes (a message box by default).
    void SetMessageSink(std::function<void(const QString&)> sink) { m_messageSink = std::move(sink); }

    QWidget* m_pParent = nullptr;
    QString m_strTitle; // the document name the spooler shows

protected:
    virtual void OnPrint(QPainter& painter, CPrintInfo& info);
    virtual void OnEndPrinting(QPainter& painter, CPrintInfo& info);
    virtual void OnBeginPrinting(QPainter& painter, CPrintInfo& info);
    virtual bool OnPreparePrinting(CPrintInfo& info, bool preview = false);
    // Shows the print dialog with the page range preset; false when not confirmed.
    bool DoPreparePrinting(CPrintInfo& info);
    void OnPrepareDC(QPainter& painter, CPrintInfo& info);

private:
    struct CFileOutput;
    void PumpWaitingEvents();
    void Tell(const QString& text);

    std::unique_ptr<QPrinter> m_printer;
    DialogRunner m_dialogRunner;
    std::function<void(const QString&)> m_messageSink;
};
