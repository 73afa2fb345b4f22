#pragma once

// NetworkImage shows an image fetched from an http or https address, for
// pictures that live on a web server, such as the icons of a list of
// applications. The views load through ImageLoad (image_load.h): one fetch
// of an address while it is in flight, however many views show it, through
// the process's web client (network_client.h) and its disk cache, so an
// image fetched once is shown from the disk at later openings for 30 days,
// without asking the server again; a view's picture is decoded off the GUI
// thread at the size the view shows it.
//
// The view keeps its given size in every state: empty while the image loads
// (and when it cannot be loaded or is refused for its size, or the address
// is not http or https); when the image arrives it fades in over 500 ms on
// an ease-in curve. The image is centred and scaled down to fit, never up, and drawn with bilinear
// filtering, clipped to the view's rounded corners.
//
//     auto *icon = new toolkit::NetworkImage(QStringLiteral("https://example.com/icon.png"), QSize(40, 40));
//     icon->setCornerRadius(8);
//     rowLayout->addWidget(icon);

#include <QWidget>

#include <memory>

namespace toolkit {

// True for an absolute http or https address with a host: the only kind of
// address that NetworkImage fetches.
bool isWebAddress(const QString &url);

class NetworkImage : public QWidget
{
    Q_OBJECT

public:
    NetworkImage(const QString &url, QSize size, QWidget *parent = nullptr);
    ~NetworkImage() override;

    // Rounds the corners of what the view draws; 0 (the default) keeps them square.
    void setCornerRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace toolkit
