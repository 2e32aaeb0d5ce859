/*
 * Turns a cell's number format code and value into the text the cell shows. Format splits the code
 * into its ';' sections (SplitSections), chooses one by condition or by sign, tokenizes it
 * (Tokenize) and passes the tokens to FormatDate or, through the NumberLayout helpers, to
 * FormatNumber. General gives the fallback form, and FormatText applies a code's text section to a
 * text value. All digit rounding goes through FixedDigits, so dates, numbers and General round
 * alike. BuiltinCode gives the code behind a built-in format id.
 */
#include "workbook/XlsxNumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace quillo::numfmt {

// Ids without a case (0, 23 to 26, 41 to 44, above 57) give the empty string, which Format shows
// as General. Several ids share one code.
std::string BuiltinCode(int id) {
    switch (id) {
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 5: return "\"¥\"#,##0;\"¥\"\\-#,##0";
    case 6: return "\"¥\"#,##0;[Red]\"¥\"\\-#,##0";
    case 7: return "\"¥\"#,##0.00;\"¥\"\\-#,##0.00";
    case 8: return "\"¥\"#,##0.00;[Red]\"¥\"\\-#,##0.00";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 12: return "# ?/?";
    case 13: return "# ?\?/??";
    case 14: return "yyyy/m/d";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "yyyy/m/d h:mm";
    case 27: case 36: case 50: case 57: return "[$-411]ge.m.d";
    case 28: case 29: case 51: case 54: case 58: return "[$-411]ggge\"年\"m\"月\"d\"日\"";
    case 30: return "m/d/yy";
    case 31: return "yyyy\"年\"m\"月\"d\"日\"";
    case 32: return "h\"時\"mm\"分\"";
    case 33: return "h\"時\"mm\"分\"ss\"秒\"";
    case 34: case 52: case 55: return "yyyy\"年\"m\"月\"";
    case 35: case 53: case 56: return "m\"月\"d\"日\"";
    case 37: return "#,##0 ;(#,##0)";
    case 38: return "#,##0 ;[Red](#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;[Red](#,##0.00)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default: return "";
    }
}

namespace {

// `value` with `decimals` fraction digits, rounded half away from zero on its 15 significant
// digits, as the spreadsheet rounds what it shows (1.005 -> 1.01, 12.5 -> 13).
std::string FixedDigits(double value, int decimals) {
    char b[64];
    // The magnitude is cut to 15 significant digits before scaling, so a binary value just below a
    // half, such as 1.005, rounds as the decimal it prints as. Because the sign is taken off here,
    // llroundl rounds halves away from zero.
    std::snprintf(b, sizeof b, "%.15g", std::fabs(value));
    const long double x = std::strtold(b, nullptr);
    const long double scaled = x * std::pow(10.0L, decimals);
    std::string s;
    // Below 9e17 the scaled value fits a long long for llroundl. Larger values are printed by
    // %.*Lf, which rounds by the C library's own rule.
    if (scaled < 9e17L) {
        s = std::to_string(std::llroundl(scaled));
        while (static_cast<int>(s.size()) < decimals + 1) s.insert(s.begin(), '0');
        if (decimals > 0) s.insert(s.size() - static_cast<size_t>(decimals), ".");
    } else {
        char big[400];
        std::snprintf(big, sizeof big, "%.*Lf", decimals, x);
        s = big;
    }
    // The minus is put back whenever the value is negative, even when the digits rounded to zero.
    return value < 0 ? "-" + s : s;
}

}  // namespace

