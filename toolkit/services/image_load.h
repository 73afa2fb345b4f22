#pragma once

// The loading of the pictures that network image views show
// (network_image.h). One address is fetched once while it is in flight,
// however many views show it, through the process's web client and its
// disk cache, with its body read under a size cap and a deadline
// (bounded_download.h). The answer is decoded off the GUI thread, once for
// each size it is shown at and straight at that size
// (QImageReader::setScaledSize), so that a large picture shown small never
// stands in memory at full size. A picture of more than maxImagePixels is
// refused from the size in its header, before any decoding.
//
// The disk cache keeps an answer as fresh for 30 days, whatever freshness
// the server gave it, only when it decodes as a picture; anything else (a
// captive portal's page, a picture refused for its size) is dropped from
// the cache, so that the next showing asks the server again.
//
//     auto *load = toolkit::ImageLoad::join(url, QSize(40, 40), view);
//     connect(load, &toolkit::ImageLoad::decoded, view, [](QSize box, const QImage &image) { ... });

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>

class QNetworkReply;

namespace toolkit {

// The most pixels a picture may have to be decoded at all (5120 by 5120):
// the reader goes through every one of them even when it decodes to a small
// size.
constexpr qint64 maxImagePixels = 25 * 1024 * 1024;
// The most bytes a picture's answer may have.
constexpr qint64 maxImageBytes = 8 * 1024 * 1024;

class ImageLoad : public QObject
{
    Q_OBJECT

public:
    // The load of url in flight, or a new one, joined by viewer for a
    // picture that fits box (in device pixels). When every viewer has been
    // destroyed before the answer came, the fetch is aborted. Call it on the
    // GUI thread only.
    static ImageLoad *join(const QUrl &url, QSize box, QObject *viewer);

    ~ImageLoad() override;

signals:
    // Once for each box joined: the picture scaled down to fit it (never
    // up), or a null image when it could not be fetched or decoded, or was
    // refused for its size.
    void decoded(QSize box, const QImage &image);

private:
    explicit ImageLoad(const QUrl &url);

    void fetch();
    void fetched(const QByteArray &body, bool ok);
    void decodeJoined();
    void finishDecoding(QSize box, const QImage &image);
    void settleCache(bool isPicture);
    void leave();
    void endWhenIdle();

    QUrl m_url;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    bool m_fetched = false;
    bool m_ok = false;
    bool m_fromCache = false;
    bool m_cacheSettled = false;
    int m_viewers = 0;
    QList<QSize> m_waiting;  // boxes joined and not decoding yet
    QList<QSize> m_decoding; // boxes being decoded on the worker
};

// Ends the loading of pictures: the decodes waiting their turn are dropped,
// the one under way is abandoned at its next read of the picture (a format
// that reads it whole is let end), none of them reports back, the decoder's
// thread ends, and the loads in flight go, their fetches aborted. The
// application's main calls it once its event loop has ended, before the
// application object goes: a decode that ends reports to the application,
// and a fetch needs it.
void finishLoadingImages();

} // namespace toolkit
