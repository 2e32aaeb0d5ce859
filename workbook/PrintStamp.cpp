#include "workbook/PrintStamp.h"

namespace quillo {

std::string PrintDateText(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy/M/d")).toStdString();
}

std::string PrintTimeText(const QDateTime& when) { return when.toString(QStringLiteral("H:mm")).toStdString(); }

std::string StampPrintTime(const std::string& text, const QDateTime& when) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // A code is '&' and the character after it; "&&" is an ampersand, never the start of one.
        const char code = text[i + 1];
        if (code == 'D')
            out += PrintDateText(when);
        else if (code == 'T')
            out += PrintTimeText(when);
        else
            out.append(text, i, 2);
        ++i;
    }
    return out;
}

void StampPrintTime(PageSetupModel& page, const QDateTime& when) {
    for (std::string& text : page.headerFooter) text = StampPrintTime(text, when);
}

}  // namespace quillo
