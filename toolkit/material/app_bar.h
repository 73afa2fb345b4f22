#pragma once

// The Material top app bar of a page: 56 high, filled with the theme's app
// bar background; a 56-wide leading slot (the drawer or back button) with
// its button centred; the title 16 after the slot (or from the left edge) in
// titleLarge, one line with an ellipsis; the actions in a row at the right,
// vertically centred. Icon buttons placed in it take the app bar's colours:
// the leading one and the title the foreground, the actions the actions
// colour (both white in the application's themes; onSurface and
// onSurfaceVariant in the standard ones). The icon buttons of a text field
// in it (a search field's clear button) keep the field's colour: they stand
// on the field's ground, not on the bar. No shadow.
//
//     auto *bar = new toolkit::AppBar;
//     bar->setTitle("Glyphhound for Flutter");
//     bar->setLeading(menuButton);          // an IconButton, owned by the bar
//     bar->setActions({toggleDetector});     // widgets or IconButtons
//     // A widget in place of the title (a search field), given the width
//     // between the leading slot and the actions:
//     bar->setTitleWidget(searchBar);

#include <QList>
#include <QWidget>

namespace toolkit {

class AppBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kToolbarHeight = 56;

    explicit AppBar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // Replaces the text title by a widget (owned by the bar); nullptr goes
    // back to the text.
    void setTitleWidget(QWidget *widget);
    QWidget *titleWidget() const { return m_titleWidget; }

    // The leading widget (owned by the bar), or nullptr for none.
    void setLeading(QWidget *widget);
    QWidget *leading() const { return m_leading; }

    // The action widgets, left to right (owned by the bar); replaces the old ones.
    void setActions(const QList<QWidget *> &actions);
    QList<QWidget *> actions() const { return m_actions; }

    // Where the title starts and ends, in the bar's coordinates.
    QRect titleRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void refresh();
    void relayout();
    void recolor();

    QString m_title;
    QWidget *m_titleWidget = nullptr;
    QWidget *m_leading = nullptr;
    QList<QWidget *> m_actions;
};

} // namespace toolkit
