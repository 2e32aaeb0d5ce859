/*
 * Reads the first worksheet of an .xlsx workbook into a WorkbookModel: cell texts as they display,
 * cell formats, column widths, row heights, merges and page setup. ReadXlsxUnchecked checks the
 * file and opens an Archive. It follows the package relationships to the workbook part and from
 * there to the theme, styles and shared strings, and builds model.styles from the cellXfs in file
 * order before a SheetReader walks the sheet. Styles must be in the model before the SheetReader
 * is built, because it records how many came from the file and appends rich-text variants after
 * them. Any structural problem throws Unreadable, which the public entry points turn into a
 * Failure that names the file the user chose.
 */
#include "workbook/XlsxReader.h"

#include <zip.h>

#include <pugixml.hpp>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>

#include "base/Failure.h"
#include "base/FileNames.h"
#include "base/RunFolder.h"
#include "workbook/ColumnUnits.h"
#include "workbook/Palette.h"
#include "workbook/SampleConverter.h"
#include "workbook/XlsxNumberFormat.h"

namespace quillo {

namespace {

using namespace xlsxlimits;

// Upper bound on merged areas kept per sheet; further merges still widen the used range.
constexpr size_t kMaxMerges = 10000;

// What makes a file no readable workbook; ReadXlsxFile tells it as the file not read, the reason
// kept for test failures only.
struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every damage path goes through here, so callers catch only Unreadable; the message reaches
// tests, and ReadXlsxFile replaces it with the file's display name.
[[noreturn]] void Damaged(const std::string& what) { throw Unreadable(what); }

// ---- archive ----

// Reads named parts of the archive into memory under the size limits. Nothing is extracted.
class Archive {
public:
    // Opens the archive read-only. A missing or unopenable file gets a different message from a
    // file that is not a ZIP. An archive listing more than 100000 entries is rejected before any
    // part is read.
    explicit Archive(const std::string& path) {
        int err = 0;
        zip_ = zip_open(path.c_str(), ZIP_RDONLY, &err);
        if (!zip_) Damaged(err == ZIP_ER_NOENT || err == ZIP_ER_OPEN ? "ファイルを開けません" : "ZIP 形式ではありません");
        if (zip_get_num_entries(zip_, 0) > 100000) Damaged("部品が多すぎます");
    }
    // zip_discard closes the handle without writing anything back, which fits a read-only open.
    ~Archive() {
        if (zip_) zip_discard(zip_);
    }
    // Copying is deleted because two copies would discard the same zip handle twice.
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // The part's bytes; nullopt when the archive has no such part.
    std::optional<std::string> Read(std::string name) {
        // Relationship targets may be absolute ("/xl/styles.xml"), while entry names carry no
        // leading slash.
        if (!name.empty() && name[0] == '/') name.erase(0, 1);
        zip_int64_t index = zip_name_locate(zip_, name.c_str(), 0);
        // Falls back to a case-insensitive match, so "xl/SharedStrings.xml" is found when
        // "xl/sharedStrings.xml" is asked for.
        if (index < 0) index = zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE);
        if (index < 0) return std::nullopt;
        zip_stat_t st;
        zip_stat_init(&st);
        // A part that exists but cannot be stat'ed counts as damage, not as absence.
        if (zip_stat_index(zip_, index, 0, &st) != 0) Damaged("部品を読めません: " + name);
        // Early rejection when the stored size already claims more than the per-part limit; the
        // loop below still enforces the limit on the real output.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > static_cast<zip_uint64_t>(MaxEntryBytes))
            Damaged("部品が大きすぎます: " + name);
        zip_file_t* f = zip_fopen_index(zip_, index, 0);
        if (!f) Damaged("部品を開けません: " + name);
        std::string out;
        // 64 KiB read chunk on the stack; the limits are checked after each chunk, so a part
        // overshoots by at most one chunk before it is rejected.
        char buf[65536];
        for (;;) {
            // The stored size is not trusted: the limit holds on what really comes out.
            const zip_int64_t n = zip_fread(f, buf, sizeof buf);
            if (n < 0) {
                zip_fclose(f);
                Damaged("部品が壊れています: " + name);
            }
            if (n == 0) break;
            out.append(buf, static_cast<size_t>(n));
            // total_ adds up across every Read on this Archive, so MaxTotalBytes bounds the whole
            // workbook read, including parts read more than once.
            total_ += n;
            if (static_cast<long long>(out.size()) > MaxEntryBytes || total_ > MaxTotalBytes) {
                zip_fclose(f);
                Damaged("展開後の大きさが上限を超えます: " + name);
            }
        }
        zip_fclose(f);
        return out;
    }

private:
    zip_t* zip_ = nullptr;
    long long total_ = 0;
};

// ---- XML helpers (prefix-agnostic: writers differ in the prefixes they use) ----

const char* Local(const char* name) {
    // Drops a namespace prefix: "x:sheetData" gives "sheetData", and a name without a colon comes
    // back as it is.
    const char* p = std::strrchr(name, ':');
    return p ? p + 1 : name;
}
// Compares only the local name, so the same lookup matches elements with or without a prefix.
bool Is(pugi::xml_node n, const char* local) { return std::strcmp(Local(n.name()), local) == 0; }

// First element child with the given local name, or a null node. pugixml null nodes yield null
// children, so Child(Child(a, "b"), "c") is safe when "b" is missing.
pugi::xml_node Child(pugi::xml_node n, const char* local) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && Is(c, local)) return c;
    return {};
}

// Calls f for each matching element child in document order; a null n yields no calls.
template <class F>
void ForEach(pugi::xml_node n, const char* local, F f) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && Is(c, local)) f(c);
}

// Namespace declarations are skipped because Local("xmlns:r") is "r" and would otherwise match a
// cell's r attribute.
pugi::xml_attribute Attr(pugi::xml_node n, const char* local) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        if (std::strncmp(a.name(), "xmlns", 5) == 0) continue;
        if (std::strcmp(Local(a.name()), local) == 0) return a;
    }
    return {};
}
// def is used only when the attribute is absent; a present but empty attribute gives "".
std::string AttrText(pugi::xml_node n, const char* local, const char* def = "") {
    auto a = Attr(n, local);
    return a ? a.value() : def;
}
// Only "1", "true" and "on" are true. Any other present value, such as "0" or "yes", is false, and
// def applies only when the attribute is missing.
bool AttrBool(pugi::xml_node n, const char* local, bool def) {
    auto a = Attr(n, local);
    if (!a) return def;
    const std::string v = a.value();
    return v == "1" || v == "true" || v == "on";
}
// The whole value must parse: "12pt", an empty value, or an infinite or NaN result all give def.
double AttrDouble(pugi::xml_node n, const char* local, double def) {
    auto a = Attr(n, local);
    if (!a || !*a.value()) return def;
    char* end = nullptr;
    const double v = std::strtod(a.value(), &end);
    return end && *end == '\0' && std::isfinite(v) ? v : def;
}
// Parses as a double and truncates toward zero: "3.9" gives 3, "-2.5" gives -2 and "1e3" gives
// 1000. Values beyond ±1e15 give def, which keeps the cast inside long long range.
long long AttrInt(pugi::xml_node n, const char* local, long long def) {
    const double v = AttrDouble(n, local, NAN);
    return std::isnan(v) || v < -1e15 || v > 1e15 ? def : static_cast<long long>(v);
}

