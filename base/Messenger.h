#pragma once
// The one way the logic reports to the user. The dialogs give a message-box implementation;
// tests give a scripted one that records every call and answers as told.
#include <string>

#include "base/StringTable.h"

class QObject;

namespace quillo {

// Message-box styles and answers, with the values the rest of the program stores and compares.
enum MessageStyle : int { StyleStop = 16, StyleInformation = 64, StyleYesNoQuestion = 36 };
enum MessageAnswer : int { AnswerNone = 0, AnswerOk = 1, AnswerYes = 6, AnswerNo = 7 };

class Messenger {
public:
    virtual ~Messenger() = default;

    // Shows prefix immediately followed by the text of string `id` (no separator), captioned with
    // the application name. Returns 1, 6 or 7; an unknown id shows nothing and returns 0.
    // `owner` is the window that owns the box, or null. prefix is UTF-8.
    virtual int ShowMessage(QObject* owner, const std::string& prefix, StringId id, int style) = 0;
};

}  // namespace quillo
