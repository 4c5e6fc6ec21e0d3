/*
 * Checks at start-up that the preset folder exists, and otherwise queues a note.
 */
#include "view/DataFolder.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "view/FileChooser.h"
#include "view/dialogs/DialogMessages.h"
#include "view/dialogs/TuningDialog.h"

namespace {
const CTextPair kNoDataFolder{
    "无法创建预设文件夹 DataFile（工作目录和文档文件夹均不可写）。",
    "The preset folder DataFile cannot be made (neither the working directory nor the documents folder can be written).",
};
} // namespace

void MakeDataFolder(QWidget* owner)
{
    if (!DataFileFolder().isEmpty())
        return;
    // Runs once the event loop turns; with owner as context, Qt drops the call if that widget dies
    // first.
    QTimer::singleShot(0, owner, [owner = QPointer<QWidget>(owner)] { ShowDialogNote(owner, PickText(kNoDataFolder)); });
}
