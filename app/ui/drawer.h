#pragma once

// The side drawer of the main page, on the theme's primary colour: one
// button per icon set of the catalogue, in catalogue order, in a scrolling
// column that takes nearly all the height; at its foot a thin line and the
// entries "Favorites" and "Settings". The set keys are asked of the
// catalogue each time the drawer opens (its content is made anew at every
// opening); an answer that comes after the drawer has closed is dropped,
// and a failed one is told in one line under the entries.
//
// Every button closes the drawer and then pushes its page: a set's package
// page, the favourites screen or the settings screen.
//
//     scaffold->setDrawer([services] { return app::MyDrawer{}.createState(services); });

#include "app/db.h"
#include "app/ui/search_page.h"

#include <QAbstractButton>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>

namespace toolkit {
class InkResponse;
class State;
} // namespace toolkit

namespace app {

struct IconGlyph;

struct MyDrawer
{
    using PackageNamesQuery = std::function<QFuture<QStringList>()>;

    // The drawer's content, with a state of its own. pageServices serve the
    // package pages it opens; getPackageNames gives the set keys.
    toolkit::State *createState(const SearchPageServices &pageServices = SearchPageServices::standard(),
                                PackageNamesQuery getPackageNames = &dbGetPackageNames) const;
};

// A fixed entry of the drawer: a full-width flat button 53 high whose one
// row holds, from the left, the glyph (white, 18) and after a gap of 5 the
// title (white, 20). A click emits clicked().
class DrawerButton : public QAbstractButton
{
    Q_OBJECT

public:
    DrawerButton(const QString &title, const IconGlyph *glyph, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    toolkit::InkResponse *m_ink;
};

// The drawer's button for one icon set: a full-width flat button 53 high with
// two lines, each cut with an ellipsis where it is too wide: the set key
// (white, 18) followed by a blank and the set's version (white at alpha 100,
// 10); under it the count line (white at alpha 130, 13): the icon count and
// " icons", then " / " and the size of the set's fonts when they have one.
// A click closes the drawer, pushes the set's package page (made with
// pageServices) and waits until that page is popped.
//
// Throws std::runtime_error when the registry lacks the set.
class PackageButton : public QAbstractButton
{
    Q_OBJECT

public:
    PackageButton(const QString &packageName, const SearchPageServices &pageServices, QWidget *parent = nullptr);

    const QString &packageName() const { return m_packageName; }
    // The texts the two lines show, before any ellipsis: "MdiIcons 7.0.7296"
    // and "7296 icons / 1.2 MB".
    QString firstLine() const;
    const QString &countLine() const { return m_countLine; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_packageName;
    QString m_version;
    QString m_countLine;
    toolkit::InkResponse *m_ink;
};

} // namespace app