// Zero and non-finite values give "0". Magnitudes of at least 1e11 or below 1e-9 are written in E
// form with at most five mantissa decimals. Anything else gets ten significant digits in fixed
// form, with trailing fraction zeros trimmed.
std::string General(double value) {
    if (value == 0 || !std::isfinite(value)) return "0";
    const double a = std::fabs(value);
    char buf[64];
    if (a >= 1e11 || a < 1e-9) {
        // 1.5e12 prints as "1.50000E+12", and the mantissa's trailing zeros and bare point are cut
        // to give "1.5E+12".
        std::snprintf(buf, sizeof buf, "%.5E", value);
        std::string s = buf;
        const size_t e = s.find('E');
        std::string mant = s.substr(0, e), exp = s.substr(e);
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
        return mant + exp;
    }
    const int intDigits = a >= 1 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 1;
    // For 123.456789012, intDigits is 3, so 7 decimals give "123.4567890", which is trimmed to
    // "123.456789". Values below 1 count one integer digit and get 9 decimals.
    const int decimals = std::max(0, 10 - intDigits);
    std::string s = FixedDigits(value, decimals);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

namespace {

// MonthOrMinute is only provisional: the last pass of Tokenize turns every one of them into Month
// or Minute.
enum class TokenKind {
    Literal, Zero, Hash, Question, Point, Comma, Percent, Exp, Text, General,
    Year, MonthOrMinute, Month, Minute, Day, Hour, Second, SubSecond, AmPm, Era, EraYear,
    WeekdayJ, ElapsedHour, ElapsedMinute, ElapsedSecond,
};

struct Token {
    TokenKind kind;
    int length = 0;     // run length of a date letter, digits of a sub-second or exponent
    std::string text;   // literal text; "+" or "-" for an exponent; "A/P" or "AM/PM"
};

// Byte length of the UTF-8 sequence a lead byte starts. A continuation or invalid byte counts as
// 1, so every scan still moves forward.
size_t Utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

// ASCII case-insensitive match of `w` at offset `i`. Returns false when `w` would run past the end
// of `s`.
bool StartsWithNoCase(const std::string& s, size_t i, const char* w) {
    const size_t n = std::strlen(w);
    if (i + n > s.size()) return false;
    for (size_t k = 0; k < n; ++k)
        if (std::tolower(static_cast<unsigned char>(s[i + k])) != std::tolower(static_cast<unsigned char>(w[k])))
            return false;
    return true;
}

// One ';' part of a code, with its condition bracket taken out of `code`. `op` is the run of '<',
// '>' and '=' characters, and `operand` is whatever atof reads after it.
struct Section {
    std::string code;
    bool hasCondition = false;
    std::string op;
    double operand = 0;
};

// Quoted text, escaped characters (\, _ and * with the character after them) and brackets are
// copied whole, so a ';' inside them does not split. An unclosed quote or bracket takes the rest
// of the code. "[>=100]0;0.0" gives a section "0" with op ">=" and operand 100, then a section
// "0.0". An empty code gives one empty section.
std::vector<Section> SplitSections(const std::string& code) {
    std::vector<Section> out(1);
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const size_t e = code.find('"', i + 1);
            const size_t end = e == std::string::npos ? code.size() - 1 : e;
            out.back().code.append(code, i, end - i + 1);
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The escaped character may be several UTF-8 bytes. At the end of the code the length
            // is 0, so the lone sign is still kept.
            const size_t len = i + 1 < code.size() ? Utf8Len(code[i + 1]) : 0;
            out.back().code.append(code, i, 1 + len);
            i += len;
        } else if (c == '[') {
            const size_t e = code.find(']', i);
            const size_t end = e == std::string::npos ? code.size() - 1 : e;
            const std::string inner = code.substr(i + 1, end - i - 1);
            // A bracket counts as a condition only when it opens with a comparison. Colours,
            // locales and elapsed-time brackets stay in the code for Tokenize.
            if (!inner.empty() && (inner[0] == '<' || inner[0] == '>' || inner[0] == '=')) {
                size_t k = 0;
                while (k < inner.size() && (inner[k] == '<' || inner[k] == '>' || inner[k] == '=')) ++k;
                out.back().hasCondition = true;
                out.back().op = inner.substr(0, k);
                out.back().operand = std::atof(inner.c_str() + k);
            } else {
                out.back().code.append(code, i, end - i + 1);
            }
            i = end;
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back().code += c;
        }
    }
    return out;
}

// An operator outside these six, such as "=<" or "><", never matches.
bool Matches(const Section& s, double v) {
    if (s.op == "<") return v < s.operand;
    if (s.op == "<=") return v <= s.operand;
    if (s.op == ">") return v > s.operand;
    if (s.op == ">=") return v >= s.operand;
    if (s.op == "=") return v == s.operand;
    if (s.op == "<>") return v != s.operand;
    return false;
}

