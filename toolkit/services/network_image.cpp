#include "toolkit/services/network_image.h"

#include "toolkit/services/network_client.h"
#include "toolkit/services/tls_ready.h"

#include <QAbstractNetworkCache>
#include <QDateTime>
#include <QEasingCurve>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <QVariantAnimation>

namespace toolkit {

namespace {

constexpr int fadeInMs = 500;
constexpr int maxRedirects = 5;
constexpr int transferTimeoutMs = 30000;
constexpr qint64 maxImageBytes = 8 * 1024 * 1024;
// How long an image fetched once is shown from the disk cache before it is
// fetched again, whatever freshness the server gave it.
constexpr int keptDays = 30;

// Marks the cached answer for url as fresh for keptDays from now.
void keepFresh(const QUrl &url)
{
    QAbstractNetworkCache *cache = networkClient().cache();
    QNetworkCacheMetaData metaData = cache->metaData(url);
    if (!metaData.isValid())
        return; // the server forbade storing it
    metaData.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(keptDays));
    cache->updateMetaData(metaData);
}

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
    const QUrl address(url, QUrl::StrictMode);
    return address.isValid() && (address.scheme() == u"http" || address.scheme() == u"https")
        && !address.host().isEmpty();
}

struct NetworkImage::Private
{
    QImage image;
    qreal opacity = 0;
    qreal cornerRadius = 0;
    QPointer<QNetworkReply> reply;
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
    QNetworkRequest request{QUrl(url, QUrl::StrictMode)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setMaximumRedirectsAllowed(maxRedirects);
    request.setTransferTimeout(transferTimeoutMs);
    whenTlsReady(this, [this, request] { fetch(request); });
}

void NetworkImage::fetch(const QNetworkRequest &request)
{
    d->reply = networkClient().get(request);
    connect(d->reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (received > maxImageBytes || total > maxImageBytes)
            d->reply->abort();
    });
    connect(d->reply, &QNetworkReply::finished, this, [this] {
        QNetworkReply *reply = d->reply;
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return;
        if (!reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
            keepFresh(reply->url());
        d->image = QImage::fromData(reply->readAll());
        if (!d->image.isNull())
            d->fadeIn.start();
    });
}

NetworkImage::~NetworkImage()
{
    if (d->reply) {
        d->reply->abort();
        d->reply->deleteLater();
    }
}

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
    const QSizeF shown = imageSize.width() > width() || imageSize.height() > height()
        ? imageSize.scaled(QSizeF(size()), Qt::KeepAspectRatio)
        : imageSize;
    QRectF target(QPointF(), shown);
    target.moveCenter(QRectF(rect()).center());
    painter.drawImage(target, d->image);
}

} // namespace toolkit
