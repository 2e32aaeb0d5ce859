#include "workbook/PrintStamp.h"

#include <optional>

namespace quillo {

namespace {

// `text` with each code that `value` answers replaced by its answer; the other codes are kept.
// A code is '&' and the character after it; "&&" is an ampersand, never the start of one.
template <class Value>
std::string ReplaceCodes(const std::string& text, Value value) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const std::optional<std::string> replaced = value(text[i + 1]);
        if (replaced)
            out += *replaced;
        else
            out.append(text, i, 2);
        ++i;
    }
    return out;
}

}  // namespace

std::string PrintDateText(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy/M/d")).toStdString();
}

std::string PrintTimeText(const QDateTime& when) { return when.toString(QStringLiteral("H:mm")).toStdString(); }

std::string StampPrintTime(const std::string& text, const QDateTime& when) {
    return ReplaceCodes(text, [&](char code) -> std::optional<std::string> {
        if (code == 'D') return PrintDateText(when);
        if (code == 'T') return PrintTimeText(when);
        return std::nullopt;
    });
}

void StampPrintTime(PageSetupModel& page, const QDateTime& when) {
    for (std::string& text : page.headerFooter) text = StampPrintTime(text, when);
}

std::string StampPageTotal(const std::string& text, int pages) {
    return ReplaceCodes(text, [&](char code) -> std::optional<std::string> {
        if (code == 'N') return std::to_string(pages);
        return std::nullopt;
    });
}

void StampPageTotal(PageSetupModel& page, int pages) {
    for (std::string& text : page.headerFooter) text = StampPageTotal(text, pages);
}

}  // namespace quillo
