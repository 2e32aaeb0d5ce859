#include "data/LostCharacters.h"

#include <cstdio>

#include "base/Messenger.h"
#include "base/Utf8.h"

namespace quillo {

namespace {

// A byte of a file marked UTF-8 that is not part of any character is shown by its value.
std::string Printable(std::string_view original) {
    if (utf8::CharLength(original) == original.size()) return std::string(original);
    std::string hex;
    for (unsigned char b : original) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "<%02X>", b);
        hex += buf;
    }
    return hex;
}

}  // namespace

void LostCharacters::Add(const std::string& fileName, int line, std::string_view original) {
    ++count_;
    if (places_.size() < PlacesShown) places_.push_back({fileName, line, Printable(original)});
}

std::string LostCharacters::MessagePrefix() const {
    std::string text = std::to_string(count_) + " 文字\n";
    for (const Place& p : places_) text += "　" + p.fileName + " " + std::to_string(p.line) + "行目「" + p.character + "」\n";
    if (static_cast<size_t>(count_) > places_.size()) text += "　…\n";
    return text + "\n";
}

bool ConfirmLostCharacters(const LostCharacters& lost, Messenger& messenger, QObject* owner) {
    if (lost.Count() == 0) return true;
    return messenger.ShowMessage(owner, lost.MessagePrefix(), StringId::NoCp932Form, StyleYesNoQuestion) == AnswerYes;
}

}  // namespace quillo
