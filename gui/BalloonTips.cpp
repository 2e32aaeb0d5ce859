/*
 * Shows a control's tip in a drawn balloon in place of Qt's plain tooltip. BalloonTips filters the
 * events of every control added to it. A ToolTip event on a known control closes any balloon and,
 * while the set is active, opens a BalloonWidget at the pointer; leaving, pressing or hiding the
 * control closes it again. BalloonWidget measures the wrapped text, keeps itself on the screen,
 * and uses the same Outline path both for its window mask and for painting. The balloon deletes
 * itself on close, and balloon_ is a QPointer, so it reads null afterwards.
 */
#include "gui/BalloonTips.h"

#include <QApplication>

#include <algorithm>
#include <QBitmap>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

#include "gui/AccessibleNames.h"

namespace quillo {

namespace {
constexpr int kPadding = 8;      // between the balloon's edge and its text
constexpr int kTail = 12;        // height of the tail above the box
constexpr int kRadius = 8;
}  // namespace

BalloonWidget::BalloonWidget(const QString& text, const QPoint& tip, QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), text_(text) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QApplication::font("QTipLabel"));
    const QFontMetrics fm(font());
    // The very tall box leaves only the MaxTipWidth width to limit the text, so bounds is the size
    // of the text once wrapped.
    const QRect bounds = fm.boundingRect(QRect(0, 0, BalloonTips::MaxTipWidth, 100000),
                                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text_);
    // The text sits below the tail and the padding. For a 100 x 30 text, textRect_ is 101 x 30 at
    // (8, 20) and the widget is 117 x 58.
    textRect_ = QRect(kPadding, kTail + kPadding, bounds.width() + 1, bounds.height());
    const QSize size(textRect_.width() + 2 * kPadding, textRect_.height() + 2 * kPadding + kTail);
    resize(size);
    // Below and a little left of the pointer; kept on the screen.
    QPoint topLeft(tip.x() - 2 * kTail, tip.y());
    if (const QScreen* screen = QGuiApplication::screenAt(tip)) {
        const QRect avail = screen->availableGeometry();
        // The std::max keeps each clamp's upper bound from falling below its lower bound; a
        // balloon wider than the screen therefore sits at the screen's left edge.
        topLeft.setX(std::clamp(topLeft.x(), avail.left(), std::max(avail.left(), avail.right() - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), avail.top(), std::max(avail.top(), avail.bottom() - size.height())));
    }
    move(topLeft);
    // The tail stays at least kRadius + kTail (20 px) from either side, so it rests on the
    // straight part of the top edge. Unclamped, topLeft is 24 px left of the tip, so tailX_ is 24;
    // for a 117-wide balloon it may range from 20 to 97.
    tailX_ = std::clamp(tip.x() - topLeft.x(), kRadius + kTail, std::max(kRadius + kTail, size.width() - kRadius - kTail));
    // Without a compositing manager the translucent corners would be drawn black: the window is
    // cut to the balloon's shape as well.
    QBitmap shape(size);
    // In the mask, color0 pixels are cut away and color1 pixels kept, so only the filled outline
    // remains of the window.
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setPen(Qt::color1);
    painter.setBrush(Qt::color1);
    painter.drawPath(Outline());
    painter.end();
    setMask(shape);
}

QPainterPath BalloonWidget::Outline() const {
    // The half-pixel offsets put the 1-pixel pen on pixel centres; the box starts kTail pixels
    // down, leaving room for the tail above it.
    const QRectF box(0.5, kTail + 0.5, width() - 1, height() - kTail - 1);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    QPainterPath tail;
    // The tail is a triangle with a vertical left side and its apex at the top. Its base reaches
    // one pixel into the box, so united() merges the two without a line between them.
    tail.moveTo(tailX_ - kTail / 2.0, kTail + 1.0);
    tail.lineTo(tailX_ - kTail / 2.0, 0.5);
    tail.lineTo(tailX_ + kTail / 2.0, kTail + 1.0);
    tail.closeSubpath();
    return path.united(tail);
}

void BalloonWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = Outline();
    // The colours come from the tooltip palette, so the balloon follows the same colour scheme as
    // plain tooltips.
    const QPalette pal = QToolTip::palette();
    p.setPen(QPen(pal.color(QPalette::ToolTipText), 1.0));
    p.setBrush(pal.color(QPalette::ToolTipBase));
    p.drawPath(path);
    p.setPen(pal.color(QPalette::ToolTipText));
    p.drawText(textRect_, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text_);
}

BalloonTips::BalloonTips(QWidget* window) : QObject(window), window_(window) {}

// A balloon still shown is closed when the set goes away.
BalloonTips::~BalloonTips() { Hide(); }

void BalloonTips::Add(QWidget* control, const QString& text) {
    // Adding a control a second time replaces its text.
    texts_.insert(control, text);
    control->installEventFilter(this);
    // A screen reader reads the tip as the control's description, whether balloons show or not.
    if (control->accessibleDescription().isEmpty()) access::Describe(control, text);
}

void BalloonTips::SetActive(bool active) {
    active_ = active;
    // Switching off closes the balloon at once; switching on shows nothing until the next hover.
    if (!active_) Hide();
}

const BalloonWidget* BalloonTips::Shown() const { return balloon_ && balloon_->isVisible() ? balloon_.data() : nullptr; }

void BalloonTips::Hide() {
    if (balloon_) balloon_->close();
    // close() deletes the widget because of WA_DeleteOnClose; the pointer is cleared now rather
    // than waiting for that deletion.
    balloon_ = nullptr;
}

bool BalloonTips::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto it = texts_.constFind(watched);
        if (it == texts_.constEnd()) break;
        Hide();
        // An empty text, or an inactive set, still consumes the event, so such a control shows no
        // tip at all.
        if (active_ && !it->isEmpty()) {
            const auto* help = static_cast<QHelpEvent*>(event);
            // The tail points 16 px below the pointer's position, and the balloon is owned by
            // window_.
            balloon_ = new BalloonWidget(*it, help->globalPos() + QPoint(0, 16), window_);
            balloon_->show();
        }
        return true;  // no plain tooltip besides the balloon
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        // These events close the balloon only for controls of this set, and they are not consumed,
        // so the control still receives them.
        if (texts_.contains(watched)) Hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quillo
