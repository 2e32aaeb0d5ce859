#pragma once
// A growing byte buffer that the spreadsheet parts are printed into: raw markup, escaped texts,
// integers, numbers and A1 references, with no allocation beyond the buffer's own growth.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quillo {

class XmlOut {
public:
    void Reserve(size_t bytes) { out_.reserve(bytes); }
    void Clear() { out_.clear(); }
    size_t Size() const { return out_.size(); }
    const std::string& Bytes() const { return out_; }
    std::string Take() { return std::move(out_); }

    void Raw(std::string_view s) { out_.append(s.data(), s.size()); }
    void Char(char c) { out_.push_back(c); }

    void Int(long long v) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, static_cast<size_t>(r.ptr - buf));
    }

    // The shortest text that reads back as the same double ("13.5", "0.3888888888888889").
    void Number(double v) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, static_cast<size_t>(r.ptr - buf));
    }

    // Text for element content or a double-quoted attribute. Markup characters become entities;
    // characters XML cannot hold, a carriage return (which a reader would turn into a line
    // feed) and a text that already looks like such an escape are written as the file format's
    // _xHHHH_ escapes, so that every reader gets the text back as it stands.
    void Text(std::string_view s) {
        size_t plain = 0;  // start of the run not yet copied
        for (size_t i = 0; i < s.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            const char* entity = nullptr;
            switch (c) {
            case '&': entity = "&amp;"; break;
            case '<': entity = "&lt;"; break;
            case '>': entity = "&gt;"; break;
            case '"': entity = "&quot;"; break;
            case '_':
                if (!LooksLikeEscape(s, i)) continue;
                entity = "_x005F_";
                break;
            default:
                if (c >= 0x20 || c == '\t' || c == '\n') continue;
                break;
            }
            out_.append(s.data() + plain, i - plain);
            plain = i + 1;
            if (entity) {
                out_.append(entity);
            } else {
                static const char hex[] = "0123456789ABCDEF";
                const char esc[7] = {'_', 'x', '0', '0', hex[c >> 4], hex[c & 15], '_'};
                out_.append(esc, sizeof esc);
            }
        }
        out_.append(s.data() + plain, s.size() - plain);
    }

    // "AB" of a 0-based column.
    void Column(int column) {
        char buf[4];
        int n = 0;
        for (int c = column + 1; c > 0; c = (c - 1) / 26) buf[n++] = static_cast<char>('A' + (c - 1) % 26);
        while (n > 0) out_.push_back(buf[--n]);
    }
    // "AB12" of a 0-based row and column.
    void Cell(int row, int column) {
        Column(column);
        Int(static_cast<long long>(row) + 1);
    }

private:
    // "_x" followed by four hex digits and "_": a reader would decode it.
    static bool LooksLikeEscape(std::string_view s, size_t i) {
        if (i + 6 >= s.size() || s[i + 1] != 'x' || s[i + 6] != '_') return false;
        for (size_t k = i + 2; k < i + 6; ++k) {
            const char h = s[k];
            if (!((h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F'))) return false;
        }
        return true;
    }

    std::string out_;
};

}  // namespace quillo