// Turns one section's code into tokens. Neighbouring literal text is merged into a single Literal
// token.
std::vector<Token> Tokenize(const std::string& s) {
    std::vector<Token> out;
    auto literal = [&](const std::string& t) {
        if (!out.empty() && out.back().kind == TokenKind::Literal)
            out.back().text += t;
        else
            out.push_back({TokenKind::Literal, 0, t});
    };
    // Length of the run of letter `lower` starting at `i`, ignoring case, so "YYyy" is one run of
    // 4.
    auto run = [&](size_t i, char lower) {
        size_t n = 0;
        while (i + n < s.size() && std::tolower(static_cast<unsigned char>(s[i + n])) == lower) ++n;
        return n;
    };
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        const char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '"') {
            size_t e = s.find('"', i + 1);
            if (e == std::string::npos) e = s.size();
            // Quoted text becomes literal without its quotes. An unclosed quote runs to the end.
            literal(s.substr(i + 1, e - i - 1));
            i = e + 1;
        } else if (c == '\\') {
            const size_t len = i + 1 < s.size() ? Utf8Len(s[i + 1]) : 0;
            literal(s.substr(i + 1, len));
            i += 1 + len;
        } else if (c == '_') {
            const size_t len = i + 1 < s.size() ? Utf8Len(s[i + 1]) : 0;
            literal(" ");
            i += 1 + len;
        } else if (c == '*') {
            // A "*x" fill is dropped entirely: nothing is drawn for it.
            i += 1 + (i + 1 < s.size() ? Utf8Len(s[i + 1]) : 0);
        } else if (c == '[') {
            size_t e = s.find(']', i);
            if (e == std::string::npos) e = s.size();
            const std::string inner = s.substr(i + 1, e - i - 1);
            i = e + 1;
            // In "[$X-nnn]" the text between '$' and the dash is a literal, such as a currency
            // sign. "[$-411]" adds an empty literal, which draws nothing.
            if (!inner.empty() && inner[0] == '$') {
                const size_t dash = inner.find('-');
                literal(inner.substr(1, dash == std::string::npos ? std::string::npos : dash - 1));
            } else if (!inner.empty()) {
                const char k = static_cast<char>(std::tolower(static_cast<unsigned char>(inner[0])));
                bool same = true;
                for (char ch : inner) same = same && std::tolower(static_cast<unsigned char>(ch)) == k;
                // "[h]", "[mm]" and "[ss]" are elapsed totals. The bracket's letter count becomes
                // the least number of digits.
                if (same && k == 'h') out.push_back({TokenKind::ElapsedHour, int(inner.size()), ""});
                else if (same && k == 'm') out.push_back({TokenKind::ElapsedMinute, int(inner.size()), ""});
                else if (same && k == 's') out.push_back({TokenKind::ElapsedSecond, int(inner.size()), ""});
                // colours and anything else draw nothing
            }
        } else if (StartsWithNoCase(s, i, "general")) {
            // "general", "am/pm" and "a/p" are matched before single letters, so the 'g' of
            // General is not taken for an era and the 'a' of AM/PM not for a weekday.
            out.push_back({TokenKind::General, 0, ""});
            i += 7;
        } else if (StartsWithNoCase(s, i, "am/pm")) {
            out.push_back({TokenKind::AmPm, 0, "AM/PM"});
            i += 5;
        } else if (StartsWithNoCase(s, i, "a/p")) {
            out.push_back({TokenKind::AmPm, 0, "A/P"});
            i += 3;
        } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
            size_t n = 0;
            while (i + 2 + n < s.size() && (s[i + 2 + n] == '0' || s[i + 2 + n] == '#')) ++n;
            out.push_back({TokenKind::Exp, int(n), std::string(1, s[i + 1])});
            i += 2 + n;
        } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's' || lc == 'e' || lc == 'g') {
            // A whole run of one date letter is one token, and its length picks the form: "yyyy"
            // is Year with length 4.
            const size_t n = run(i, lc);
            const TokenKind kind = lc == 'y' ? TokenKind::Year : lc == 'm' ? TokenKind::MonthOrMinute : lc == 'd' ? TokenKind::Day
                         : lc == 'h' ? TokenKind::Hour : lc == 's' ? TokenKind::Second : lc == 'e' ? TokenKind::EraYear : TokenKind::Era;
            out.push_back({kind, int(n), ""});
            i += n;
        } else if (lc == 'a' && run(i, 'a') >= 3) {
            const size_t n = run(i, 'a');
            out.push_back({TokenKind::WeekdayJ, int(n), ""});
            i += n;
        } else if (c == '.' && !out.empty() && out.back().kind == TokenKind::Second && i + 1 < s.size() && s[i + 1] == '0') {
            size_t n = 0;
            while (i + 1 + n < s.size() && s[i + 1 + n] == '0') ++n;
            out.push_back({TokenKind::SubSecond, int(n), ""});
            i += 1 + n;
        } else if (c == '0') { out.push_back({TokenKind::Zero, 0, ""}); ++i; }
        else if (c == '#') { out.push_back({TokenKind::Hash, 0, ""}); ++i; }
        else if (c == '?') { out.push_back({TokenKind::Question, 0, ""}); ++i; }
        else if (c == '.') { out.push_back({TokenKind::Point, 0, ""}); ++i; }
        else if (c == ',') { out.push_back({TokenKind::Comma, 0, ""}); ++i; }
        else if (c == '%') { out.push_back({TokenKind::Percent, 0, ""}); ++i; }
        else if (c == '@') { out.push_back({TokenKind::Text, 0, ""}); ++i; }
        else {
            // Any other character is literal, taken as its whole UTF-8 sequence.
            const size_t len = Utf8Len(static_cast<unsigned char>(c));
            literal(s.substr(i, len));
            i += len;
        }
    }
    // m / mm next to an hour or a second is minutes, otherwise the month.
    for (size_t k = 0; k < out.size(); ++k) {
        if (out[k].kind != TokenKind::MonthOrMinute) continue;
        bool minute = false;
        // Only "m" and "mm" can be minutes. Each side checks just the nearest non-literal token:
        // "h:mm" gives minutes, "mm/dd" gives months. "mmm" and longer are always months.
        if (out[k].length <= 2) {
            for (size_t p = k; p-- > 0;) {
                if (out[p].kind == TokenKind::Literal) continue;
                minute = out[p].kind == TokenKind::Hour || out[p].kind == TokenKind::ElapsedHour;
                break;
            }
            for (size_t n = k + 1; !minute && n < out.size(); ++n) {
                if (out[n].kind == TokenKind::Literal) continue;
                minute = out[n].kind == TokenKind::Second || out[n].kind == TokenKind::ElapsedSecond;
                break;
            }
        }
        out[k].kind = minute ? TokenKind::Minute : TokenKind::Month;
    }
    return out;
}

