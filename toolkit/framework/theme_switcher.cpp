#include "toolkit/framework/theme_switcher.h"

#include "toolkit/framework/future.h"
#include "toolkit/framework/single_child.h"
#include "toolkit/framework/snapshot.h"

#include <QPainter>
#include <QVariantAnimation>

namespace toolkit {

namespace {

const int crossFadeMs = 200;

// The old look fading out over the live widgets, which show the new one
// from the first frame: whatever they build, show, lay out or animate while
// the fade runs appears as it happens. Input passes through to them.
class CrossFade : public QWidget
{
public:
    CrossFade(const QPixmap &from, QWidget *parent)
        : QWidget(parent)
        , m_from(from)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
        auto *fade = new QVariantAnimation(this);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        fade->setDuration(crossFadeMs);
        connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &opacity) {
            m_opacity = opacity.toReal();
            update();
        });
        connect(fade, &QVariantAnimation::finished, this, &QObject::deleteLater);
        show();
        raise();
        fade->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, m_from);
    }

private:
    QPixmap m_from;
    qreal m_opacity = 1;
};

} // namespace

ThemeSwitcher::ThemeSwitcher(Settings settings, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
{
    setSoleChild(this, child);
    Theme::setCurrent(m_settings.themeFor(Brightness::light));
    m_settings.loadIsDark().then(this, [this](QFuture<bool> loaded) {
        bool dark = false;
        try {
            dark = loaded.result();
        } catch (...) {
            reportUncaughtError(std::current_exception());
            return;
        }
        if (m_chosen)
            return;
        m_brightness = dark ? Brightness::dark : Brightness::light;
        apply(m_brightness);
    });
}

ThemeSwitcher *ThemeSwitcher::of(const QWidget *from)
{
    for (const QWidget *widget = from; widget; widget = widget->parentWidget()) {
        if (auto *switcher = qobject_cast<ThemeSwitcher *>(const_cast<QWidget *>(widget)))
            return switcher;
    }
    return nullptr;
}

QFuture<void> ThemeSwitcher::setBrightness(Brightness b)
{
    m_chosen = true;
    m_brightness = b;
    apply(b);
    return m_settings.storeIsDark(b == Brightness::dark);
}

void ThemeSwitcher::apply(Brightness b)
{
    // The whole window changes its look, the parts around the switcher too
    // (a main window's menu strip): the old look fades out over all of it.
    QWidget *faded = window();
    const bool shown = isVisible() && !faded->size().isEmpty();
    // Taken before the old fade goes, so that a change during a fade starts
    // from what is on the screen.
    const QPixmap from = shown ? opaqueSnapshot(faded) : QPixmap();
    delete m_crossFade;
    Theme::setCurrent(m_settings.themeFor(b));
    if (shown)
        m_crossFade = new CrossFade(from, faded);
}

} // namespace toolkit
