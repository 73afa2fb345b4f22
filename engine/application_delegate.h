#pragma once

// The base of the host's application delegate: the object that the
// application loop asks what to do at moments that concern the whole
// application. The base gives the default answer to every question; a host's
// delegate overrides the ones it answers differently.

#include <QObject>

QT_BEGIN_NAMESPACE
class QApplication;
QT_END_NAMESPACE

namespace engine {

class ApplicationDelegate : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Asked when the application's last window has closed: true ends the
    // application loop. The default answer is false: the application keeps
    // running without a window.
    virtual bool applicationShouldTerminateAfterLastWindowClosed(QApplication *sender);
};

} // namespace engine
