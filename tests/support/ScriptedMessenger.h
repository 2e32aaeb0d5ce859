#pragma once
// A Messenger for tests: records every message and answers from a script.
#include <deque>
#include <string>
#include <vector>

#include "base/Messenger.h"

namespace quillo::test {

struct ShownMessage {
    QObject* owner = nullptr;
    std::string prefix;
    int id = 0;
    int style = 0;
    std::string text;  // prefix + table text
    std::string caption;
};

class ScriptedMessenger : public Messenger {
public:
    // Answers used in order for style-36 questions; when empty, questions are answered Yes.
    std::deque<int> answers;
    std::vector<ShownMessage> shown;

    int ShowMessage(QObject* owner, const std::string& prefix, StringId id, int style) override {
        const char* t = LoadStringText(id);
        if (!t) return AnswerNone;
        shown.push_back({owner, prefix, static_cast<int>(id), style, prefix + t, "Quillo"});
        return Answer(style);
    }

    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& m : shown) ids.push_back(m.id);
        return ids;
    }

private:
    int Answer(int style) {
        if (style != StyleYesNoQuestion) return AnswerOk;
        if (answers.empty()) return AnswerYes;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace quillo::test
