#include "app/Cp932.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace quillo::cp932 {

size_t FindChar(std::string_view text, char sep, size_t from) {
    size_t i = from;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // When a lead byte is the last byte, i passes the end, and the loop ends with npos.
        if (IsLeadByte(b)) {
            i += 2;  // a trail byte is never a separator
            continue;
        }
        if (text[i] == sep) return i;
        ++i;
    }
    return std::string::npos;
}

namespace {

// One conversion with iconv; on an invalid sequence either fails or substitutes, as asked.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view in,
                                   const char* substitute) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    // For example, 100 input bytes reserve 158 bytes.
    out.reserve(in.size() * 3 / 2 + 8);
    std::vector<char> buf(4096);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), dst - buf.data());
        if (r == static_cast<size_t>(-1)) {
            // The buffer is full but the input is fine: what was converted is already appended, so
            // the loop runs again.
            if (errno == E2BIG) continue;
            if (!substitute) {
                ok = false;
                break;
            }
            out += substitute;  // skip one offending byte and go on
            ++src;
            --srcLeft;
            // Resets the converter's shift state before going on after the skipped byte.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    // Strict conversions fail as a whole, with no partial output.
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> ToUtf8(std::string_view cp932) {
    if (cp932.empty()) return std::string();
    return Convert("UTF-8", "CP932", cp932, nullptr);
}

std::optional<std::string> FromUtf8(std::string_view utf8) {
    if (utf8.empty()) return std::string();
    return Convert("CP932", "UTF-8", utf8, nullptr);
}

std::string ToUtf8Lossy(std::string_view cp932) {
    if (cp932.empty()) return std::string();
    // An iconv_open failure gives an empty string here.
    return Convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD").value_or(std::string());
}

// Never splits a two-byte character: with a limit of 3, "a", a two-byte character and "b" keep the
// first 3 bytes.
std::string TruncateBytes(std::string_view cp932, size_t maxBytes) {
    size_t i = 0;
    while (i < cp932.size()) {
        size_t len = IsLeadByte(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
        if (i + len > maxBytes) break;
        i += len;
    }
    return std::string(cp932.substr(0, i));
}

}  // namespace quillo::cp932
