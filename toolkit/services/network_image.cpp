/*
 * Shows one web picture in a fixed-size widget. The constructor checks the address, joins the
 * shared ImageLoad for the device pixels the view covers, and keeps the first non-null picture
 * decoded for exactly that box, then starts the fade-in, whose values set the paint opacity.
 * paintEvent draws nothing until there is both a picture and a positive opacity, then centres the
 * picture under an optional rounded clip.
 */
#include "toolkit/services/network_image.h"

#include "toolkit/services/image_load.h"

#include <QEasingCurve>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVariantAnimation>

namespace toolkit {

namespace {

constexpr int fadeInMs = 500;

// Curves.easeIn of the Material motion set: cubic (0.42, 0, 1, 1).
QEasingCurve easeIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
    return curve;
}

} // namespace

bool isWebAddress(const QString &url)
{
    // StrictMode refuses malformed input instead of mending it; the load is joined with the same
    // mode, so the address checked here is the one fetched.
    const QUrl address(url, QUrl::StrictMode);
    return address.isValid() && (address.scheme() == u"http" || address.scheme() == u"https")
        && !address.host().isEmpty();
}

struct NetworkImage::Private
{
    QImage image;
    qreal opacity = 0;
    qreal cornerRadius = 0;
    QVariantAnimation fadeIn;
};

NetworkImage::NetworkImage(const QString &url, QSize size, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setFixedSize(size);
    d->fadeIn.setDuration(fadeInMs);
    d->fadeIn.setStartValue(0.0);
    d->fadeIn.setEndValue(1.0);
    d->fadeIn.setEasingCurve(easeIn());
    connect(&d->fadeIn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        d->opacity = value.toReal();
        update();
    });

    if (!isWebAddress(url))
        return;
    // Decoded for the device pixels the view covers.
    const QSize box = size * devicePixelRatioF();
    // The view joins as the viewer, so its destruction leaves the load.
    auto *load = ImageLoad::join(QUrl(url, QUrl::StrictMode), box, this);
    connect(load, &ImageLoad::decoded, this, [this, box](QSize decodedBox, const QImage &image) {
        // Views of the same address at other boxes share the load and its signal, so each view
        // takes only its own box and keeps the first picture. For example, a 40×40 view at ratio 2
        // waits for 80×80.
        if (decodedBox != box || !d->image.isNull())
            return;
        d->image = image;
        if (!d->image.isNull())
            d->fadeIn.start();
    });
}

NetworkImage::~NetworkImage() = default;

void NetworkImage::setCornerRadius(qreal radius)
{
    d->cornerRadius = radius;
    update();
}

void NetworkImage::paintEvent(QPaintEvent *)
{
    if (d->image.isNull() || d->opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(d->opacity);
    if (d->cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), d->cornerRadius, d->cornerRadius);
        painter.setClipPath(clip);
    }
    // Centred, scaled down to fit and never up, in logical pixels.
    const QSizeF imageSize = d->image.deviceIndependentSize();
    // For example, a 160×80 picture in a 40×40 view is shown at 40×20, and a 20×20 picture stays
    // 20×20.
    const QSizeF shown = imageSize.width() > width() || imageSize.height() > height()
        ? imageSize.scaled(QSizeF(size()), Qt::KeepAspectRatio)
        : imageSize;
    QRectF target(QPointF(), shown);
    target.moveCenter(QRectF(rect()).center());
    painter.drawImage(target, d->image);
}

} // namespace toolkit
