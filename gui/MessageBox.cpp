#include "gui/MessageBox.h"

#include <QFile>
#include <QMessageBox>
#include <QWidget>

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

int ShowBox(QObject* owner, const QString& text, const QString& caption, int style) {
    QWidget* parent = qobject_cast<QWidget*>(owner);
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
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

int MessageBoxMessenger::ShowText(QObject* owner, const std::string& text, const std::string& caption, int style) {
    const QString t = QString::fromStdString(text);
    const QString log = LogPath();
    if (!log.isEmpty()) return LogMessage(log, 0, style, t);
    return ShowBox(owner, t, QString::fromStdString(caption), style);
}

Messenger& AppMessenger() {
    static MessageBoxMessenger messenger;
    return messenger;
}

}  // namespace quillo
