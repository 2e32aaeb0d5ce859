#pragma once
// Messages of the build tools: written to stderr with the tool's name, where the build shows
// them. Questions are answered "no", so nothing is assumed.
#include <cstdio>
#include <string>

#include "base/Messenger.h"
#include "base/StringTable.h"

namespace quillo {

class ConsoleMessenger : public Messenger {
public:
    explicit ConsoleMessenger(const char* tool) : tool_(tool) {}

    int ShowMessage(QObject*, const std::string& prefix, StringId id, int style) override {
        const char* text = LoadStringText(id);
        if (!text) return AnswerNone;
        std::fprintf(stderr, "%s: %s%s\n", tool_, prefix.c_str(), text);
        return Answer(style);
    }

private:
    static int Answer(int style) { return style == StyleYesNoQuestion ? AnswerNo : AnswerOk; }
    const char* tool_;
};

}  // namespace quillo
