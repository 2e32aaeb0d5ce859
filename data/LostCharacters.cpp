#include "data/LostCharacters.h"

#include <cstdio>

#include "base/Messenger.h"
#include "base/StringTable.h"
#include "base/Utf8.h"

namespace quillo {

namespace {

// A character is shown with its code beside it (「𠮷」(U+20BB7)): no font on the machine may have
// it. A byte of a file marked UTF-8 that is not part of any character is shown by its value.
std::string Printable(std::string_view original) {
    if (const size_t length = utf8::CharLength(original); length == original.size()) {
        char code[16];
        std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(utf8::CodePoint(original, length)));
        std::string label = StringText(StringId::LostCharacterCode);
        if (const size_t at = label.find("%1"); at != std::string::npos) label.replace(at, 2, code);
        return "「" + std::string(original) + "」" + label;
    }
    std::string hex;
    for (unsigned char b : original) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "<%02X>", b);
        hex += buf;
    }
    return "「" + hex + "」";
}

}  // namespace

void LostCharacters::Add(const std::string& fileName, int line, std::string_view original) {
    ++count_;
    if (places_.size() < PlacesShown) places_.push_back({fileName, line, Printable(original)});
}

std::string LostCharacters::MessagePrefix() const {
    std::string text = std::to_string(count_) + " 文字\n";
    for (const Place& p : places_) text += "　" + p.fileName + " " + std::to_string(p.line) + "行目" + p.character + "\n";
    if (static_cast<size_t>(count_) > places_.size()) text += "　…\n";
    return text + "\n";
}

bool ConfirmLostCharacters(const LostCharacters& lost, Messenger& messenger, QObject* owner) {
    if (lost.Count() == 0) return true;
    return messenger.ShowMessage(owner, lost.MessagePrefix(), StringId::NoCp932Form, StyleYesNoQuestion) == AnswerYes;
}

}  // namespace quillo
