#pragma once

// The frame of a page, and of a sheet's content: an app bar on top, the body
// below it, an optional side drawer, and transient bottom messages (snack
// bars). A message shows at the bottom of the nearest scaffold of the widget
// that raises it, or, inside a navigator, of the navigator's top scaffold
// (Navigator::topScaffold(): the open sheet's own, else the page's), and
// stays there as routes come and go: a message showing on a sheet that
// closes goes on at the foot of the page beneath for the rest of its time,
// and one showing on a page when a sheet opens over it goes on at the foot
// of the sheet, not under its scrim.
//
//     auto *scaffold = new toolkit::Scaffold;
//     scaffold->setAppBar(appBar);
//     scaffold->setBody(results);
//     scaffold->setDrawer([] { return new MyDrawer; }); // made anew at each opening
//     ...
//     toolkit::Scaffold::of(this)->openDrawer();
//     toolkit::Scaffold::showSnackBar(button, QStringLiteral("copied"), std::chrono::seconds(3));
//
// Snack bars follow the fixed Material behaviour: full width, inverseSurface
// background, bodyMedium text in onInverseSurface, padding 24 at the start and
// 14 above and below, revealed from the bottom edge over 250 ms
// (fastOutSlowIn) and hidden the same way after their duration. Messages
// show one at a time (one for the whole window inside a navigator), in the
// order raised: a new one waits until those before it have had their time
// and left, then enters for its own duration.

#include <QWidget>

#include <chrono>
#include <functional>

namespace toolkit {

class SnackBarQueue;

class Scaffold : public QWidget
{
    Q_OBJECT
public:
    using DrawerBuilder = std::function<QWidget *()>;

    explicit Scaffold(QWidget *parent = nullptr);

    // The scaffold at or above from; null when none.
    static Scaffold *of(const QWidget *from);

    // Each slot takes ownership; a new widget replaces (and deletes) the old one.
    void setAppBar(QWidget *appBar);
    void setBody(QWidget *body);
    QWidget *appBar() const { return m_appBar; }
    QWidget *body() const { return m_body; }

    // The drawer's content is made by builder each time the drawer opens.
    void setDrawer(DrawerBuilder builder);
    bool hasDrawer() const { return bool(m_drawerBuilder); }
    // Opens the drawer over the enclosing navigator; does nothing without a
    // drawer or a navigator.
    void openDrawer();

    // Shows message (several lines allowed) at the bottom of this scaffold,
    // or of the top one of its navigator, after the messages raised before it.
    void showSnackBar(const QString &message, std::chrono::milliseconds duration = std::chrono::seconds(4));
    // Shows message on the nearest scaffold of from. Nothing happens when
    // from is null (pass a QPointer to a widget that may have gone) or has
    // no scaffold.
    static void showSnackBar(const QWidget *from, const QString &message,
                             std::chrono::milliseconds duration = std::chrono::seconds(4));
    // The same with content of the caller's making (say, an icon beside the
    // text) in place of a text: the bar takes ownership, gives it the
    // message's font and colour and lays it out in the bar's padding, as
    // tall as its size hint. Without a scaffold content is deleted at once.
    static void showSnackBar(const QWidget *from, QWidget *content,
                             std::chrono::milliseconds duration = std::chrono::seconds(4));

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setSlot(QWidget *&slot, QWidget *widget, int index);
    // The messages of its navigator, or its own outside one.
    SnackBarQueue *snackBars();

    QWidget *m_appBar = nullptr;
    QWidget *m_body = nullptr;
    DrawerBuilder m_drawerBuilder;
    SnackBarQueue *m_snackBars = nullptr; // made at its first message outside a navigator
};

} // namespace toolkit
