#include "gui/MessageBox.h"

#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <deque>

#include "base/AppName.h"
#include "base/StringTable.h"

namespace quillo {

namespace {

QString LogPath() { return qEnvironmentVariable("QUILLO_MESSAGE_LOG"); }

std::deque<int>& ScriptedAnswers() {
    static std::deque<int> answers = [] {
        std::deque<int> a;
        const QStringList parts = qEnvironmentVariable("QUILLO_MESSAGE_ANSWERS").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& p : parts) {
            bool ok = false;
            const int n = p.trimmed().toInt(&ok);
            if (ok) a.push_back(n);
        }
        return a;
    }();
    return answers;
}

int LogMessage(const QString& path, int id, int style, const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        f.write(QStringLiteral("%1|%2|%3\n").arg(id).arg(style).arg(escaped).toUtf8());
        f.close();
    }
    if (style != StyleYesNoQuestion) return AnswerOk;
    auto& answers = ScriptedAnswers();
    if (answers.empty()) return AnswerYes;
    const int a = answers.front();
    answers.pop_front();
    return a;
}

// The widest box to make on a screen `screenWidth` pixels wide. QMessageBox's own limit is the
// whole screen up to 1024 pixels, else 480 pixels less, at most 1000 (past it, it breaks lines
// anywhere); a tenth of a small screen is kept free for the window's frame.
int WidestBox(int screenWidth) {
    return screenWidth <= 1024 ? screenWidth * 9 / 10 : std::min(screenWidth - 480, 1000);
}

// QMessageBox keeps a box near 500 pixels wide and breaks a longer line where it must; Japanese
// has no spaces, so the break falls anywhere, often before a line's last character. The text is
// given the width of its longest line, as far as the screen has room, so that each line shows
// whole; a line wider than that still wraps. A word that cannot be broken and has no room is left
// to QMessageBox, which then breaks it anywhere.
void FitLongestLine(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || !box.layout() || !box.screen()) return;
    const QFontMetricsF metrics(label->font());
    qreal widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int wanted = static_cast<int>(std::ceil(widest)) + 1;  // the advance is fractional
    // What the box adds beside the text: its icon, margins and spacing.
    label->setMinimumWidth(wanted);
    box.layout()->activate();
    const int beside = box.layout()->totalMinimumSize().width() - wanted;
    const int room = WidestBox(box.screen()->availableGeometry().width()) - beside;
    const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, room, 1e6), Qt::TextWordWrap, label->text());
    label->setMinimumWidth(wrapped.width() <= room ? std::min(wanted, room) : 0);
}

int ShowBox(QObject* owner, const QString& text, const QString& caption, int style) {
    QWidget* parent = qobject_cast<QWidget*>(owner);
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    // A screen reader reads the box as a dialog named by the caption, its text as the description.
    box.setAccessibleDescription(text);
    FitLongestLine(box);
    if (style == StyleYesNoQuestion) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? AnswerYes : AnswerNo;
    }
    box.setIcon(style == StyleStop ? QMessageBox::Critical : QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return AnswerOk;
}

}  // namespace

int MessageBoxMessenger::ShowMessage(QObject* owner, const std::string& prefix, StringId id, int style) {
    const char* t = LoadStringText(id);
    if (!t) return AnswerNone;
    const QString text = QString::fromStdString(prefix) + QString::fromUtf8(t);
    const QString log = LogPath();
    if (!log.isEmpty()) return LogMessage(log, static_cast<int>(id), style, text);
    return ShowBox(owner, text, ApplicationName(), style);
}

Messenger& AppMessenger() {
    static MessageBoxMessenger messenger;
    return messenger;
}

}  // namespace quillo
