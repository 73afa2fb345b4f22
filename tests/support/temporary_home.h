#pragma once

// A fresh temporary directory in place of the user's home: while the object
// lives, HOME and the per-user XDG directories (XDG_CONFIG_HOME,
// XDG_DATA_HOME, XDG_CACHE_HOME) point inside it, each at the subdirectory
// named like the variable, so QStandardPaths and the plug-ins read and write
// there. The previous values come back when it is destroyed.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <utility>

namespace testing_support {

class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    bool isValid() const { return m_directory.isValid(); }
    QString path() const { return m_directory.path(); }
    QString filePath(const QString &relative) const { return m_directory.filePath(relative); }

private:
    QTemporaryDir m_directory;
    QList<std::pair<const char *, std::optional<QByteArray>>> m_previous;
};

} // namespace testing_support
