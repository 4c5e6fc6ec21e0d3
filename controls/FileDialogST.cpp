/*
 * Runs Qt's file and folder dialogs and keeps the result in one NUL-separated string that the
 * getters and the iterator read. DoModal builds the dialog's arguments from the stored filter and
 * the text before the buffer's first NUL, then hands an accepted choice to SetSelection, which
 * rebuilds buffer and title and drops a running iteration. GetPathName, and the getters built on
 * it, cut the buffer at its first NUL on each call. GetNextPathName walks fields parsed once from
 * the buffer, at its first call or by StartPosition.
 */
#include "controls/FileDialogST.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
bool IsSep(char c) { return c == '\\' || c == '/'; }
} // namespace

// Cuts at the last separator, then at the last dot after it, so a dot in a folder name starts no
// extension. "C:\Music\a.b.wav" gives "C:", "\Music\", "a.b" and ".wav"; "C:song" has an empty
// folder.
PathParts SplitPath(const std::string& path)
{
    PathParts p;
    size_t start = 0;
    if (path.size() >= 2 && path[1] == ':') {
        p.drive = path.substr(0, 2);
        start = 2;
    }
    size_t lastSep = std::string::npos;
    for (size_t i = start; i < path.size(); ++i)
        if (IsSep(path[i]))
            lastSep = i;
    const size_t nameStart = lastSep == std::string::npos ? start : lastSep + 1;
    p.folder = path.substr(start, nameStart - start);
    const std::string file = path.substr(nameStart);
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        p.name = file;
    } else {
        p.name = file.substr(0, dot);
        p.ext = file.substr(dot);
    }
    return p;
}

CSelectionIterator::CSelectionIterator(const std::string& buffer, bool explorer, bool multi) : m_multi(multi)
{
    const char sep = explorer ? '\0' : ' ';
    // A single selection is all the text up to the first NUL, spaces included, whatever the
    // separator. With no NUL, end is npos and the whole buffer is taken.
    if (!multi) {
        const size_t end = buffer.find('\0');
        const std::string one = buffer.substr(0, end);
        if (!one.empty())
            m_fields.push_back(one);
        return;
    }
    std::string field;
    for (size_t i = 0; i < buffer.size(); ++i) {
        const char c = buffer[i];
        if (c == sep || c == '\0') {
            if (field.empty())
                break; // two separators in a row end the list
            m_fields.push_back(field);
            field.clear();
            // With a space as separator, a NUL still ends the whole list and not just the field.
            if (c == '\0' && sep != '\0')
                break;
        } else {
            field.push_back(c);
        }
    }
    if (!field.empty())
        m_fields.push_back(field);
}

bool CSelectionIterator::Next(std::string& path)
{
    // A lone field in a multiple selection is a full path, not a folder, since SetSelection stores
    // a single choice that way.
    if (!m_multi || m_fields.size() == 1) {
        if (m_pos >= m_fields.size())
            return false;
        path = m_fields[m_pos++];
        return true;
    }
    // The first field is the folder; each later one a file in it.
    if (m_pos == 0)
        m_pos = 1;
    if (m_pos >= m_fields.size())
        return false;
    const std::string& folder = m_fields[0];
    path = folder;
    // A backslash joins a drive-style folder; a folder the dialog gave in the forward
    // slashes of this platform is joined with one, or the path would name no file.
    const bool slashes = folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos;
    if (folder.empty() || !IsSep(folder.back()))
        path += slashes ? '/' : '\\';
    path += m_fields[m_pos++];
    return true;
}

// OFN_EXPLORER is added to whatever flags come in, so StartPosition parses with NUL as separator
// and file names may hold spaces.
CFileDialogST::CFileDialogST(bool open, const QString& defaultExt, const QString& fileName, unsigned flags,
                             const QString& filter, QWidget* parent)
    : m_open(open), m_defaultExt(defaultExt), m_filter(filter), m_flags(flags | OFN_EXPLORER), m_parent(parent)
{
    m_buffer = fileName.toStdString();
}

