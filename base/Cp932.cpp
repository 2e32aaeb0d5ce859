#include "base/Cp932.h"

#include <iconv.h>

#include <cerrno>

namespace quillo::cp932 {

size_t FindChar(std::string_view text, char sep, size_t from) {
    size_t i = from;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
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

// One converter per direction and thread, opened once: lists convert hundreds of thousands of
// values, and opening a converter per value would cost more than the rest of the work.
class Handle {
public:
    Handle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Handle() {
        if (Valid()) iconv_close(cd_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return cd_; }

private:
    iconv_t cd_;
};

iconv_t ToUtf8Handle() {
    static thread_local Handle h("UTF-8", "CP932");
    return h.Valid() ? h.Get() : reinterpret_cast<iconv_t>(-1);
}
iconv_t FromUtf8Handle() {
    static thread_local Handle h("CP932", "UTF-8");
    return h.Valid() ? h.Get() : reinterpret_cast<iconv_t>(-1);
}

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// One conversion; on an invalid sequence either fails or substitutes, as asked.
std::optional<std::string> Convert(iconv_t cd, std::string_view in, const char* substitute) {
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // start from the initial state
    std::string out;
    out.reserve(in.size() * 3 / 2 + 8);
    char buf[4096];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            if (!substitute) return std::nullopt;
            out += substitute;  // skip one offending byte and go on
            ++src;
            --srcLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> ToUtf8(std::string_view cp932) {
    if (IsAscii(cp932)) return std::string(cp932);
    return Convert(ToUtf8Handle(), cp932, nullptr);
}

std::optional<std::string> FromUtf8(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    return Convert(FromUtf8Handle(), utf8, nullptr);
}

std::string ToUtf8Lossy(std::string_view cp932) {
    if (IsAscii(cp932)) return std::string(cp932);
    return Convert(ToUtf8Handle(), cp932, "\xEF\xBF\xBD").value_or(std::string());
}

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
