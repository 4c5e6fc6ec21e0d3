#pragma once
// A wrapper of the open and save dialogs and of the folder browser, keeping the chosen
// path in the fixed buffer layout the callers read (a multiple selection is the folder,
// then each file name, separated by NUL, ended by two NULs).

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QWidget;

// Path pieces, in the separators the file names use ('\\' or '/').
struct PathParts {
    std::string drive;  // "C:" or empty
    std::string folder; // with its trailing separator
    std::string name;   // without extension
    std::string ext;    // with its dot
};
PathParts SplitPath(const std::string& path);

// Walks a selection buffer: each call yields the next full path, or false at the end.
class CSelectionIterator {
public:
    // explorer: fields separated by NUL (else by a space); multi: a multiple selection.
    CSelectionIterator(const std::string& buffer, bool explorer, bool multi);
    bool Next(std::string& path);

private:
    std::vector<std::string> m_fields;
    size_t m_pos = 0;
    bool m_multi;
};

class CFileDialogST {
public:
    static constexpr unsigned OFN_ALLOWMULTISELECT = 0x00000200;
    static constexpr unsigned OFN_EXPLORER = 0x00080000;
    static constexpr int kPathChars = 260;
    enum { IDOK = 1, IDCANCEL = 2 };

    CFileDialogST(bool open = true, const QString& defaultExt = QString(), const QString& fileName = QString(),
                  unsigned flags = 0, const QString& filter = QString(), QWidget* parent = nullptr);

    int DoModal();
    int SelectFolder(const QString& title, const QString& initialFolder, unsigned browseFlags = 0,
                     QWidget* owner = nullptr);

    QString GetPathName() const;
    QString GetFileName() const;
    QString GetFileTitle() const;
    QString GetFileExt() const;
    QString GetFileDir() const;
    QString GetFileDrive() const;
    QString GetSelectedFolder() const { return m_folder; }
    unsigned Flags() const { return m_flags; }

    // Iteration over the selection.
    void StartPosition();
    bool GetNextPathName(QString& path);

    // Fills the buffer as the dialog would (tests and the dialog itself use it).
    void SetSelection(const QStringList& paths);

private:
    bool m_open;
    QString m_defaultExt;
    QString m_filter;
    unsigned m_flags;
    QWidget* m_parent;
    std::string m_buffer; // the file-name buffer
    QString m_title;
    QString m_folder;
    std::unique_ptr<CSelectionIterator> m_iter;
};
