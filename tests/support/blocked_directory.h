#pragma once

// A directory below which nothing can be created while the object lives, for
// root too, whom permission bits do not stop: the directory stands aside
// under another name and an empty regular file takes its place, so that
// creating anything below its path fails with "Not a directory". The
// directory comes back, with what it held, when the object goes.

#include <QDir>
#include <QFile>
#include <QString>

namespace testing_support {

class BlockedDirectory
{
public:
    explicit BlockedDirectory(const QString &path)
        : m_path(path)
        , m_aside(path + QStringLiteral(".aside"))
    {
        m_existed = QDir(m_path).exists();
        if (m_existed)
            QDir().rename(m_path, m_aside);
        QFile(m_path).open(QIODevice::WriteOnly);
    }
    ~BlockedDirectory()
    {
        QFile::remove(m_path);
        if (m_existed)
            QDir().rename(m_aside, m_path);
    }
    BlockedDirectory(const BlockedDirectory &) = delete;
    BlockedDirectory &operator=(const BlockedDirectory &) = delete;

private:
    QString m_path;
    QString m_aside;
    bool m_existed = false;
};

} // namespace testing_support