// A section with any of these tokens is formatted as a date by Format, even when it also holds
// digit placeholders.
bool IsDateToken(TokenKind k) {
    switch (k) {
    case TokenKind::Year: case TokenKind::Month: case TokenKind::Minute: case TokenKind::Day: case TokenKind::Hour: case TokenKind::Second:
    case TokenKind::SubSecond: case TokenKind::AmPm: case TokenKind::Era: case TokenKind::EraYear: case TokenKind::WeekdayJ:
    case TokenKind::ElapsedHour: case TokenKind::ElapsedMinute: case TokenKind::ElapsedSecond:
        return true;
    default:
        return false;
    }
}

// Converts a count of days since 1970-01-01 to a proleptic Gregorian date. The count is shifted to
// start on 0000-03-01, so a leap day ends its year, and split into 400-year eras of 146097 days,
// with floor division for negatives. mp counts months from March, and January and February add one
// to the year. For z = 0 the steps give era 4, doe 135080, yoe 369, doy 306 and mp 10, which makes
// 1970-01-01.
void CivilFromDays(long long z, int& y, int& m, int& d) {
    // days since 1970-01-01 -> civil date
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Zero-pads to at least `width` digits without cutting: Pad(2024, 2) is "2024".
std::string Pad(long long v, int width) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

struct EraInfo {
    int y, m, d;
    const char* letter;
    const char* kanji1;
    const char* name;
};
// Newest era first, so the first entry whose start date is not after the date is its era. Dates
// before the last entry's start have no era.
constexpr EraInfo kEras[] = {
    {2019, 5, 1, "R", "令", "令和"}, {1989, 1, 8, "H", "平", "平成"}, {1926, 12, 25, "S", "昭", "昭和"},
    {1912, 7, 30, "T", "大", "大正"}, {1868, 9, 8, "M", "明", "明治"},
};

// The last day a date can show, 9999-12-31, as a serial of the 1900 date system; a later (or
// negative, or not a number) value shows as #s, as in the spreadsheet.
constexpr double kLastDateSerial = 2958465;

// NaN fails the range test too, so it shows as #s. Time is rounded to whole ticks of the finest
// sub-second shown (at most milliseconds), so a time within half a tick of midnight rolls into the
// next day. For 1.5 with no sub-seconds there are 129600 ticks: day 1 and 43200 seconds, which is
// 12:00:00.
std::string FormatDate(double value, const std::vector<Token>& tokens, bool date1904) {
    if (!(value >= 0 && value < kLastDateSerial + 1)) return std::string(8, '#');
    int subDigits = 0;
    bool twelveHour = false;
    for (const auto& t : tokens) {
        if (t.kind == TokenKind::SubSecond) subDigits = std::max(subDigits, std::min(t.length, 3));
        if (t.kind == TokenKind::AmPm) twelveHour = true;
    }
    long long scale = 1;
    for (int i = 0; i < subDigits; ++i) scale *= 10;
    const long long perDay = 86400LL * scale;
    const long long ticks = std::llround(value * perDay);
    const long long days = ticks / perDay;
    long long rem = ticks % perDay;
    const long long sub = rem % scale;
    rem /= scale;
    const int hour = static_cast<int>(rem / 3600), minute = static_cast<int>(rem / 60 % 60), second = static_cast<int>(rem % 60);

    // Serial 0 keeps 1900-01-00. Serial 60 is the 1900-02-29 of the 1900 date system. Serial 1 is
    // 25567 days before 1970-01-01, which is 1900-01-01, and from serial 61 on the offset grows by
    // one to step over that extra day: 61 is 1900-03-01.
    int y = 1900, mo = 1, d = 0;
    long long weekdayDays = days;
    if (date1904) {
        CivilFromDays(days + (-24107), y, mo, d);  // 1904-01-01 is 24107 days before 1970-01-01
        // Adding 1462 turns a 1904-system day into the 1900-system serial of the same date, so the
        // weekday formula below serves both systems.
        weekdayDays = days + 1462;
    } else if (days == 60) {
        y = 1900, mo = 2, d = 29;
    } else if (days > 0) {
        CivilFromDays(days + (days < 60 ? -25568 : -25569), y, mo, d);  // 1899-12-31 / 1899-12-30
    }
    // Serial 61, 1900-03-01, gives (61 + 6) % 7 = 4, Thursday.
    const int weekday = static_cast<int>((weekdayDays + 6) % 7);  // 0 Sunday
    static const char* kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                                    "August", "September", "October", "November", "December"};
    static const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* kDaysJ[] = {"日", "月", "火", "水", "木", "金", "土"};

    const EraInfo* era = nullptr;
    for (const auto& e : kEras)
        if (y > e.y || (y == e.y && (mo > e.m || (mo == e.m && d >= e.d)))) {
            era = &e;
            break;
        }

    std::string out;
    for (const auto& t : tokens) {
        switch (t.kind) {
        case TokenKind::Literal: out += t.text; break;
        // "y" and "yy" show the last two digits of the year, and three or more letters show four.
        case TokenKind::Year: out += t.length <= 2 ? Pad(y % 100, 2) : Pad(y, 4); break;
        case TokenKind::Month:
            // "m" and "mm" show the number, "mmm" the first three letters of the name, "mmmm" the
            // whole name, and five or more letters only the first letter.
            if (t.length == 1) out += std::to_string(mo);
            else if (t.length == 2) out += Pad(mo, 2);
            else if (t.length == 3) out += std::string(kMonths[mo - 1]).substr(0, 3);
            else if (t.length == 4) out += kMonths[mo - 1];
            else out += kMonths[mo - 1][0];
            break;
        case TokenKind::Day:
            if (t.length == 1) out += std::to_string(d);
            else if (t.length == 2) out += Pad(d, 2);
            else if (t.length == 3) out += std::string(kDays[weekday]).substr(0, 3);
            else out += kDays[weekday];
            break;
        case TokenKind::WeekdayJ:
            out += kDaysJ[weekday];
            if (t.length >= 4) out += "曜日";
            break;
        case TokenKind::Hour: {
            // Any AM/PM token in the section makes every hour twelve-hour, with 0 and 12 both
            // shown as 12.
            const int h = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += t.length >= 2 ? Pad(h, 2) : std::to_string(h);
            break;
        }
        case TokenKind::Minute: out += t.length >= 2 ? Pad(minute, 2) : std::to_string(minute); break;
        case TokenKind::Second: out += t.length >= 2 ? Pad(second, 2) : std::to_string(second); break;
        case TokenKind::SubSecond: {
            // `sub` is padded to the largest sub-second precision in the section (at most 3), and
            // each token shows the first t.length of those digits.
            std::string digits = Pad(sub, subDigits);
            out += "." + digits.substr(0, static_cast<size_t>(t.length));
            break;
        }
        case TokenKind::AmPm:
            if (t.text == "A/P") out += hour < 12 ? "A" : "P";
            else out += hour < 12 ? "AM" : "PM";
            break;
        // Elapsed values include whole days: 1.5 under "[h]" shows "36", and under "[mm]" it shows
        // "2160".
        case TokenKind::ElapsedHour: out += Pad(days * 24 + hour, t.length); break;
        case TokenKind::ElapsedMinute: out += Pad((days * 24 + hour) * 60 + minute, t.length); break;
        case TokenKind::ElapsedSecond: out += Pad(((days * 24 + hour) * 60 + minute) * 60 + second, t.length); break;
        case TokenKind::Era:
            // One letter gives the era's letter, two its first character, and three or more its
            // full name. Nothing is shown when the date has no era.
            if (era) out += t.length == 1 ? era->letter : t.length == 2 ? era->kanji1 : era->name;
            break;
        case TokenKind::EraYear: {
            // Years count from 1 within the era: 2019-05-01 is year 1 and 2024 is year 6. Without
            // an era the Gregorian year is shown.
            const int ey = era ? y - era->y + 1 : y;
            out += t.length >= 2 ? Pad(ey, 2) : std::to_string(ey);
            break;
        }
        case TokenKind::Point: out += '.'; break;
        case TokenKind::Comma: out += ','; break;
        case TokenKind::Percent: out += '%'; break;
        case TokenKind::Zero: out += '0'; break;
        default:
            break;  // other number placeholders have no meaning in a date
        }
    }
    return out;
}

