#pragma once

// A Material tooltip: a short text in a small rounded box that appears below
// a widget while the pointer is over it (above it when there is no room
// below), drawn inside the widget's window over everything else. Light
// theme: grey 700 at 90 % with white text; dark theme: white at 90 % with
// black text; 12 px text, padding 8×4, radius 4, at least 24 high; its top
// 24 px below the widget's centre. It appears at once on hover, fades in over
// 150 ms, and hides 100 ms after the pointer leaves, fading out over 75 ms.
// Prefer IconButton::setTooltip(); attach one directly to other widgets:
//
//     auto *tip = new toolkit::Tooltip(chip);   // owned by chip
//     tip->setText("Open the set");

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantAnimation>

class QWidget;

namespace toolkit {

class TooltipBubble;

class Tooltip : public QObject
{
    Q_OBJECT

public:
    explicit Tooltip(QWidget *target);
    ~Tooltip() override;

    void setText(const QString &text);
    QString text() const { return m_text; }
    // Whether the bubble is up (or fading out).
    bool isShown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show();
    void hide();
    void fadeTo(qreal opacity, int fullDurationMs);

    QWidget *m_target;
    QString m_text;
    QPointer<TooltipBubble> m_bubble;
    QTimer m_hideTimer;
    QVariantAnimation m_fade;
    qreal m_opacity = 0;
};

} // namespace toolkit
