#pragma once
// The parameter table: every setting of the six output channels in 172 rows and
// seven columns (the row label and CH1..CH6), in the current language, with a Print
// button (the ruled table on paper or in a PDF) and an Export button (an .xlsx sheet).
// The rows come from files/ParameterTable; this dialog only shows them.
//
//   CDataViewDlg dlg(model, parent);
//   dlg.DoModal();

#include <QDialog>

#include <functional>
#include <memory>

#include "files/ParameterTable.h"

class CKTV_Data;
class IFileChooser;
class QPrinter;
class QPushButton;
class QTableWidget;

class CDataViewDlg : public QDialog {
    Q_OBJECT
public:
    // The table is filled from the model once, here. The chooser defaults to the
    // program's file dialogs; a given one must outlive the dialog.
    explicit CDataViewDlg(CKTV_Data& model, QWidget* parent = nullptr, IFileChooser* chooser = nullptr);
    ~CDataViewDlg() override;

    int DoModal() { return exec(); }

    // Button handlers.
    void OnPrintButton();
    void OnExportExcel();

    // Runs in place of the print dialog: it sets the printer up (or leaves it as the
    // user would) and returns false to cancel. Tests print to a PDF file this way.
    using PrintSetup = std::function<bool(QPrinter&)>;
    void SetPrintSetup(PrintSetup setup) { m_printSetup = std::move(setup); }
    // Where messages go (a message box by default).
    void SetMessageSink(std::function<void(const QString&)> sink) { m_messageSink = std::move(sink); }

    const CParameterTable& Table() const { return m_table; }
    QTableWidget* List() const { return m_pList; }
    QPushButton* PrintButton() const { return m_pPrint; }
    QPushButton* ExportButton() const { return m_pExport; }

private:
    void OnInitDialog();
    void FillTable();
    void Tell(const QString& text);

    CKTV_Data& m_model;
    std::unique_ptr<IFileChooser> m_ownChooser;
    IFileChooser& m_chooser;
    CParameterTable m_table;
    QTableWidget* m_pList = nullptr;
    QPushButton* m_pPrint = nullptr;
    QPushButton* m_pExport = nullptr;
    PrintSetup m_printSetup;
    std::function<void(const QString&)> m_messageSink;
};
