/*
 * Turns a CFileRequest into a configured QFileDialog, runs it, and returns the chosen path as an
 * absolute string with native separators, or nothing on cancel. Configure is separate from Choose
 * because setting a dialog up does not need it to run. DataFileFolder finds a folder that a
 * request can start in.
 */
#include "view/FileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/DataFolder.h"
#include "view/dialogs/DialogMessages.h"
#include "view/dialogs/TuningDialog.h"

namespace {
const CTextPair kReplaceQuestion{"%1 已存在。\n要替换它吗?", "%1 already exists.\nDo you want to replace it?"};
} // namespace

bool IFileChooser::ConfirmReplace(const std::string& path, QWidget* parent)
{
    return AskDialogQuestion(parent, PickText(kReplaceQuestion).arg(QString::fromStdString(path)));
}

std::optional<std::string> CDialogFileChooser::Choose(const CFileRequest& request, QWidget* parent)
{
    QFileDialog dialog(parent);
    Configure(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // constFirst is reached only after the emptiness test above. toStdString gives UTF-8, so
    // Chinese folder names survive in the std::string.
    return QDir::toNativeSeparators(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath()).toStdString();
}

void CDialogFileChooser::Configure(QFileDialog& dialog, const CFileRequest& request)
{
    dialog.setWindowTitle(request.title);
    dialog.setDirectory(request.folder);
    // "*.lumx;;*.qzds" splits into two filters, offered in that order; text without ;; stays a
    // single filter.
    dialog.setNameFilters(request.filter.split(QStringLiteral(";;")));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}

QString DataFileFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QString::fromStdString(EnsureDataFolderIn(QDir::currentPath().toStdString(), documents.toStdString()));
}