bool IsDigitToken(TokenKind k) { return k == TokenKind::Zero || k == TokenKind::Hash || k == TokenKind::Question; }

// Where the parts of a number section lie among its tokens. The integer part runs up to the first
// decimal point or exponent (or to the end); the fraction part lies between that point and the
// exponent (or the end).
struct NumberLayout {
    // The index of the first Point and the first Exp token. minIntegerDigits counts the '0'
    // placeholders of the integer part.
    std::optional<size_t> point, exponent;
    size_t integerEnd = 0;
    std::optional<size_t> firstIntegerDigit, lastIntegerDigit;
    int integerDigits = 0, fractionDigits = 0, minIntegerDigits = 0;

    bool InInteger(size_t k) const { return k < integerEnd; }
    bool InFraction(size_t k) const { return point && k > *point && (!exponent || k < *exponent); }
};

// For "#,##0.00", point is 5 and integerEnd is 5. The first and last integer digits sit at 0 and
// 4, which gives 4 integer digits, 1 minimum and 2 fraction digits.
NumberLayout LayoutOf(const std::vector<Token>& tokens) {
    NumberLayout n;
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == TokenKind::Point && !n.point) n.point = k;
        if (tokens[k].kind == TokenKind::Exp && !n.exponent) n.exponent = k;
    }
    n.integerEnd = std::min(n.point.value_or(tokens.size()), n.exponent.value_or(tokens.size()));
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (!IsDigitToken(tokens[k].kind)) continue;
        if (n.InInteger(k)) {
            if (!n.firstIntegerDigit) n.firstIntegerDigit = k;
            n.lastIntegerDigit = k;
            ++n.integerDigits;
            if (tokens[k].kind == TokenKind::Zero) ++n.minIntegerDigits;
        } else if (n.InFraction(k)) {
            ++n.fractionDigits;
        }
    }
    return n;
}

