/*
 * Gives Qt widgets the names and descriptions a screen reader speaks, built from the string table,
 * and replaces Qt's accessible interface for combo boxes. Text and Format fetch a table entry and
 * fill its markers; Plain strips mnemonics, and Name, NameInRow and Link build names on top of it.
 * InstallComboBoxNames registers a factory once, after which each QComboBox it answers for is
 * served by NamedComboBox. That interface reports the box's own accessible name when one is set
 * and its current item otherwise.
 */
#include "gui/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>

namespace quillo::access {

QString Text(StringId id) { return QString::fromUtf8(LoadStringText(id)); }

QString Format(StringId pattern, std::initializer_list<QString> args) {
    QString text = Text(pattern);
    // QString::arg fills the lowest-numbered marker still left, so the list order decides which
    // text lands in %1, %2 and so on.
    for (const QString& a : args) text = text.arg(a);
    return text;
}

QString Plain(const QString& text) {
    // The trailing "(&x)" form goes first, then any other ampersand: "しない(&J)" loses its whole
    // suffix, while "&Open" has no parentheses, so only its '&' is dropped, giving "Open".
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)$"));
    QString plain = text;
    plain.remove(mnemonic);
    plain.remove(QLatin1Char('&'));
    return plain.trimmed();
}

void Name(QWidget* control, StringId id) { control->setAccessibleName(Text(id)); }
void Name(QWidget* control, const QString& name) { control->setAccessibleName(name); }

void NameInRow(QWidget* choice, StringId row) {
    const auto* button = qobject_cast<QAbstractButton*>(choice);
    // A button is named from its visible text; any other widget keeps the accessible name it
    // already has, so that name must be set before this call.
    const QString own = button ? Plain(button->text()) : choice->accessibleName();
    Name(choice, Format(StringId::AccChoiceInRow, {Text(row), own}));
}

void Link(QLabel* label, QWidget* field, StringId name) {
    label->setBuddy(field);
    Name(field, name);
}

void Link(QLabel* label, QWidget* field) {
    // Both alternatives are removed wherever they match, after Plain has dropped the mnemonic: "5
    // 最大データ件数：" loses "5 " and the full-width colon, giving "最大データ件数".
    static const QRegularExpression decoration(QStringLiteral("^[0-9]+ |[：:]\\s*$"));
    label->setBuddy(field);
    QString name = Plain(label->text());
    name.remove(decoration);
    Name(field, name.trimmed());
}

void Describe(QWidget* control, const QString& tip) {
    QString text = tip;
    // A two-line tip "a\nb" becomes the description "a b".
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    control->setAccessibleDescription(text);
}

namespace {

// Qt's own interface of a combo box without its name rule: the same role, value, popup and
// action, the name being the box's own when it has one.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        const QComboBox* box = Box();
        // The box's own name takes precedence; without one, the current item serves as both name
        // and value, and every other text comes from the base class.
        if (t == QAccessible::Name && !box->accessibleName().isEmpty()) return box->accessibleName();
        if (t == QAccessible::Name || t == QAccessible::Value) return box->currentText();
        return QAccessibleWidget::text(t);
    }
    // The popup's view is the only child, and there is none while view() is null.
    int childCount() const override { return Box()->view() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && Box()->view() ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == Box()->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction()}; }
    void doAction(const QString& action) override {
        if (action == showMenuAction()) Box()->showPopup();
    }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(object()); }
};

// Returning null leaves the object to other factories and to Qt's own interfaces.
QAccessibleInterface* ComboBoxFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType())
        return new NamedComboBox(static_cast<QComboBox*>(object));
    return nullptr;
}

}  // namespace

void InstallComboBoxNames() {
    // The static flag keeps repeated calls from registering the factory more than once.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(&ComboBoxFactory);
}

}  // namespace quillo::access
