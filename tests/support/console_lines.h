#pragma once

// Collects the lines that the code under test writes to the console
// (qInfo and friends) while it lives.

#include <QStringList>
#include <QtGlobal>

class ConsoleLines
{
public:
    ConsoleLines();
    ~ConsoleLines();
    ConsoleLines(const ConsoleLines &) = delete;
    ConsoleLines &operator=(const ConsoleLines &) = delete;

    QStringList lines() const;
    void clear();

private:
    QtMessageHandler m_previous = nullptr;
};