// A comma between integer digits groups thousands; one after the last integer digit (before the
// point) divides by 1000; anywhere else it is a literal comma.
enum class CommaUse { Grouping, Scaling, Literal };

// In "#,##0" the comma at 1 lies between digits 0 and 4, so it groups. In "0,.0" it lies after the
// last integer digit and before the point, so it scales.
CommaUse UseOfComma(const NumberLayout& n, size_t k) {
    if (n.firstIntegerDigit && k > *n.firstIntegerDigit && k < *n.lastIntegerDigit) return CommaUse::Grouping;
    if (n.lastIntegerDigit && k > *n.lastIntegerDigit && n.InInteger(k)) return CommaUse::Scaling;
    return CommaUse::Literal;
}

bool Groups(const std::vector<Token>& tokens, const NumberLayout& n) {
    for (size_t k = 0; k < tokens.size(); ++k)
        if (tokens[k].kind == TokenKind::Comma && UseOfComma(n, k) == CommaUse::Grouping) return true;
    return false;
}

// The magnitude shown: times 100 for each percent sign, divided by 1000 for each scaling comma.
double ScaledMagnitude(double value, const std::vector<Token>& tokens, const NumberLayout& n) {
    int percent = 0, scaleDown = 0;
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == TokenKind::Percent) ++percent;
        if (tokens[k].kind == TokenKind::Comma && UseOfComma(n, k) == CommaUse::Scaling) ++scaleDown;
    }
    double v = std::fabs(value);
    for (int i = 0; i < percent; ++i) v *= 100;
    for (int i = 0; i < scaleDown; ++i) v /= 1000;
    return v;
}

// Scientific notation: brings `v` to its mantissa and returns the exponent, a multiple of the
// integer digits when there are several ("##0.0E+0" shows engineering exponents).
long long TakeExponent(double& v, const NumberLayout& n) {
    if (v == 0) return 0;
    long long exponent = static_cast<long long>(std::floor(std::log10(v)));
    if (n.integerDigits > 1)
        exponent = static_cast<long long>(std::floor(double(exponent) / n.integerDigits)) * n.integerDigits;
    v /= std::pow(10.0, double(exponent));
    // Rounding to the shown fraction digits can carry into one more integer digit (9.99 -> 10.0).
    const int step = std::max(1, n.integerDigits);
    // Under "0.0E+0", 9.96 rounds to "10.0". The exponent then rises to 1 and the mantissa becomes
    // 0.996, shown as "1.0".
    if (std::atof(FixedDigits(v, n.fractionDigits).c_str()) >= std::pow(10.0, step)) {
        exponent += step;
        v /= std::pow(10.0, step);
    }
    return exponent;
}

struct Digits {
    std::string integer;   // with leading zeros for '0' placeholders and, when grouping, commas
    std::string fraction;
};

