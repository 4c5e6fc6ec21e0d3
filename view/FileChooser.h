#pragma once
// Asking the user for a file to open or save. The file commands and the report are
// given a chooser, so that tests answer for the user without a dialog; the program
// uses CDialogFileChooser.

#include <QString>

#include <optional>
#include <string>

class QFileDialog;
class QWidget;

struct CFileRequest {
    bool save = false;
    QString title;       // empty: the platform's own
    QString folder;      // where the dialog starts
    QString fileName;    // the name offered in the name box, if any
    QString filter;      // Qt's form: "Excel (*.xlsx)" or "*.lumx;;*.qzds"
    QString defaultSuffix; // added by the dialog to a name without one
};

class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // The absolute path chosen, or nothing when the user cancelled. A save dialog
    // lets the user name a new file and asks before replacing an existing one; an
    // open dialog offers only existing files.
    virtual std::optional<std::string> Choose(const CFileRequest& request, QWidget* parent) = 0;
    // Asked when a command is to replace a file other than the one the dialog asked
    // about (it added the extension); true to replace. The dialogs' own question box.
    virtual bool ConfirmReplace(const std::string& path, QWidget* parent);
};

class CDialogFileChooser : public IFileChooser {
public:
    std::optional<std::string> Choose(const CFileRequest& request, QWidget* parent) override;
    // Sets a dialog up for a request (the tests look at it without showing it).
    static void Configure(QFileDialog& dialog, const CFileRequest& request);
};

// The folder DataFile where every file dialog starts: in the working directory, or in
// the documents folder when the working directory cannot take it (platform/DataFolder.h).
// It is made when it is missing; empty when neither place can take it.
QString DataFileFolder();
