#pragma once

// The base of a main window that the application's interface file makes.
// After the interface file has set the window up (title, frame, menus), the
// application loop calls awakeFromNib once, before it shows the window. A
// subclass that overrides awakeFromNib calls the base's at the point where
// its own loading is complete.

#include <QMainWindow>

namespace engine {

class Window : public QMainWindow
{
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;

    // Completes the loading of the window: the base announces it with
    // loadingCompleted().
    virtual void awakeFromNib();

signals:
    void loadingCompleted();
};

} // namespace engine
