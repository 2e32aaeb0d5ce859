#pragma once
// Balloon tooltips for the controls of a window: each control has its text; hovering over it
// shows the text in a rounded balloon whose tail points at the pointer. Texts wrap at 512 pixels
// and keep their own line breaks. The whole set is switched on and off at once.
#include <QHash>
#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

namespace quillo {

class BalloonWidget;

class BalloonTips : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxTipWidth = 512;

    explicit BalloonTips(QWidget* window);
    ~BalloonTips() override;

    // The tip of `control`, added in this order.
    void Add(QWidget* control, const QString& text);
    void SetActive(bool active);
    bool Active() const { return active_; }

    QString TextOf(const QWidget* control) const { return texts_.value(static_cast<const QObject*>(control)); }
    // The balloon on screen now, or null.
    const BalloonWidget* Shown() const;
    void Hide();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QHash<const QObject*, QString> texts_;
    QPointer<BalloonWidget> balloon_;
    bool active_ = true;
};

// The balloon itself: a small top-level window without frame.
class BalloonWidget : public QWidget {
    Q_OBJECT
public:
    // `tip`: the point the tail points at, in global coordinates.
    BalloonWidget(const QString& text, const QPoint& tip, QWidget* owner);
    const QString& Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The rounded box with its tail, in the widget's coordinates.
    QPainterPath Outline() const;

    QString text_;
    QRect textRect_;
    int tailX_ = 0;
};

}  // namespace quillo
