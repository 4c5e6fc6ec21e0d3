#include "view/FileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
constexpr const char* kDataFolderName = "DataFile";
}

std::optional<std::string> CDialogFileChooser::Choose(const CFileRequest& request, QWidget* parent)
{
    QFileDialog dialog(parent);
    Configure(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath()).toStdString();
}

void CDialogFileChooser::Configure(QFileDialog& dialog, const CFileRequest& request)
{
    dialog.setWindowTitle(request.title);
    dialog.setDirectory(request.folder);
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
    const QString folder = QDir::current().absoluteFilePath(QString::fromLatin1(kDataFolderName));
    QDir().mkpath(folder);
    return folder;
}
