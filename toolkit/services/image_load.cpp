#include "toolkit/services/image_load.h"

#include "toolkit/services/bounded_download.h"
#include "toolkit/services/network_client.h"
#include "toolkit/services/tls_ready.h"

#include <QAbstractNetworkCache>
#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>

#include <atomic>

namespace toolkit {

namespace {

constexpr int maxRedirects = 5;
constexpr DownloadLimits imageLimits{std::chrono::seconds(30), maxImageBytes};
// How long a picture fetched once is shown from the disk cache before it is
// fetched again, whatever freshness the server gave it.
constexpr int keptDays = 30;

QHash<QUrl, ImageLoad *> &loadsInFlight()
{
    static QHash<QUrl, ImageLoad *> loads;
    return loads;
}

// The decodes run one at a time on a thread of their own, so that a few
// large pictures never take every core from the frames being drawn.
class Decoder : public QThreadPool
{
public:
    Decoder() { setMaxThreadCount(1); }
};

QThreadPool *decoder()
{
    static Decoder pool;
    return &pool;
}

// Set while the decoding is being finished: a decode under way stops
// reading its picture and reports nothing.
std::atomic<bool> decodingFinishing = false;

// A picture's bytes, which run out for the reader once the decoding is being
// finished: the image formats read their input a piece at a time as they
// decode it, so a decode under way fails at its next read.
class AbandonableBuffer : public QBuffer
{
protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        return decodingFinishing ? -1 : QBuffer::readData(data, maxSize);
    }
};

// The picture in bytes scaled down to fit box, never up; a null image when
// it is not a picture or has more than maxImagePixels.
QImage decodeToFit(const QByteArray &bytes, QSize box)
{
    AbandonableBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize full = reader.size(); // from the header alone
    if (!full.isValid() || qint64(full.width()) * full.height() > maxImagePixels)
        return {};
    if (full.width() > box.width() || full.height() > box.height())
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

} // namespace

void finishLoadingImages()
{
    decodingFinishing = true;
    decoder()->clear();
    decoder()->waitForDone();
    decodingFinishing = false;
    // None of them can end now: their decodes were dropped.
    qDeleteAll(loadsInFlight().values());
}

ImageLoad *ImageLoad::join(const QUrl &url, QSize box, QObject *viewer)
{
    ImageLoad *load = loadsInFlight().value(url);
    const bool starting = !load;
    if (starting)
        load = new ImageLoad(url);
    ++load->m_viewers;
    connect(viewer, &QObject::destroyed, load, &ImageLoad::leave);
    if (!load->m_waiting.contains(box) && !load->m_decoding.contains(box))
        load->m_waiting.append(box);
    if (starting)
        whenTlsReady(load, [load] { load->fetch(); });
    else if (load->m_fetched)
        load->decodeJoined();
    return load;
}

ImageLoad::ImageLoad(const QUrl &url)
    : m_url(url)
{
    loadsInFlight().insert(url, this);
}

ImageLoad::~ImageLoad()
{
    if (loadsInFlight().value(m_url) == this)
        loadsInFlight().remove(m_url);
    if (m_reply) {
        m_reply->disconnect(); // its reading ends here, unheard
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void ImageLoad::fetch()
{
    if (m_viewers == 0)
        return; // every viewer left before TLS was ready
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setMaximumRedirectsAllowed(maxRedirects);
    m_reply = networkClient().get(request);
    QNetworkReply *reply = m_reply;
    readBoundedBody(reply, imageLimits, [this, reply](const QByteArray &body, const QString &givenUp) {
        reply->deleteLater();
        m_fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
        fetched(body, givenUp.isEmpty() && reply->error() == QNetworkReply::NoError);
    });
}

void ImageLoad::fetched(const QByteArray &body, bool ok)
{
    m_reply = nullptr;
    m_fetched = true;
    m_ok = ok;
    m_body = body;
    if (!ok)
        settleCache(false);
    decodeJoined();
    endWhenIdle();
}

void ImageLoad::decodeJoined()
{
    for (const QSize box : std::exchange(m_waiting, {})) {
        if (!m_ok) {
            emit decoded(box, QImage());
            continue;
        }
        m_decoding.append(box);
        // The load stays until its decodes have come back, but the
        // application may be gone by then.
        decoder()->start([load = QPointer<ImageLoad>(this), bytes = m_body, box] {
            const QImage image = decodeToFit(bytes, box);
            if (decodingFinishing)
                return; // abandoned: the application is about to go
            if (QCoreApplication *application = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(
                    application,
                    [load, box, image] {
                        if (load)
                            load->finishDecoding(box, image);
                    },
                    Qt::QueuedConnection);
            }
        });
    }
}

void ImageLoad::finishDecoding(QSize box, const QImage &image)
{
    m_decoding.removeOne(box);
    settleCache(!image.isNull());
    emit decoded(box, image);
    endWhenIdle();
}

void ImageLoad::settleCache(bool isPicture)
{
    if (m_cacheSettled)
        return;
    m_cacheSettled = true;
    QAbstractNetworkCache *cache = networkClient().cache();
    if (!isPicture) {
        cache->remove(m_url);
        return;
    }
    if (m_fromCache)
        return;
    QNetworkCacheMetaData metaData = cache->metaData(m_url);
    if (!metaData.isValid())
        return; // the server forbade storing it
    metaData.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(keptDays));
    cache->updateMetaData(metaData);
}

void ImageLoad::leave()
{
    if (--m_viewers > 0)
        return;
    m_waiting.clear();
    if (m_reply)
        delete this; // aborts the fetch
    else
        endWhenIdle();
}

void ImageLoad::endWhenIdle()
{
    if (m_reply || !m_waiting.isEmpty() || !m_decoding.isEmpty())
        return;
    if (!m_fetched && m_viewers > 0)
        return; // waiting for TLS
    loadsInFlight().remove(m_url);
    deleteLater();
}

} // namespace toolkit
