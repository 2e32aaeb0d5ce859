#include "base/Cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/Utf8.h"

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

// The CP932 form of each character of the Basic Multilingual Plane, found through iconv the first
// time the character is met and remembered: converting a whole file character by character
// through iconv would cost several times the rest of the reading.
class BmpTable {
public:
    static constexpr uint16_t NotLooked = 0;
    static constexpr uint16_t NoForm = 0xFFFF;  // never a CP932 code (trail bytes end at 0xFC)

    // The code for the character `bytes` (one well-formed UTF-8 character) with code point cp:
    // a single byte below 0x100, a double-byte code as lead * 256 + trail, or NoForm.
    uint16_t Code(char32_t cp, std::string_view bytes) {
        uint16_t& code = codes_[cp];
        if (code == NotLooked) code = LookUp(bytes);
        return code;
    }

private:
    static uint16_t LookUp(std::string_view bytes) {
        const std::optional<std::string> one = Convert(FromUtf8Handle(), bytes, nullptr);
        if (!one || one->empty() || one->size() > 2) return NoForm;
        const auto b0 = static_cast<unsigned char>((*one)[0]);
        return one->size() == 1 ? b0 : static_cast<uint16_t>(b0 << 8 | static_cast<unsigned char>((*one)[1]));
    }

    std::unique_ptr<uint16_t[]> codes_{new uint16_t[0x10000]()};
};

}  // namespace

size_t FromUtf8Into(std::string_view utf8, char* out, std::vector<std::string_view>* lost) {
    static thread_local BmpTable table;
    char* dst = out;
    const char* src = utf8.data();
    const char* const end = src + utf8.size();
    while (src < end) {
        // Runs of ASCII are copied eight bytes at a time.
        while (end - src >= 8) {
            uint64_t word;
            std::memcpy(&word, src, 8);
            if (word & 0x8080808080808080ULL) break;
            std::memcpy(dst, src, 8);
            src += 8;
            dst += 8;
        }
        if (src == end) break;
        const auto b = static_cast<unsigned char>(*src);
        if (b < 0x80) {
            *dst++ = static_cast<char>(b);
            ++src;
            continue;
        }
        const std::string_view rest(src, static_cast<size_t>(end - src));
        const size_t length = utf8::CharLength(rest);
        const std::string_view bytes = rest.substr(0, length == 0 ? 1 : length);
        uint16_t code = BmpTable::NoForm;
        if (length > 0) {
            const char32_t cp = utf8::CodePoint(rest, length);
            // CP932 has no character beyond the Basic Multilingual Plane.
            if (cp < 0x10000) code = table.Code(cp, bytes);
        }
        if (code == BmpTable::NoForm) {
            dst = std::copy(Substitute.begin(), Substitute.end(), dst);
            if (lost) lost->push_back(bytes);
        } else if (code < 0x100) {
            *dst++ = static_cast<char>(code);
        } else {
            *dst++ = static_cast<char>(code >> 8);
            *dst++ = static_cast<char>(code & 0xFF);
        }
        src += bytes.size();
    }
    return static_cast<size_t>(dst - out);
}

void AppendFromUtf8(std::string_view utf8, std::string& out, std::vector<std::string_view>* lost) {
    const size_t start = out.size();
    out.resize(start + MaxCp932Bytes(utf8.size()));
    out.resize(start + FromUtf8Into(utf8, out.data() + start, lost));
}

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
