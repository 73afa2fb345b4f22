// A program that starts the way Glyphhound starts and ends at its first
// painted frame, for the start-up benchmark. "app" runs the host program
// and ends when the main page's help panel is first painted (the catalogue
// already installed; its web requests stay on the loopback interface);
// "bare" shows one label in a plain Qt Widgets window
// and ends when it is first painted: the floor that no program goes under.
// "rest" runs the host program as "app" does but never ends: the program at
// rest, for the idle benchmark.

#include "engine/application_main.h"
#include "tests/support/loopback_requests.h"

#include <QApplication>
#include <QLabel>

#include <cstdlib>
#include <cstring>

namespace {

const QString helpText = QStringLiteral("Search from 32795 icons");

// Ends the process at the first paint of a label showing text.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QString text)
        : m_text(std::move(text))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *label = qobject_cast<QLabel *>(watched);
            if (label && label->text() == m_text && !m_painting) {
                // Let the label paint (this filter lets its own paint event
                // through), then end at once.
                m_painting = true;
                QCoreApplication::sendEvent(label, event);
                std::_Exit(0);
            }
        }
        return false;
    }

private:
    QString m_text;
    bool m_painting = false;
};

void watchForHelpPanel()
{
    testing_support::keepRequestsOnLoopback();
    qApp->installEventFilter(new FirstPaint(helpText));
}

void keepRequestsOnLoopback()
{
    testing_support::keepRequestsOnLoopback();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "bare") == 0) {
        QApplication application(argc, argv);
        QLabel label(QStringLiteral("Glyphhound for Flutter"));
        application.installEventFilter(new FirstPaint(label.text()));
        label.resize(1000, 720);
        label.show();
        return application.exec();
    }
    const bool atRest = argc > 1 && std::strcmp(argv[1], "rest") == 0;
    qAddPreRoutine(atRest ? keepRequestsOnLoopback : watchForHelpPanel);
    char program[] = "glyphhound";
    char *programArgv[] = {program, nullptr};
    return engine::applicationMain(1, programArgv);
}