// Parses one part. DOCTYPE declarations are skipped (not processed), and only the predefined and
// numeric character entities are known, so no entity can expand.
std::unique_ptr<pugi::xml_document> ParseXml(const std::string& bytes, const std::string& name) {
    // The document is returned in a unique_ptr, and nodes taken from it stay valid only while it
    // lives.
    auto doc = std::make_unique<pugi::xml_document>();
    // parse_ws_pcdata_single keeps a whitespace-only text when it is an element's only child, so
    // <t> </t> keeps its space; encoding_auto detects UTF-8 or UTF-16 from the bytes.
    const auto res = doc->load_buffer(bytes.data(), bytes.size(),
                                      pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    // Any XML error makes the whole workbook unreadable, whichever part it is in.
    if (!res) Damaged("XML が壊れています: " + name);
    return doc;
}

// The decoded text of <t> (the _xHHHH_ escapes of the file format give control characters).
std::string DecodeEscapes(const char* s) {
    // Each "_xHHHH_" (seven characters) becomes the UTF-8 of its code point. "_x000D_" gives the
    // byte 0x0D, and "_x20AC_" gives E2 82 AC. An underscore not followed by exactly four hex
    // digits and a closing underscore is copied as it is.
    std::string out;
    const size_t n = std::strlen(s);
    for (size_t i = 0; i < n; ++i) {
        // i + 6 < n ensures the closing underscore at s[i + 6] exists before it is read.
        if (s[i] == '_' && i + 6 < n && s[i + 1] == 'x' && s[i + 6] == '_' && std::isxdigit((unsigned char)s[i + 2]) &&
            std::isxdigit((unsigned char)s[i + 3]) && std::isxdigit((unsigned char)s[i + 4]) &&
            std::isxdigit((unsigned char)s[i + 5])) {
            const unsigned cp = static_cast<unsigned>(std::strtoul(std::string(s + i + 2, 4).c_str(), nullptr, 16));
            if (cp < 0x80) {
                out += static_cast<char>(cp);
            } else if (cp < 0x800) {
                out += static_cast<char>(0xC0 | (cp >> 6));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (cp >> 12));
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            }
            // Together with the loop's ++i, this skips all seven characters of the escape.
            i += 6;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Text of a string item: <t> directly, or the runs <r><t> joined; phonetic runs (<rPh>) are not
// shown in the cell and are left out.
std::string StringItemText(pugi::xml_node si) {
    // Concatenates direct <t> children and the first <t> of each <r> in document order; every
    // other child, such as rPh or phoneticPr, contributes nothing.
    std::string out;
    for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (Is(c, "t")) out += DecodeEscapes(c.child_value());
        else if (Is(c, "r")) {
            if (auto t = Child(c, "t")) out += DecodeEscapes(t.child_value());
        }
    }
    return out;
}

// ---- part names and relationships ----

std::string FolderOf(const std::string& part) {
    // Folder of a part with its trailing slash: "xl/worksheets/sheet1.xml" gives "xl/worksheets/".
    // A name without a slash, including "" for the package root, gives "".
    const size_t s = part.rfind('/');
    return s == std::string::npos ? std::string() : part.substr(0, s + 1);
}

// Joins a relative target to the source part's folder, then normalises the segments. For example,
// "xl/worksheets/sheet1.xml" with "../styles.xml" gives "xl/styles.xml". A ".." above the root is
// dropped, and empty or "." segments vanish.
std::string ResolveTarget(const std::string& sourcePart, const std::string& target) {
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : FolderOf(sourcePart) + target;
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= lets the segment after the last slash be handled; start then passes size and ends the
    // loop.
    while (start <= path.size()) {
        size_t e = path.find('/', start);
        if (e == std::string::npos) e = path.size();
        const std::string seg = path.substr(start, e - start);
        if (seg == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        start = e + 1;
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

struct Relationship {
    std::string type, target;
};

// Relationships of a part, keyed by Id. "xl/workbook.xml" reads "xl/_rels/workbook.xml.rels", and
// the root "" reads "_rels/.rels". A missing rels part gives an empty map, external targets are
// skipped, and a repeated Id keeps the last entry.
std::map<std::string, Relationship> ReadRelationships(Archive& zip, const std::string& part) {
    std::map<std::string, Relationship> out;
    const std::string relsName = FolderOf(part) + "_rels/" + part.substr(FolderOf(part).size()) + ".rels";
    auto bytes = zip.Read(relsName);
    if (!bytes) return out;
    auto doc = ParseXml(*bytes, relsName);
    ForEach(doc->document_element(), "Relationship", [&](pugi::xml_node r) {
        if (AttrText(r, "TargetMode") == "External") return;
        out[AttrText(r, "Id")] = {AttrText(r, "Type"), ResolveTarget(part, AttrText(r, "Target"))};
    });
    return out;
}

// Matches relationship types by the end of their URI, so "/styles" matches whatever namespace URI
// precedes it.
bool TypeEndsWith(const std::string& type, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return type.size() >= n && type.compare(type.size() - n, n, suffix) == 0;
}

// ---- colours ----

struct StyleColor {
    // index holds the theme slot or palette index; rgb is used only for Rgb; tint applies to every
    // kind that ApplyTint is given.
    enum Kind { None, Auto, Indexed, Rgb, Theme } kind = None;
    int index = 0;
    palette::RgbColor rgb = 0;
    double tint = 0;
};

// A null node gives kind None. The first attribute present wins in the order auto, rgb, theme,
// indexed. An rgb attribute that is present but malformed leaves the kind None without consulting
// theme or indexed.
StyleColor ReadColor(pugi::xml_node c) {
    StyleColor s;
    if (!c) return s;
    s.tint = AttrDouble(c, "tint", 0);
    if (AttrBool(c, "auto", false)) {
        s.kind = StyleColor::Auto;
    } else if (auto a = Attr(c, "rgb")) {
        // "FFFF0000" loses its alpha byte and becomes "FF0000", or 0xFF0000; a six-digit value is
        // taken directly, and any other length is rejected below.
        std::string v = a.value();
        if (v.size() == 8) v = v.substr(2);  // ARGB: the alpha is not a colour
        char* end = nullptr;
        const unsigned long x = std::strtoul(v.c_str(), &end, 16);
        // end must reach the terminator, so a value with any non-hex character is not a colour.
        if (v.size() == 6 && end && *end == '\0') {
            s.kind = StyleColor::Rgb;
            s.rgb = static_cast<palette::RgbColor>(x & 0xFFFFFF);
        }
    } else if (auto t = Attr(c, "theme")) {
        s.kind = StyleColor::Theme;
        // An unparseable theme index becomes 0, and an unparseable indexed value becomes 64, which
        // Index treats as automatic.
        s.index = static_cast<int>(AttrInt(c, "theme", 0));
    } else if (auto i = Attr(c, "indexed")) {
        s.kind = StyleColor::Indexed;
        s.index = static_cast<int>(AttrInt(c, "indexed", 64));
    }
    return s;
}

// The character formats of one run of a rich text (unset: the cell's own).
struct RunFormat {
    // Each field is unset when the run's rPr does not give it, and WithRuns then uses the cell's
    // own value.
    std::optional<StyleColor> color;
    std::optional<bool> bold;
    std::optional<double> size;
    std::optional<std::string> name;
};

struct StringItem {
    std::string text;
    std::vector<RunFormat> runs;  // one per run that holds text; empty for a plain text
};

// The first pass only decides whether any <r> exists, so a plain item gets no runs and its cells
// keep their cell format untouched.
StringItem ReadStringItem(pugi::xml_node si) {
    StringItem out;
    out.text = StringItemText(si);
    bool rich = false;
    for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling())
        rich = rich || (c.type() == pugi::node_element && Is(c, "r"));
    if (!rich) return out;
    // In a rich item a direct <t> counts as a run with no formats of its own. Runs whose text is
    // empty are skipped, so they cannot make the formats look mixed.
    for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (Is(c, "t") && *c.child_value()) {
            out.runs.emplace_back();
        } else if (Is(c, "r") && *Child(c, "t").child_value()) {
            RunFormat f;
            if (pugi::xml_node pr = Child(c, "rPr")) {
                if (auto x = Child(pr, "color")) f.color = ReadColor(x);
                // <b/> without val means bold.
                if (auto x = Child(pr, "b")) f.bold = AttrBool(x, "val", true);
                // A size whose val is missing or unparseable becomes 11.
                if (auto x = Child(pr, "sz")) f.size = AttrDouble(x, "val", 11);
                if (auto x = Child(pr, "rFont")) f.name = AttrText(x, "val");
            }
            out.runs.push_back(f);
        }
    }
    return out;
}

// Colours the file may override: ReadStyles replaces palette and firstEight entries, and ReadTheme
// replaces theme slots.
struct ColorContext {
    palette::Palette palette = palette::DefaultPalette();
    std::array<palette::RgbColor, 8> firstEight = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                              0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
    // Theme colours in the order the colour attribute counts them: lt1, dk1, lt2, dk2 (the first
    // two pairs swapped against the theme part), accent1-6, hlink, folHlink.
    std::array<palette::RgbColor, 12> theme = {0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D,
                                          0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080};

    // Palette index 1-56 of a colour; `automatic` when it has none of its own.
    int Index(const StyleColor& c, int automatic) const {
        switch (c.kind) {
        case StyleColor::None:
        case StyleColor::Auto:
            return automatic;
        case StyleColor::Indexed:
            if (c.index >= 8 && c.index < 64) {
                if (c.tint == 0) return c.index - 7;
                return palette::NearestIndex(palette::ApplyTint(palette[c.index - 8], c.tint), palette);
            }
            if (c.index >= 0 && c.index < 8)
                return palette::NearestIndex(palette::ApplyTint(firstEight[c.index], c.tint), palette);
            return automatic;  // 64, 65: the system's window text and background
        case StyleColor::Rgb:
            return palette::NearestIndex(palette::ApplyTint(c.rgb, c.tint), palette);
        case StyleColor::Theme:
            // Only slots 0 to 11 exist; any other theme index is automatic.
            if (c.index < 0 || c.index >= 12) return automatic;
            return palette::NearestIndex(palette::ApplyTint(theme[c.index], c.tint), palette);
        }
        // Reached only by a kind value outside the enum.
        return automatic;
    }
};

// Overwrites theme slots from the clrScheme, taking srgbClr val or sysClr lastClr. A missing slot
// or a value that is not six hex digits keeps the default. kSlots applies the lt/dk swap described
// on ColorContext::theme.
void ReadTheme(const std::string& bytes, ColorContext& ctx) {
    auto doc = ParseXml(bytes, "theme");
    pugi::xml_node scheme = Child(Child(doc->document_element(), "themeElements"), "clrScheme");
    if (!scheme) return;
    static const std::pair<const char*, int> kSlots[] = {
        {"lt1", 0}, {"dk1", 1}, {"lt2", 2}, {"dk2", 3}, {"accent1", 4}, {"accent2", 5}, {"accent3", 6},
        {"accent4", 7}, {"accent5", 8}, {"accent6", 9}, {"hlink", 10}, {"folHlink", 11}};
    for (const auto& [name, slot] : kSlots) {
        pugi::xml_node n = Child(scheme, name);
        if (!n) continue;
        std::string v;
        if (auto s = Child(n, "srgbClr")) v = AttrText(s, "val");
        else if (auto s = Child(n, "sysClr")) v = AttrText(s, "lastClr");
        char* end = nullptr;
        const unsigned long x = std::strtoul(v.c_str(), &end, 16);
        if (v.size() == 6 && end && *end == '\0') ctx.theme[slot] = static_cast<palette::RgbColor>(x);
    }
}

// ---- styles ----

struct FontRec {
    // An empty name means the workbook's standard font is used (see ToCellStyle).
    std::string name;
    double size = 11;
    bool bold = false;
    StyleColor color;
};
struct FillRec {
    // "none" when the fill has no patternFill, which ToCellStyle treats as no interior colour.
    std::string pattern = "none";
    StyleColor fg, bg;
};
struct BorderRec {
    std::array<std::string, 6> style{};  // left, right, top, bottom, diagonal down, diagonal up
};
struct XfRec {
    // Indexes into Styles: numFmt keys numFmts or the built-in codes, and the others index fonts,
    // fills and borders. Each defaults to 0 when the attribute is absent.
    int numFmt = 0, font = 0, fill = 0, border = 0;
    std::string horizontal, vertical;
    bool wrap = false, shrink = false;
};

struct Styles {
    // Custom format codes by id; a repeated id keeps the last code.
    std::unordered_map<int, std::string> numFmts;
    std::vector<FontRec> fonts;
    std::vector<FillRec> fills;
    std::vector<BorderRec> borders;
    std::vector<XfRec> xfs;
    // Index into fonts of the Normal style's font; stays 0 when no Normal style is found.
    int normalFont = 0;
    ColorContext colors;
};

// With no <alignment>, horizontal and vertical stay empty, which HorizontalOf and VerticalOf read
// as general and bottom.
XfRec ReadXf(pugi::xml_node xf) {
    XfRec r;
    r.numFmt = static_cast<int>(AttrInt(xf, "numFmtId", 0));
    r.font = static_cast<int>(AttrInt(xf, "fontId", 0));
    r.fill = static_cast<int>(AttrInt(xf, "fillId", 0));
    r.border = static_cast<int>(AttrInt(xf, "borderId", 0));
    if (auto a = Child(xf, "alignment")) {
        r.horizontal = AttrText(a, "horizontal");
        r.vertical = AttrText(a, "vertical");
        r.wrap = AttrBool(a, "wrapText", false);
        r.shrink = AttrBool(a, "shrinkToFit", false);
    }
    return r;
}

void ReadStyles(const std::string& bytes, Styles& st) {
    // Each section is optional; with no cellXfs the model still gets one default style from
    // ReadXlsxUnchecked.
    auto doc = ParseXml(bytes, "styles");
    pugi::xml_node root = doc->document_element();
    ForEach(Child(root, "numFmts"), "numFmt", [&](pugi::xml_node n) {
        st.numFmts[static_cast<int>(AttrInt(n, "numFmtId", -1))] = AttrText(n, "formatCode");
    });
    ForEach(Child(root, "fonts"), "font", [&](pugi::xml_node n) {
        FontRec f;
        if (auto x = Child(n, "name")) f.name = AttrText(x, "val");
        if (auto x = Child(n, "sz")) f.size = AttrDouble(x, "val", 11);
        if (auto x = Child(n, "b")) f.bold = AttrBool(x, "val", true);
        f.color = ReadColor(Child(n, "color"));
        st.fonts.push_back(f);
    });
    ForEach(Child(root, "fills"), "fill", [&](pugi::xml_node n) {
        FillRec f;
        if (auto p = Child(n, "patternFill")) {
            f.pattern = AttrText(p, "patternType", "none");
            f.fg = ReadColor(Child(p, "fgColor"));
            f.bg = ReadColor(Child(p, "bgColor"));
        }
        st.fills.push_back(f);
    });
    ForEach(Child(root, "borders"), "border", [&](pugi::xml_node n) {
        BorderRec b;
        // Missing side element or missing style attribute both give "none"; left and right fall
        // back to the start and end elements.
        auto side = [&](const char* a, const char* alt) {
            pugi::xml_node e = Child(n, a);
            if (!e && alt) e = Child(n, alt);
            return e ? AttrText(e, "style", "none") : std::string("none");
        };
        b.style[0] = side("left", "start");
        b.style[1] = side("right", "end");
        b.style[2] = side("top", nullptr);
        b.style[3] = side("bottom", nullptr);
        const std::string diagonal = side("diagonal", nullptr);
        // The single diagonal element's style applies only to the directions the border flags on.
        b.style[4] = AttrBool(n, "diagonalDown", false) ? diagonal : "none";
        b.style[5] = AttrBool(n, "diagonalUp", false) ? diagonal : "none";
        st.borders.push_back(b);
    });
    // The order of cellXfs is the style index a cell's s attribute names, and model.styles is
    // built in the same order.
    ForEach(Child(root, "cellXfs"), "xf", [&](pugi::xml_node n) { st.xfs.push_back(ReadXf(n)); });
    std::vector<XfRec> styleXfs;
    // cellStyleXfs are read only to find the Normal style's font.
    ForEach(Child(root, "cellStyleXfs"), "xf", [&](pugi::xml_node n) { styleXfs.push_back(ReadXf(n)); });
    // The Normal style (built-in id 0) names the workbook's standard font.
    int normalXf = 0;
    ForEach(Child(root, "cellStyles"), "cellStyle", [&](pugi::xml_node n) {
        // Needs builtinId present and equal to 0; when several match, the last one's xfId wins.
        if (Attr(n, "builtinId") && AttrInt(n, "builtinId", -1) == 0) normalXf = static_cast<int>(AttrInt(n, "xfId", 0));
    });
    // An xfId outside cellStyleXfs leaves normalFont at 0.
    if (normalXf >= 0 && normalXf < static_cast<int>(styleXfs.size())) st.normalFont = styleXfs[normalXf].font;
    if (auto colors = Child(root, "colors")) {
        if (auto indexed = Child(colors, "indexedColors")) {
            int i = 0;
            // Position i counts every rgbColor, including ones that are not RGB: positions 0 to 7
            // replace firstEight, 8 to 63 replace palette entries 0 to 55, and later ones are
            // ignored.
            ForEach(indexed, "rgbColor", [&](pugi::xml_node n) {
                StyleColor c = ReadColor(n);
                if (c.kind == StyleColor::Rgb) {
                    if (i < 8) st.colors.firstEight[i] = c.rgb;
                    else if (i < 64) st.colors.palette[i - 8] = c.rgb;
                }
                ++i;
            });
        }
    }
}

// Unknown names and "none" give no line; "double" is reported with the thick weight.
BorderLine LineOf(const std::string& style) {
    // line style, weight
    if (style == "thin") return {codes::LineContinuous, codes::WeightThin};
    if (style == "medium") return {codes::LineContinuous, codes::WeightMedium};
    if (style == "thick") return {codes::LineContinuous, codes::WeightThick};
    if (style == "hair") return {codes::LineContinuous, codes::WeightHairline};
    if (style == "dashed") return {codes::LineDash, codes::WeightThin};
    if (style == "dotted") return {codes::LineDot, codes::WeightThin};
    if (style == "double") return {codes::LineDouble, codes::WeightThick};
    if (style == "dashDot") return {codes::LineDashDot, codes::WeightThin};
    if (style == "dashDotDot") return {codes::LineDashDotDot, codes::WeightThin};
    if (style == "mediumDashed") return {codes::LineDash, codes::WeightMedium};
    if (style == "mediumDashDot") return {codes::LineDashDot, codes::WeightMedium};
    if (style == "mediumDashDotDot") return {codes::LineDashDotDot, codes::WeightMedium};
    if (style == "slantDashDot") return {codes::LineSlantDashDot, codes::WeightMedium};
    return {codes::None, codes::WeightThin};
}

// An empty or unknown value gives general alignment.
int HorizontalOf(const std::string& h) {
    if (h == "left") return codes::HAlignLeft;
    if (h == "center") return codes::HAlignCenter;
    if (h == "right") return codes::HAlignRight;
    if (h == "fill") return codes::HAlignFill;
    if (h == "justify") return codes::HAlignJustify;
    if (h == "centerContinuous") return codes::HAlignCenterAcrossSelection;
    if (h == "distributed") return codes::HAlignDistributed;
    return codes::HAlignGeneral;
}

// An empty or unknown value gives bottom alignment.
int VerticalOf(const std::string& v) {
    if (v == "top") return codes::VAlignTop;
    if (v == "center") return codes::VAlignCenter;
    if (v == "justify") return codes::VAlignJustify;
    if (v == "distributed") return codes::VAlignDistributed;
    return codes::VAlignBottom;
}

// An index outside v gives a static default T, so an xf with fontId 99 over three fonts gets
// FontRec{}: no name, size 11, not bold. The reference stays valid for the whole program.
template <class T>
const T& At(const std::vector<T>& v, int i) {
    static const T empty{};
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : empty;
}

// A solid fill shows its foreground colour, any other pattern its background, and "none" or an
// empty pattern no interior. For example, solid with fgColor theme="4" gives the palette index
// nearest to theme slot 4 after its tint.
CellStyle ToCellStyle(const XfRec& xf, const Styles& st, const std::string& standardFont) {
    CellStyle s;
    const FontRec& f = At(st.fonts, xf.font);
    s.fontName = f.name.empty() ? standardFont : f.name;
    s.fontSize = f.size;
    s.bold = f.bold;
    s.fontColorIndex = st.colors.Index(f.color, codes::ColorIndexAutomatic);
    s.horizontalAlignment = HorizontalOf(xf.horizontal);
    s.verticalAlignment = VerticalOf(xf.vertical);
    s.wrapText = xf.wrap;
    s.shrinkToFit = xf.shrink;
    const FillRec& fill = At(st.fills, xf.fill);
    if (fill.pattern == "solid") s.interiorColorIndex = st.colors.Index(fill.fg, codes::None);
    else if (fill.pattern != "none" && !fill.pattern.empty()) s.interiorColorIndex = st.colors.Index(fill.bg, codes::None);
    else s.interiorColorIndex = codes::None;
    const BorderRec& b = At(st.borders, xf.border);
    for (int i = 0; i < 6; ++i) s.borders[i] = LineOf(b.style[i]);
    return s;
}

// A custom code from the file wins over the built-in code of the same id; otherwise BuiltinCode
// gives the code, and an empty one means General.
std::string FormatCodeOf(const Styles& st, int numFmt) {
    auto it = st.numFmts.find(numFmt);
    if (it != st.numFmts.end()) return it->second;
    return numfmt::BuiltinCode(numFmt);
}

// ---- cell references ----

bool ParseRef(const char* s, int& row, int& column) {
    // Column letters count in base 26 from A=1 and the row is 1-based; both become 0-based.
    // "$B$12" gives row 11, column 1, and "AA1" gives column 26. At most three letters and seven
    // digits are allowed, rows must be 1 to 1048576 and columns at most 16384 ("XFD"; "XFE" would
    // be 16385). Anything after the digits fails.
    long long c = 0, r = 0;
    size_t i = 0;
    if (s[i] == '$') ++i;
    size_t letters = 0;
    while (std::isalpha(static_cast<unsigned char>(s[i]))) {
        c = c * 26 + (std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 1);
        // Counted after the letter is added, so a fourth letter fails before a fifth is read.
        if (++letters > 3) return false;
        ++i;
    }
    if (s[i] == '$') ++i;
    size_t digits = 0;
    while (std::isdigit(static_cast<unsigned char>(s[i]))) {
        r = r * 10 + (s[i] - '0');
        if (++digits > 7) return false;
        ++i;
    }
    if (s[i] != '\0' || letters == 0 || digits == 0 || r < 1 || r > 1048576 || c > 16384) return false;
    row = static_cast<int>(r - 1);
    column = static_cast<int>(c - 1);
    return true;
}

// A reference without a colon is a 1x1 range. Corners are normalised, so "C3:A1" gives rows 0 to 2
// and columns 0 to 2.
bool ParseRangeRef(const std::string& ref, CellRange& out) {
    const size_t colon = ref.find(':');
    int r1, c1, r2, c2;
    if (!ParseRef(ref.substr(0, colon).c_str(), r1, c1)) return false;
    if (colon == std::string::npos) {
        r2 = r1;
        c2 = c1;
    } else if (!ParseRef(ref.substr(colon + 1).c_str(), r2, c2)) {
        return false;
    }
    out = {std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    return true;
}

// "Sheet1!$A$1:$K$40,'My sheet'!$A$45:$K$50" -> "$A$1:$K$40,$A$45:$K$50"
std::string StripSheetNames(const std::string& text) {
    // Splits at commas outside quotes and keeps what follows the last '!' of each piece. Doubled
    // quotes inside a quoted name stay paired, so they do not end the quote.
    std::string out, piece;
    bool quoted = false;
    auto flush = [&] {
        const size_t bang = piece.rfind('!');
        std::string ref = bang == std::string::npos ? piece : piece.substr(bang + 1);
        if (!out.empty()) out += ',';
        out += ref;
        piece.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            if (quoted && i + 1 < text.size() && text[i + 1] == '\'') {
                piece += "''";
                ++i;
                continue;
            }
            quoted = !quoted;
            piece += c;
        } else if (c == ',' && !quoted) {
            flush();
        } else if (c == '!' && quoted) {
            // The '?' lands in the sheet-name part, which flush discards; "'A!B'!$A$1" becomes
            // "$A$1".
            piece += '?';  // a '!' inside a quoted sheet name is not the separator
        } else {
            piece += c;
        }
    }
    flush();
    return out;
}

// ---- header and footer ----

// Splits "&Lleft&Ccentre&Rright" into its three sections; other codes stay in their section and
// "&&" stays as the literal ampersand it stands for.
std::array<std::string, 3> SplitHeaderFooter(const std::string& s) {
    // Result order is left, centre, right; a section code that appears again appends to that
    // section.
    std::array<std::string, 3> out;
    int section = 1;  // text before any section code is centred
    for (size_t i = 0; i < s.size(); ++i) {
        // A '&' at the very end has no code after it and is kept as a literal.
        if (s[i] != '&' || i + 1 >= s.size()) {
            out[section] += s[i];
            continue;
        }
        const char n = s[i + 1];
        if (n == 'L' || n == 'C' || n == 'R') {
            section = n == 'L' ? 0 : n == 'C' ? 1 : 2;
            ++i;
        } else if (n == '"') {
            const size_t e = s.find('"', i + 2);
            const size_t end = e == std::string::npos ? s.size() - 1 : e;
            out[section].append(s, i, end - i + 1);
            i = end;
        } else {
            out[section] += s[i];
            out[section] += n;
            ++i;
        }
    }
    return out;
}

// ---- the sheet ----

// "2023-03-15" or "2023-03-15T18:00:00" -> the spreadsheet's date serial.
std::optional<double> SerialOfIsoDate(const char* s, bool date1904) {
    // sscanf's count tells how much was given: 3 for a date alone, 5 with hours and minutes, 6
    // with seconds.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double sec = 0;
    const int n = std::sscanf(s, "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &sec);
    // Years before 1900 or after 9999 and months outside 1 to 12 give no serial, and CellText then
    // shows the raw text.
    if (n < 3 || mo < 1 || mo > 12 || d < 1 || d > 31 || y < 1900 || y > 9999) return std::nullopt;
    // days from 1970-01-01 of a civil date
    const int yy = y - (mo <= 2);
    const int era = yy / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    // 25569 is the 1900-system serial of 1970-01-01, and 24107 the 1904-system one. 2023-03-15 is
    // day 19431 and gives serial 45000.
    double serial = date1904 ? static_cast<double>(days + 24107) : static_cast<double>(days + 25569);
    // The 1900 system counts a 29 February 1900 as serial 60, so earlier dates are one less:
    // 1900-01-01 computes to 2 and becomes 1, while 1900-03-01 stays 61.
    if (!date1904 && serial < 61) serial -= 1;  // before the spreadsheet's 29 February 1900
    if (date1904 && serial < 0) return std::nullopt;
    // The time adds a day fraction: "T18:00:00" adds 0.75. With only an hour given (n == 4),
    // nothing is added.
    return serial + (n >= 6 ? (h * 3600 + mi * 60 + sec) / 86400.0 : n >= 5 ? (h * 3600 + mi * 60) / 86400.0 : 0);
}

// text is already the displayed text; style indexes model.styles.
struct ReadCell {
    int row, column;
    std::string text;
    uint32_t style;
};

// style is -1 when the row or column gives none.
struct LineInfo {
    double size = NAN;  // file width or height in points
    bool hidden = false;
    int style = -1;
};

// Used once: construct, then call Read, which fills the model's sheet fields through Finish.
class SheetReader {
public:
    // fileStyles_ records model.styles.size() at construction: indices below it are the file's
    // xfs, and WithRuns appends variants above it.
    SheetReader(WorkbookModel& model, const Styles& styles, const std::vector<StringItem>& sst, bool date1904, int mdw)
        : m_(model), st_(styles), sst_(sst), date1904_(date1904), mdw_(mdw), fileStyles_(model.styles.size()) {}

    void Read(const std::string& bytes, const std::string& name) {
        auto doc = ParseXml(bytes, name);
        pugi::xml_node ws = doc->document_element();
        // A root element that is not a worksheet returns before Finish, leaving the model's rows
        // and widths as they were.
        if (!Is(ws, "worksheet")) return;  // a chart sheet or dialog sheet has no cells

        bool fitToPage = false;
        if (auto pr = Child(ws, "sheetPr"))
            if (auto p = Child(pr, "pageSetUpPr")) fitToPage = AttrBool(p, "fitToPage", false);

        pugi::xml_node fmt = Child(ws, "sheetFormatPr");
        const double baseWidth = AttrDouble(fmt, "baseColWidth", 8);
        const double defaultWidth = AttrDouble(fmt, "defaultColWidth", NAN);
        // An explicit defaultColWidth wins; otherwise the width is derived from baseColWidth. Both
        // pass through whole pixels at the font's maximum digit width before becoming characters.
        const int defaultPx = std::isnan(defaultWidth) ? columnunits::DefaultColumnPixels(baseWidth, mdw_)
                                                       : columnunits::PixelsFromFileWidth(defaultWidth, mdw_);
        m_.defaultColumnWidth = columnunits::CharsFromPixels(defaultPx, mdw_);
        // Keeps the height ReadXlsxUnchecked derived from the standard font unless the sheet
        // states one. zeroHeight sets it to 0.
        m_.defaultRowHeight = AttrDouble(fmt, "defaultRowHeight", m_.defaultRowHeight);
        if (AttrBool(fmt, "zeroHeight", false)) m_.defaultRowHeight = 0;

        ForEach(Child(ws, "cols"), "col", [&](pugi::xml_node c) { ReadColumn(c); });
        long long nextRow = 0;
        // nextRow lets a <row> without r follow the previous one: starting at 0, two such rows
        // become rows 0 and 1.
        ForEach(Child(ws, "sheetData"), "row", [&](pugi::xml_node r) { nextRow = ReadRow(r, nextRow); });
        ForEach(Child(ws, "mergeCells"), "mergeCell", [&](pugi::xml_node mc) {
            CellRange r;
            // Unparsable references and single-cell merges are ignored.
            if (!ParseRangeRef(AttrText(mc, "ref"), r) || (r.RowCount() == 1 && r.ColumnCount() == 1)) return;
            // Both corners widen the used range even when the merge is then dropped by the cap or
            // the overlap test.
            Extend(r.firstRow, r.firstColumn);
            Extend(r.lastRow, r.lastColumn);
            // A sheet that fits a sample has far fewer; beyond the cap the areas only count in
            // the used range, so that a hostile file cannot make the overlap test quadratic.
            if (m_.merges.size() >= kMaxMerges) return;
            for (const auto& other : m_.merges)
                if (Overlap(other, r)) return;  // overlapping merges are not possible in a sheet
            m_.merges.push_back(r);
        });
        ReadPage(ws, fitToPage);
        Finish();
    }

private:
    // Bounds are inclusive, so two ranges that share even one cell overlap.
    static bool Overlap(const CellRange& a, const CellRange& b) {
        return a.firstRow <= b.lastRow && b.firstRow <= a.lastRow && a.firstColumn <= b.lastColumn &&
               b.firstColumn <= a.lastColumn;
    }

    // The first call seeds a 1x1 range; later calls only widen it.
    void Extend(int row, int column) {
        if (!used_) {
            used_ = CellRange{row, column, row, column};
            return;
        }
        used_->firstRow = std::min(used_->firstRow, row);
        used_->lastRow = std::max(used_->lastRow, row);
        used_->firstColumn = std::min(used_->firstColumn, column);
        used_->lastColumn = std::max(used_->lastColumn, column);
    }

    // min and max are 1-based and inclusive; a range with min below 1 or max below min is ignored.
    // Only columns up to KeptColumns are stored, and a later <col> overwrites an earlier one for
    // the same columns.
    void ReadColumn(pugi::xml_node c) {
        const long long lo = AttrInt(c, "min", 0), hi = AttrInt(c, "max", 0);
        if (lo < 1 || hi < lo) return;
        LineInfo info;
        info.size = AttrDouble(c, "width", NAN);
        info.hidden = AttrBool(c, "hidden", false);
        info.style = static_cast<int>(AttrInt(c, "style", -1));
        const long long last = std::min<long long>(hi, KeptColumns);
        if (static_cast<long long>(columns_.size()) < last) columns_.resize(static_cast<size_t>(last));
        for (long long i = lo; i <= last; ++i) columns_[static_cast<size_t>(i - 1)] = info;
    }

    long long ReadRow(pugi::xml_node r, long long previous) {
        // The default is previous + 1 because r is 1-based and previous is the 0-based index this
        // row should take.
        long long row = AttrInt(r, "r", previous + 1) - 1;
        // A bad row number makes the whole file unreadable rather than being skipped.
        if (row < 0 || row >= 1048576) Damaged("行番号が不正です");
        if (row < KeptRows) {
            LineInfo info;
            info.size = AttrDouble(r, "ht", NAN);
            info.hidden = AttrBool(r, "hidden", false);
            // The row's s counts only when customFormat is set.
            if (AttrBool(r, "customFormat", false)) info.style = static_cast<int>(AttrInt(r, "s", -1));
            if (static_cast<long long>(rowInfo_.size()) <= row) rowInfo_.resize(static_cast<size_t>(row + 1));
            rowInfo_[static_cast<size_t>(row)] = info;
        }
        // Starting at -1 puts a first cell without r in column 0, and each later one just right of
        // the cell before it.
        long long column = -1;
        ForEach(r, "c", [&](pugi::xml_node c) {
            // A cell's own r wins, even when it names another row than its <row>.
            int cr = static_cast<int>(row), cc = static_cast<int>(column + 1);
            if (auto ref = Attr(c, "r")) {
                if (!ParseRef(ref.value(), cr, cc)) Damaged(std::string("セル番地が不正です: ") + ref.value());
            }
            column = cc;
            const int styleIndex = static_cast<int>(AttrInt(c, "s", 0));
            // An out-of-range s gives style 0 in the model, while CellText gets the raw index and
            // At's default xf formats it as General.
            uint32_t style = styleIndex >= 0 && styleIndex < static_cast<int>(fileStyles_) ? styleIndex : 0;
            const std::vector<RunFormat>* runs = nullptr;
            std::string text = CellText(c, styleIndex, runs);
            if (runs && !runs->empty()) style = WithRuns(style, *runs);
            // A record with no value, no inline string and style 0 is dropped only when it has no
            // s attribute; an explicit s="0" still widens the used range.
            if (text.empty() && style == 0 && !Child(c, "v") && !Child(c, "is")) {
                // an empty cell record of the default format: holds nothing
                if (!Attr(c, "s")) return;
            }
            Extend(cr, cc);
            // Cells beyond the kept rows or columns widen the used range but are not stored.
            if (cr < KeptRows && cc < KeptColumns) cells_.push_back({cr, cc, std::move(text), style});
        });
        return row + 1;
    }

    // The format a cell shows when its rich text formats every run alike: the spreadsheet reports
    // the runs' colour, weight, size and name then. Runs of differing colours report no colour
    // index of their own (taken as automatic: never red), differing weights as not bold.
    uint32_t WithRuns(uint32_t base, const std::vector<RunFormat>& runs) {
        // b keeps the cell's style unchanged for comparison. A run without a colour, weight, size
        // or name takes the cell's value. runs is never empty here, so the optionals are all set
        // after the loop.
        CellStyle s = m_.styles[base];
        const CellStyle b = s;
        std::optional<int> color;
        bool colorMixed = false, boldMixed = false, sizeMixed = false, nameMixed = false;
        std::optional<bool> bold;
        std::optional<double> size;
        std::optional<std::string> name;
        for (const auto& r : runs) {
            const int ci = r.color ? st_.colors.Index(*r.color, codes::ColorIndexAutomatic) : b.fontColorIndex;
            if (color && *color != ci) colorMixed = true;
            color = ci;
            const bool bd = r.bold.value_or(b.bold);
            if (bold && *bold != bd) boldMixed = true;
            bold = bd;
            const double sz = r.size.value_or(b.fontSize);
            if (size && *size != sz) sizeMixed = true;
            size = sz;
            const std::string nm = r.name.value_or(b.fontName);
            if (name && *name != nm) nameMixed = true;
            name = nm;
        }
        // Mixed colours give automatic and mixed weights give not bold; mixed sizes or names keep
        // the cell's own.
        s.fontColorIndex = colorMixed ? codes::ColorIndexAutomatic : *color;
        s.bold = boldMixed ? false : *bold;
        if (!sizeMixed) s.fontSize = *size;
        if (!nameMixed) s.fontName = *name;
        // A result equal to the cell's style keeps its index, so plain-looking rich text adds no
        // style.
        if (s == b) return base;
        // Reuses an earlier variant, searching only the appended ones. For example, every cell
        // whose runs are all bold over a non-bold xf 3 shares one bold copy of xf 3.
        for (size_t i = fileStyles_; i < m_.styles.size(); ++i)
            if (m_.styles[i] == s) return static_cast<uint32_t>(i);
        // After 4096 variants, further cells keep their base style.
        if (m_.styles.size() >= fileStyles_ + 4096) return base;  // enough variety for any sample
        m_.styles.push_back(s);
        return static_cast<uint32_t>(m_.styles.size() - 1);
    }

    // runs is set only for shared and inline strings; the caller reads it before the next CellText
    // call.
    std::string CellText(pugi::xml_node c, int styleIndex, const std::vector<RunFormat>*& runs) {
        // A cell without t is a number.
        const std::string type = AttrText(c, "t", "n");
        pugi::xml_node v = Child(c, "v");
        const XfRec& xf = At(st_.xfs, styleIndex);
        const std::string code = FormatCodeOf(st_, xf.numFmt);
        if (type == "inlineStr") {
            // inline_ is a member so that runs stays valid after return; the next inline cell
            // replaces it.
            inline_ = ReadStringItem(Child(c, "is"));
            runs = &inline_.runs;
            return numfmt::FormatText(inline_.text, code);
        }
        // A non-inline cell without <v> shows nothing.
        if (!v) return {};
        const char* raw = v.child_value();
        if (type == "s") {
            // A non-numeric index parses as 0. An index outside the shared strings makes the file
            // unreadable.
            const long long i = std::strtoll(raw, nullptr, 10);
            if (i < 0 || i >= static_cast<long long>(sst_.size())) Damaged("共有文字列の番号が不正です");
            runs = &sst_[static_cast<size_t>(i)].runs;
            return numfmt::FormatText(sst_[static_cast<size_t>(i)].text, code);
        }
        if (type == "d") {
            // An ISO 8601 date shows as the date serial it stands for would.
            if (auto serial = SerialOfIsoDate(raw, date1904_)) return numfmt::Format(*serial, code, date1904_);
            // A date value that does not parse shows as its raw text.
            return DecodeEscapes(raw);
        }
        if (type == "str" || type == "e") return numfmt::FormatText(DecodeEscapes(raw), code);
        // Only "1" or "true" shows TRUE; every other value shows FALSE.
        if (type == "b") return std::strcmp(raw, "1") == 0 || std::strcmp(raw, "true") == 0 ? "TRUE" : "FALSE";
        char* end = nullptr;
        const double x = std::strtod(raw, &end);
        // A value with no leading number shows as its raw text.
        if (end == raw) return DecodeEscapes(raw);
        return numfmt::Format(x, code, date1904_);
    }

    void ReadPage(pugi::xml_node ws, bool fitToPage) {
        PageSetupModel& p = m_.page;
        if (auto po = Child(ws, "printOptions")) {
            p.centerHorizontally = AttrBool(po, "horizontalCentered", false);
            p.centerVertically = AttrBool(po, "verticalCentered", false);
        }
        // Margins in inches; a sheet without them has the spreadsheet's usual ones. A margin is
        // never negative nor wider than a large sheet of paper.
        const pugi::xml_node pm = Child(ws, "pageMargins");
        // Margins are in inches, clamped to 0 to 40, and returned in points, so the default 0.7
        // gives 50.4.
        auto margin = [&](const char* side, double def) { return std::clamp(AttrDouble(pm, side, def), 0.0, 40.0) * 72; };
        p.leftMargin = margin("left", 0.7);
        p.rightMargin = margin("right", 0.7);
        p.topMargin = margin("top", 0.75);
        p.bottomMargin = margin("bottom", 0.75);
        p.headerMargin = margin("header", 0.3);
        p.footerMargin = margin("footer", 0.3);
        int scale = 100;
        if (auto ps = Child(ws, "pageSetup")) {
            // A sheet without pageSetup keeps the model's values for paper, orientation and
            // fitting.
            p.paperSize = static_cast<int>(AttrInt(ps, "paperSize", 9));
            // 2 is landscape; every other value, missing included, gives 1.
            p.orientation = AttrText(ps, "orientation") == "landscape" ? 2 : 1;
            scale = static_cast<int>(std::clamp<long long>(AttrInt(ps, "scale", 100), 10, 400));
            p.fitToWidth = static_cast<int>(std::clamp<long long>(AttrInt(ps, "fitToWidth", 1), 0, 32767));
            p.fitToHeight = static_cast<int>(std::clamp<long long>(AttrInt(ps, "fitToHeight", 1), 0, 32767));
        }
        // Fit-to-page gives zoom 0, otherwise the clamped scale.
        p.zoom = fitToPage ? 0 : scale;
        // Only the odd-page header and footer are read: slots 0 to 2 are the header's left, centre
        // and right, slots 3 to 5 the footer's. A missing element gives three empty texts.
        if (auto hf = Child(ws, "headerFooter")) {
            const auto header = SplitHeaderFooter(Child(hf, "oddHeader").child_value());
            const auto footer = SplitHeaderFooter(Child(hf, "oddFooter").child_value());
            for (int i = 0; i < 3; ++i) {
                p.headerFooter[i] = header[i];
                p.headerFooter[3 + i] = footer[i];
            }
        }
        // Break ids are 1-based rows and are stored 0-based; out-of-range ids are ignored, and at
        // most 1026 are kept.
        ForEach(Child(ws, "rowBreaks"), "brk", [&](pugi::xml_node b) {
            const long long id = AttrInt(b, "id", 0);
            if (id >= 1 && id <= 1048576 && p.rowBreaks.size() < 1026) p.rowBreaks.push_back(static_cast<int>(id - 1));
        });
    }

    // Lays the cells out densely over the used range, an absent cell taking the format of its row
    // or column as the sheet shows it.
    void Finish() {
        // readUsedRange stays empty for a sheet without cells or merges.
        m_.readUsedRange = used_;
        const int mdw = mdw_;
        // NaN means the column has no width of its own, and a hidden column gets 0.
        m_.columnWidths.assign(columns_.size(), NAN);
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (columns_[i].hidden) m_.columnWidths[i] = 0;
            else if (!std::isnan(columns_[i].size)) m_.columnWidths[i] = columnunits::CharsFromFileWidth(columns_[i].size, mdw);
        }
        // Heights are in points, clamped to 0 to 409.5; hidden rows get 0 and NaN means the
        // default height.
        m_.rowHeights.assign(rowInfo_.size(), NAN);
        for (size_t i = 0; i < rowInfo_.size(); ++i) {
            if (rowInfo_[i].hidden) m_.rowHeights[i] = 0;
            else if (!std::isnan(rowInfo_[i].size)) m_.rowHeights[i] = std::clamp(rowInfo_[i].size, 0.0, 409.5);
        }
        if (!used_) return;
        // The grid stops at the kept bounds even when the used range goes further.
        const int lastRow = std::min(used_->lastRow, KeptRows - 1);
        const int lastColumn = std::min(used_->lastColumn, KeptColumns - 1);
        m_.rows.assign(static_cast<size_t>(lastRow + 1), {});
        // present tells read cells from filled-in ones, so only absent cells take a row or column
        // format.
        std::vector<std::vector<char>> present(static_cast<size_t>(lastRow + 1));
        for (int r = 0; r <= lastRow; ++r) {
            m_.rows[r].resize(static_cast<size_t>(lastColumn + 1));
            present[r].assign(static_cast<size_t>(lastColumn + 1), 0);
        }
        for (auto& c : cells_) {
            if (c.row > lastRow || c.column > lastColumn) continue;
            m_.rows[c.row][c.column] = SheetCell{std::move(c.text), c.style};
            present[c.row][c.column] = 1;
        }
        // Only the file's own styles can be a row or column format.
        auto valid = [&](int s) { return s >= 0 && s < static_cast<int>(fileStyles_); };
        // For an absent cell, the row's format wins over the column's, and otherwise the default
        // SheetCell style stays. A row with customFormat s="5" crossing a column styled 2 gives 5.
        for (int r = 0; r <= lastRow; ++r) {
            const int rowStyle = r < static_cast<int>(rowInfo_.size()) ? rowInfo_[r].style : -1;
            for (int c = 0; c <= lastColumn; ++c) {
                if (present[r][c]) continue;
                const int colStyle = c < static_cast<int>(columns_.size()) ? columns_[c].style : -1;
                if (valid(rowStyle)) m_.rows[r][c].style = static_cast<uint32_t>(rowStyle);
                else if (valid(colStyle)) m_.rows[r][c].style = static_cast<uint32_t>(colStyle);
            }
        }
    }

    WorkbookModel& m_;
    const Styles& st_;
    const std::vector<StringItem>& sst_;
    bool date1904_;
    int mdw_;
    // Decides which style indices WithRuns may reuse or append after.
    size_t fileStyles_;  // styles of the file; formats of rich texts follow them
    // Holds the current inline string so that CellText can hand out a pointer to its runs.
    StringItem inline_;
    std::vector<LineInfo> columns_, rowInfo_;
    std::vector<ReadCell> cells_;
    // Widened by every kept or skipped cell and every merge corner.
    std::optional<CellRange> used_;
};

// Lowercases byte by byte, so only ASCII letters change: ".XLS" gives ".xls".
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The order matters: theme and styles before the model styles, the model styles and mdw before the
// SheetReader, and the sheet before the print area.
WorkbookModel ReadXlsxUnchecked(const std::string& path) {
    // The path goes to the file system as the bytes it is; a FIFO or device is no workbook.
    struct stat st;
    // stat follows symbolic links, so a link to a regular file passes.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) Damaged("ファイルがありません: " + DisplayName(path));
    // The size limit is checked before the archive is opened.
    if (st.st_size > MaxFileBytes) Damaged("ファイルが大きすぎます: " + DisplayName(path));

    Archive zip(path);
    // Used when the root relationships name no main document.
    std::string workbookPart = "xl/workbook.xml";
    // With several officeDocument relationships, the one with the greatest Id wins, since the map
    // iterates in Id order.
    for (const auto& [id, rel] : ReadRelationships(zip, "")) {
        (void)id;
        if (TypeEndsWith(rel.type, "/officeDocument")) workbookPart = rel.target;
    }
    auto workbookBytes = zip.Read(workbookPart);
    if (!workbookBytes) Damaged("ブックの部品がありません");
    auto workbook = ParseXml(*workbookBytes, workbookPart);
    pugi::xml_node wb = workbook->document_element();
    // A main part that is not a workbook, such as a document of another kind, is rejected here.
    if (!Is(wb, "workbook")) Damaged("ブックではありません");

    const auto rels = ReadRelationships(zip, workbookPart);
    std::string stylesPart, sstPart, themePart;
    // Later matches in Id order overwrite earlier ones; a part left empty simply keeps the
    // defaults below.
    for (const auto& [id, rel] : rels) {
        (void)id;
        if (TypeEndsWith(rel.type, "/styles")) stylesPart = rel.target;
        else if (TypeEndsWith(rel.type, "/sharedStrings")) sstPart = rel.target;
        else if (TypeEndsWith(rel.type, "/theme")) themePart = rel.target;
    }

    const bool date1904 = AttrBool(Child(wb, "workbookPr"), "date1904", false);
    // Only the first <sheet> is read, whatever its kind.
    pugi::xml_node firstSheet = Child(Child(wb, "sheets"), "sheet");
    if (!firstSheet) Damaged("シートがありません");
    const std::string sheetName = AttrText(firstSheet, "name");
    // The sheet's r:id is found by its local name "id" through Attr.
    const auto sheetRel = rels.find(AttrText(firstSheet, "id"));
    if (sheetRel == rels.end()) Damaged("シートの部品がありません");

    Styles styles;
    if (!themePart.empty())
        if (auto t = zip.Read(themePart)) ReadTheme(*t, styles.colors);
    if (!stylesPart.empty())
        if (auto s = zip.Read(stylesPart)) ReadStyles(*s, styles);

    // Items keep file order, so a cell's shared-string number indexes this vector directly.
    std::vector<StringItem> sst;
    if (!sstPart.empty()) {
        if (auto s = zip.Read(sstPart)) {
            auto doc = ParseXml(*s, sstPart);
            ForEach(doc->document_element(), "si", [&](pugi::xml_node si) { sst.push_back(ReadStringItem(si)); });
        }
    }

    WorkbookModel model;
    // When normalFont is out of range, At gives an unnamed font and the model's standard font
    // stays as it was.
    const FontRec& normal = At(styles.fonts, styles.normalFont);
    if (!normal.name.empty()) {
        model.standardFontName = normal.name;
        model.standardFontSize = normal.size;
    }
    // The model's own default styles are replaced, so model.styles[i] is cellXfs[i].
    model.styles.clear();
    for (const auto& xf : styles.xfs) model.styles.push_back(ToCellStyle(xf, styles, model.standardFontName));
    // A file without cellXfs still gets style 0, which every cell can fall back to.
    if (model.styles.empty()) {
        CellStyle s;
        s.fontName = model.standardFontName;
        s.fontSize = model.standardFontSize;
        model.styles.push_back(s);
    }
    // A sheet that does not state its default row height has its standard font's: 13.5 points
    // for the Japanese office fonts at 11 points, 15 for the usual Latin ones.
    model.defaultRowHeight =
        std::round(model.standardFontSize) == 11 && columnunits::IsHalfEmDigitFont(model.standardFontName) ? 13.5 : 15;

    // The maximum digit width of the standard font converts every column width in the SheetReader.
    const int mdw = columnunits::MaxDigitWidth(model.standardFontName, model.standardFontSize);
    auto sheetBytes = zip.Read(sheetRel->second.target);
    if (!sheetBytes) Damaged("シートの部品がありません");
    // The reader's references into styles and sst stay valid because it ends within this
    // statement.
    SheetReader(model, styles, sst, date1904, mdw).Read(*sheetBytes, sheetRel->second.target);

    // The print area is a name local to the sheet (the first sheet is index 0).
    ForEach(Child(wb, "definedNames"), "definedName", [&](pugi::xml_node dn) {
        // Other defined names are ignored.
        if (AttrText(dn, "name") != "_xlnm.Print_Area") return;
        const std::string text = dn.child_value();
        // A print area with a broken reference is dropped.
        if (text.find("#REF") != std::string::npos) return;
        // localSheetId 0 binds the name to the first sheet.
        const bool local = Attr(dn, "localSheetId") && AttrInt(dn, "localSheetId", -1) == 0;
        // A global name counts only when its text starts with the first sheet's name, plain or
        // quoted.
        const bool qualified = text.rfind(sheetName + "!", 0) == 0 || text.rfind("'" + sheetName + "'!", 0) == 0;
        // Every accepted name overwrites the previous one, so the last accepted print area wins.
        if (local || (!Attr(dn, "localSheetId") && qualified)) model.page.printArea = StripSheetNames(text);
    });
    return model;
}

}  // namespace

// Only Unreadable becomes a Failure; any other exception passes through unchanged.
WorkbookModel ReadXlsxFile(const std::string& path) {
    try {
        return ReadXlsxUnchecked(path);
    } catch (const Unreadable&) {
        throw Failure(StringId::SampleNotReadable, DisplayName(path));
    }
}

// .xls and .ods, compared case-insensitively, go through the converter; every other name,
// including one without an extension, is read as .xlsx.
WorkbookModel ReadWorkbookFile(const std::string& path, SampleConverter* converter) {
    const std::string suffix = Lower(std::filesystem::path(path).extension().native());
    if (suffix != ".xls" && suffix != ".ods") return ReadXlsxFile(path);
    // The conversion runs only for a regular file; anything else is reported as not readable.
    if (KindOf(path) != FileKind::Regular) throw Failure(StringId::SampleNotReadable, DisplayName(path));
    if (!converter) throw Failure(StringId::SampleConverterMissing, DisplayName(path));

    // The converter writes the .xlsx into a folder of our own that goes away with the read.
    QTemporaryDir dir(QString::fromStdString(TempFolder()) + QStringLiteral("/quillo-sample-XXXXXX"));
    // The temporary folder is deleted when dir goes out of scope, taking the converted copy with
    // it.
    if (!dir.isValid()) throw Failure(StringId::SampleNoConversionFolder, DisplayName(TempFolder()));
    // An absolute path, so that no file name can pass for an option of the converter.
    const std::string converted = converter->ConvertToXlsx(AbsolutePath(path), dir.path().toStdString());
    try {
        // The converted file is read while dir still exists.
        return ReadXlsxUnchecked(converted);
    } catch (const Unreadable&) {
        // Named by the sample the user chose, not by the converted copy.
        throw Failure(StringId::SampleNotReadable, DisplayName(path));
    }
}

}  // namespace quillo