Digits DigitsOf(double v, const NumberLayout& n, bool grouping) {
    const std::string num = FixedDigits(v, n.fractionDigits);
    const size_t dot = num.find('.');
    Digits d{num.substr(0, dot), dot == std::string::npos ? "" : num.substr(dot + 1)};
    // A lone "0" integer is cleared so a '#'-only integer part shows nothing: 0.5 under "#.00" is
    // ".50". '0' placeholders pad it back, so under "0.00" it is "0.50".
    if (d.integer == "0") d.integer.clear();
    while (static_cast<int>(d.integer.size()) < n.minIntegerDigits) d.integer.insert(d.integer.begin(), '0');
    if (grouping && d.integer.size() > 3)
        for (int p = static_cast<int>(d.integer.size()) - 3; p > 0; p -= 3) d.integer.insert(static_cast<size_t>(p), ",");
    return d;
}

// The text of each fraction digit: trailing zeros under '#' vanish and under '?' become blanks.
std::vector<std::string> FractionTexts(const std::vector<Token>& tokens, const NumberLayout& n, const std::string& digits) {
    std::vector<std::string> out(digits.size());
    for (size_t i = 0; i < digits.size(); ++i) out[i] = std::string(1, digits[i]);
    size_t fi = digits.size();
    // Fraction placeholders are walked from the right. The walk stops at the first nonzero digit
    // or '0' placeholder, so 1.50 under "0.0#" shows "1.5".
    for (size_t k = tokens.size(); k-- > 0 && fi > 0;) {
        if (!n.InFraction(k) || !IsDigitToken(tokens[k].kind)) continue;
        --fi;
        if (digits[fi] != '0' || tokens[k].kind == TokenKind::Zero) break;
        out[fi] = tokens[k].kind == TokenKind::Question ? " " : "";
    }
    return out;
}

// The text of each integer placeholder, by token index: digits fill the placeholders from the
// right and the leftmost takes what is left; a grouped number stands whole at the first one.
std::vector<std::string> IntegerTexts(const std::vector<Token>& tokens, const NumberLayout& n, const std::string& digits,
                                      bool grouping) {
    std::vector<std::string> out(tokens.size());
    if (!n.firstIntegerDigit) return out;
    if (grouping) {
        out[*n.firstIntegerDigit] = digits;
        return out;
    }
    // Under "#00" the value 5 has digits "05" (minimum 2). The rightmost '0' takes "5", the middle
    // one "0" and the '#' nothing. Under "0", 12345 puts all five digits at the one placeholder.
    size_t di = digits.size();
    for (size_t k = n.integerEnd; k-- > 0;) {
        if (!IsDigitToken(tokens[k].kind)) continue;
        if (k == *n.firstIntegerDigit) {
            out[k] = di == 0 && tokens[k].kind == TokenKind::Question ? " " : digits.substr(0, di);
            di = 0;
        } else if (di > 0) {
            out[k] = digits.substr(--di, 1);
        } else {
            out[k] = tokens[k].kind == TokenKind::Question ? " " : "";
        }
    }
    return out;
}

// A negative exponent always shows '-', and a positive one shows '+' only under "E+". The digits
// are padded to the placeholder count: "E+00" with 3 gives "E+03".
std::string ExponentText(const Token& t, long long exponent) {
    std::string out = "E";
    if (exponent < 0) out += '-';
    else if (t.text == "+") out += '+';
    return out + Pad(exponent < 0 ? -exponent : exponent, std::max(1, t.length));
}

std::string FormatNumber(double value, const std::vector<Token>& tokens, bool negativeSign) {
    const NumberLayout n = LayoutOf(tokens);
    const bool grouping = Groups(tokens, n);
    double v = ScaledMagnitude(value, tokens, n);
    // A percentage of a number near the double's limit has no digits to show.
    if (!std::isfinite(v)) return std::string(8, '#');
    const long long exponent = n.exponent ? TakeExponent(v, n) : 0;
    const Digits digits = DigitsOf(v, n, grouping);
    const std::vector<std::string> fraction = FractionTexts(tokens, n, digits.fraction);
    const std::vector<std::string> integer = IntegerTexts(tokens, n, digits.integer, grouping);

    // The minus leads everything, literals included: -5 under "$#,##0" shows "-$5".
    std::string out = negativeSign ? "-" : "";
    size_t fi = 0;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        switch (t.kind) {
        case TokenKind::Literal: out += t.text; break;
        case TokenKind::Percent: out += '%'; break;
        // Grouping and scaling commas draw nothing here. Grouping commas are already in the
        // integer digits.
        case TokenKind::Comma: if (UseOfComma(n, k) == CommaUse::Literal) out += ','; break;
        // Only the first point is drawn, and later points are dropped.
        case TokenKind::Point: if (k == n.point) out += '.'; break;
        case TokenKind::Exp: out += ExponentText(t, exponent); break;
        // A General or '@' inside a number section shows the magnitude in General form. Any sign
        // comes from `negativeSign`.
        case TokenKind::General: case TokenKind::Text: out += General(std::fabs(value)); break;
        case TokenKind::Zero: case TokenKind::Hash: case TokenKind::Question:
            // Placeholders that fall after an exponent are neither integer nor fraction, so they
            // draw nothing.
            if (n.InInteger(k)) out += integer[k];
            else if (n.InFraction(k) && fi < fraction.size()) out += fraction[fi++];
            break;
        default: break;
        }
    }
    return out;
}

}  // namespace

