#pragma once

// What the result grid and the result list share: a lazily built view over a
// screen's result list, and its items (tiles or rows), each of which keeps
// the values of the record it shows and offers the three item actions.
//
// A view reads the screen's list and never changes it. Items are built only
// for the positions in or near view and are reused as the view scrolls. An
// item reads the favourites store through the provider above it, so it is
// built again whenever the store notifies.

#include "app/model/searchresult.h"
#include "toolkit/framework/state.h"
#include "toolkit/material/lazy_grid_view.h"

#include <QList>
#include <QPointer>

namespace toolkit {
class IconButton;
class InkResponse;
} // namespace toolkit

namespace app {

class Favorites;
class MyIcon;

class ResultView : public toolkit::LazyGridView
{
    Q_OBJECT

public:
    // The screen's context: where the detail sheet of an item opens.
    QWidget *context() const { return m_context; }
    const QList<SearchResult> &results() const { return m_results; }
    bool showOpenPackage() const { return m_showOpenPackage; }

protected:
    ResultView(QWidget *context, CreateItem createItem);

    // Takes the records of a screen's new build; the caller lays them out.
    void setResults(const QList<SearchResult> &results, bool showOpenPackage);

private:
    QPointer<QWidget> m_context;
    QList<SearchResult> m_results;
    bool m_showOpenPackage = true;
};

// One tile or row. bind() gives it a position in its view's list; it then
// shows that record until it is bound again. A tap anywhere but on its two
// buttons opens the record's detail sheet; the heart adds or removes the
// favourite; the copy button copies the snippet. Return, Enter or Space on
// the focused item taps it.
class ResultItem : public toolkit::State
{
    Q_OBJECT

public:
    explicit ResultItem(ResultView *view);

    void bind(qsizetype position);

    qsizetype position() const { return m_position; }
    const QString &setKey() const { return m_setKey; }
    const QString &iconName() const { return m_iconName; }
    const QString &iconKey() const { return m_iconKey; }
    // Whether the icon was a favourite when the item was last built.
    bool isFavorite() const { return m_isFavorite; }

    toolkit::IconButton *favoriteButton() const { return m_favoriteButton; }
    toolkit::IconButton *copyButton() const { return m_copyButton; }

protected:
    // Reads the favourite state anew and brings the children up to date.
    void build() override;
    // Shows the item values on the children and places them; called by
    // every build, once the glyph view has the record's glyph at glyphSize().
    virtual void showItem() = 0;
    virtual qreal glyphSize() const = 0;
    // Whether the heart and copy buttons are shown.
    virtual bool buttonsShown() const { return true; }

    // Gives view the theme's icon colour, unless it has it already.
    static void showInIconColor(QWidget *view);

    ResultView *view() const { return m_view; }
    MyIcon *glyphView() const { return m_glyph; }
    toolkit::InkResponse *ink() const { return m_ink; }

    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The tap: the record's detail sheet opens.
    void openSheet();

    ResultView *m_view;
    MyIcon *m_glyph;
    toolkit::InkResponse *m_ink;
    toolkit::IconButton *m_favoriteButton;
    toolkit::IconButton *m_copyButton;
    qsizetype m_position = -1;
    QString m_setKey;
    QString m_iconName;
    QString m_iconKey;
    bool m_isFavorite = false;
};

} // namespace app
