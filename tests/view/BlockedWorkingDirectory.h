#pragma once
// A working directory that cannot take the presets' folder: a file named DataFile stands
// in its place, so the documents folder of the home the test names takes the folder.
// The working directory and the environment are put back when it goes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace viewtest {

class CBlockedWorkingDirectory {
public:
    explicit CBlockedWorkingDirectory(const QString& work)
        : m_savedDir(QDir::currentPath()), m_savedHome(qgetenv("HOME")), m_savedConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir().mkpath(work);
        QFile blocker(QDir(work).filePath(QStringLiteral("DataFile")));
        m_bBlocked = blocker.open(QIODevice::WriteOnly);
        qunsetenv("XDG_CONFIG_HOME"); // the documents folder follows HOME alone
        QDir::setCurrent(work);
    }
    ~CBlockedWorkingDirectory()
    {
        QDir::setCurrent(m_savedDir);
        qputenv("HOME", m_savedHome);
        if (!m_savedConfig.isEmpty())
            qputenv("XDG_CONFIG_HOME", m_savedConfig);
    }
    CBlockedWorkingDirectory(const CBlockedWorkingDirectory&) = delete;
    CBlockedWorkingDirectory& operator=(const CBlockedWorkingDirectory&) = delete;

    bool IsBlocked() const { return m_bBlocked; }
    void SetHome(const QString& home) { qputenv("HOME", home.toLocal8Bit()); }

private:
    QString m_savedDir;
    QByteArray m_savedHome, m_savedConfig;
    bool m_bBlocked = false;
};

} // namespace viewtest
