#pragma once

// The widget that holds the application's root view, and runApp(), which
// mounts a root view in it.
//
// Use runApp() once the application's start-up has got far enough to show
// something: it is how the application library puts its screens (or a
// failure view) into the window without knowing who made that window. The
// engine's view is the one RootViewHost of a running program; a test or a
// tool that shows application views without the engine can make its own.
//
//     Settings::loadSettings().then(qApp, [] {
//         toolkit::runApp(new HomePage);
//     });
//
// A host (a subclass) calls markRunning() when the application it hosts
// starts; from then on runApp() mounts into it.

#include <QWidget>

namespace toolkit {

class RootViewHost : public QWidget
{
    Q_OBJECT
public:
    explicit RootViewHost(QWidget *parent = nullptr);
    ~RootViewHost() override;

    // Replaces the current root view (deleting it) by rootView, which the
    // host then owns and lays out over its whole area.
    void setRootWidget(QWidget *rootView);

    // The host of the running application; null before one has started and
    // after it is destroyed.
    static RootViewHost *running();

signals:
    // A root view has been mounted (the first one, or a replacement).
    void rootViewMounted();

protected:
    // Makes this the host that runApp() mounts into.
    void markRunning();

private:
    QWidget *m_rootView = nullptr;
};

// Mounts rootView (ownership taken) as the root view of the running
// application. Without a running host the view is deleted and an error is
// logged.
void runApp(QWidget *rootView);

} // namespace toolkit
