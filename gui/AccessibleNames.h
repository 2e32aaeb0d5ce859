#pragma once
// What a screen reader says of a control. Each control a user can reach has a name that says
// what it is in its place (a radio button "しない" is "印刷日時を印刷する: しない"), a label
// beside a field is linked to it (the field's buddy, so that the label's relation and mnemonic
// reach it), and a control with a tooltip is described by it.
#include <QString>

#include <initializer_list>

#include "base/StringTable.h"

class QLabel;
class QWidget;

namespace quillo::access {

// The table's text of `id`.
QString Text(StringId id);
// The table's pattern `id` with its %1, %2, ... filled in order.
QString Format(StringId pattern, std::initializer_list<QString> args);
// A control's text as it is read: without its mnemonic ("しない(&J)" -> "しない").
QString Plain(const QString& text);

void Name(QWidget* control, StringId id);
void Name(QWidget* control, const QString& name);
// A choice of a row named by the row: "<row>: <the control's own text>".
void NameInRow(QWidget* choice, StringId row);
// The label becomes the field's buddy; the field is named `name`.
void Link(QLabel* label, QWidget* field, StringId name);
// The label becomes the field's buddy, and the field is named as the label reads, without its
// colon and its leading section number ("5 最大データ件数" -> "最大データ件数").
void Link(QLabel* label, QWidget* field);
// A tooltip's text as the control's description (its line breaks become blanks).
void Describe(QWidget* control, const QString& tip);

// Combo boxes read on this platform as their current item: from now on one with a name of its
// own reads as that name, its item being its value. Called once, after the application object
// is made.
void InstallComboBoxNames();

}  // namespace quillo::access