void CFileDialogST::SetSelection(const QStringList& paths)
{
    m_buffer.clear();
    // "/m/a.wav" and "/m/b.wav" are stored as "/m", "a.wav" and "b.wav". Only the first path's
    // folder is kept, so the paths must share one folder.
    if (paths.size() > 1 && (m_flags & OFN_ALLOWMULTISELECT)) {
        m_buffer = QDir::toNativeSeparators(QFileInfo(paths.front()).absolutePath()).toStdString();
        m_buffer.push_back('\0');
        for (const QString& p : paths) {
            m_buffer += QFileInfo(p).fileName().toStdString();
            m_buffer.push_back('\0');
        }
    } else if (!paths.isEmpty()) {
        m_buffer = paths.front().toStdString();
        m_buffer.push_back('\0');
    }
    m_buffer.push_back('\0');
    const PathParts parts = SplitPath(paths.isEmpty() ? std::string() : paths.front().toStdString());
    m_title = QString::fromStdString(parts.name + parts.ext);
    // The old iterator holds fields of the previous buffer; without it the next GetNextPathName
    // parses the new one.
    m_iter.reset();
}

int CFileDialogST::DoModal()
{
    // Filters come as "Text|*.txt|All|*.*|"; the dialog wants "Text (*.txt);;All (*.*)".
    QStringList parts = m_filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    // "Audio|*.wav;*.mp3|" becomes "Audio (*.wav *.mp3)". A last text without a pattern is
    // dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    const QString filter = filters.join(QStringLiteral(";;"));
    const QString start = QString::fromStdString(m_buffer.substr(0, m_buffer.find('\0')));
    QStringList chosen;
    if (m_open && (m_flags & OFN_ALLOWMULTISELECT)) {
        chosen = QFileDialog::getOpenFileNames(m_parent, QString(), start, filter);
    } else if (m_open) {
        const QString f = QFileDialog::getOpenFileName(m_parent, QString(), start, filter);
        if (!f.isEmpty())
            chosen << f;
    } else {
        QString f = QFileDialog::getSaveFileName(m_parent, QString(), start, filter);
        // The stored extension carries no dot: "mix" with "wav" becomes "mix.wav", while "mix.mp3"
        // stays as typed.
        if (!f.isEmpty() && !m_defaultExt.isEmpty() && QFileInfo(f).suffix().isEmpty())
            f += QLatin1Char('.') + m_defaultExt;
        if (!f.isEmpty())
            chosen << f;
    }
    // A cancel returns before SetSelection, so the earlier selection stays readable.
    if (chosen.isEmpty())
        return IDCANCEL;
    SetSelection(chosen);
    return IDOK;
}

int CFileDialogST::SelectFolder(const QString& title, const QString& initialFolder, unsigned, QWidget* owner)
{
    const QString dir = QFileDialog::getExistingDirectory(owner, title, initialFolder);
    // The longest path taken has 259 characters; a longer one counts as a cancel, and m_folder
    // keeps its earlier value.
    if (dir.isEmpty() || dir.size() >= kPathChars)
        return IDCANCEL;
    m_folder = dir;
    return IDOK;
}

// After a multiple selection this is the folder alone; the files come from GetNextPathName.
QString CFileDialogST::GetPathName() const
{
    return QString::fromStdString(m_buffer.substr(0, m_buffer.find('\0')));
}

QString CFileDialogST::GetFileName() const
{
    return m_title;
}

QString CFileDialogST::GetFileTitle() const
{
    return QString::fromStdString(SplitPath(GetPathName().toStdString()).name);
}

QString CFileDialogST::GetFileExt() const
{
    return QString::fromStdString(SplitPath(GetPathName().toStdString()).ext);
}

QString CFileDialogST::GetFileDir() const
{
    const PathParts p = SplitPath(GetPathName().toStdString());
    return QString::fromStdString(p.drive + p.folder);
}

QString CFileDialogST::GetFileDrive() const
{
    return QString::fromStdString(SplitPath(GetPathName().toStdString()).drive);
}

void CFileDialogST::StartPosition()
{
    m_iter = std::make_unique<CSelectionIterator>(m_buffer, (m_flags & OFN_EXPLORER) != 0,
                                                  (m_flags & OFN_ALLOWMULTISELECT) != 0);
}

// Once the end is reached it keeps returning false until StartPosition or SetSelection is called.
bool CFileDialogST::GetNextPathName(QString& path)
{
    if (!m_iter)
        StartPosition();
    std::string p;
    if (!m_iter->Next(p))
        return false;
    path = QString::fromStdString(p);
    return true;
}