// A text value is shown by the fourth section, or by the only section. With two or three sections
// it stays unchanged, and so does a single section without '@' ("0.00"). Otherwise the literals
// are drawn with the text in place of each '@': under "0;-0;0;\"Note: \"@", the text "abc" shows
// "Note: abc".
std::string FormatText(const std::string& text, const std::string& code) {
    if (code.empty()) return text;
    const std::vector<Section> sections = SplitSections(code);
    const Section* s = nullptr;
    if (sections.size() >= 4) s = &sections[3];
    else if (sections.size() == 1) s = &sections[0];
    if (!s) return text;
    const std::vector<Token> tokens = Tokenize(s->code);
    bool hasText = false;
    for (const auto& t : tokens) hasText = hasText || t.kind == TokenKind::Text;
    if (!hasText && sections.size() < 4) return text;
    std::string out;
    for (const auto& t : tokens) {
        if (t.kind == TokenKind::Literal) out += t.text;
        else if (t.kind == TokenKind::Text) out += text;
    }
    return out;
}

std::string Format(double value, const std::string& code, bool date1904) {
    // General turns a non-finite value into "0".
    if (code.empty() || !std::isfinite(value)) return General(value);
    // The system's long date and time forms, which a Japanese system writes like this.
    if (code.rfind("[$-F800]", 0) == 0) return Format(value, "yyyy\"年\"m\"月\"d\"日\"", date1904);
    if (code.rfind("[$-F400]", 0) == 0) return Format(value, "h:mm:ss", date1904);
    std::vector<Section> sections = SplitSections(code);
    // A fourth section is for text; numbers choose among the first three.
    if (sections.size() > 3) sections.resize(3);
    size_t pick = 0;
    bool conditional = sections[0].hasCondition || (sections.size() > 1 && sections[1].hasCondition);
    // Under "[>=100]\"big\";[<0]\"neg\";0", the value 5 matches neither condition and falls to the
    // third section. Under "[>=100]0;0.0" it falls to the second, unconditioned section. When no
    // section is left, the value shows in General form.
    if (conditional) {
        if (sections[0].hasCondition && Matches(sections[0], value)) pick = 0;
        else if (sections.size() > 1 && sections[1].hasCondition && Matches(sections[1], value)) pick = 1;
        else if (sections.size() > 2) pick = 2;
        else if (sections.size() > 1 && !sections[1].hasCondition) pick = 1;
        else return General(value);
    } else if (value < 0 && sections.size() >= 2) {
        pick = 1;
    } else if (value == 0 && sections.size() >= 3) {
        pick = 2;
    }
    const std::vector<Token> tokens = Tokenize(sections[pick].code);
    bool isDate = false, hasDigits = false, hasGeneral = false;
    for (const auto& t : tokens) {
        isDate = isDate || IsDateToken(t.kind);
        hasDigits = hasDigits || IsDigitToken(t.kind);
        hasGeneral = hasGeneral || t.kind == TokenKind::General;
    }
    if (isDate) return FormatDate(value, tokens, date1904);
    // Fractions are not drawn as fractions here; General keeps the value readable.
    if (hasDigits) {
        for (const auto& t : tokens)
            if (t.kind == TokenKind::Literal && t.text.find('/') != std::string::npos) return General(value);
    }
    // The minus sign is the format's own business when it has a section for negative numbers,
    // except under a condition, where the value keeps its sign.
    const bool ownSign = pick == 0 || (conditional && pick != 1);
    const bool negativeSign = value < 0 && ownSign && !(tokens.size() == 1 && tokens[0].kind == TokenKind::General);
    // A section that is only General shows the signed value or its magnitude by the same rule:
    // under "General;General", -5 shows "5".
    if (tokens.size() == 1 && tokens[0].kind == TokenKind::General) return General(ownSign ? value : std::fabs(value));
    (void)hasGeneral;
    return FormatNumber(value, tokens, negativeSign);
}

}  // namespace quillo::numfmt
