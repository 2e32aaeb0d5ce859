/*
 * Builds the styles part of a written workbook from its list of cell formats. Each format's font,
 * fill and border is rendered to an XML fragment and interned into a table, so equal fragments
 * share one index. Each cell format record then points at those indices and adds its alignment.
 * Record 0 is the file's default, so the n-th format of the list becomes record n, the number
 * XlsxSheetPlan gives a cell.
 */
#include "workbook/XlsxStyles.h"

#include <algorithm>

#include "workbook/Palette.h"
#include "workbook/XmlOut.h"

namespace quillo::xlsxstyles {

namespace {

// Index of `xml` in `table`, added when new. The tables hold a few dozen entries.
size_t Intern(std::vector<std::string>& table, std::string xml) {
    // A linear search: a repeated fragment gets back the index it was first given, so equal fonts,
    // fills or borders share one entry.
    const auto it = std::find(table.begin(), table.end(), xml);
    if (it != table.end()) return static_cast<size_t>(it - table.begin());
    table.push_back(std::move(xml));
    return table.size() - 1;
}

// Writes an opaque alpha "FF" and then six hex digits, taken four bits at a time from bit 20 down
// to bit 0. For example, 0x1F4E79 becomes "FF1F4E79".
void Argb(XmlOut& x, int32_t rgb) {
    static const char hex[] = "0123456789ABCDEF";
    x.Raw("FF");
    for (int shift = 20; shift >= 0; shift -= 4) x.Char(hex[(rgb >> shift) & 15]);
}

std::string FontXml(const CellStyle& s) {
    XmlOut x;
    x.Raw("<font>");
    if (s.bold) x.Raw("<b/>");
    x.Raw("<sz val=\"");
    x.Number(s.fontSize);
    x.Raw("\"/>");
    // An automatic colour is no colour of the font's own.
    if (const int32_t rgb = palette::Rgb(s.fontColorIndex); rgb >= 0) {
        x.Raw("<color rgb=\"");
        Argb(x, rgb);
        x.Raw("\"/>");
    }
    x.Raw("<name val=\"");
    x.Text(s.fontName);
    x.Raw("\"/><family val=\"2\"/></font>");
    return x.Take();
}

std::string FillXml(const CellStyle& s) {
    const int32_t rgb = palette::Rgb(s.interiorColorIndex);
    // This text equals fills[0] exactly, so Intern maps every uncoloured format to fill 0.
    if (rgb < 0) return "<fill><patternFill patternType=\"none\"/></fill>";
    XmlOut x;
    x.Raw("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"");
    Argb(x, rgb);
    x.Raw("\"/><bgColor indexed=\"64\"/></patternFill></fill>");
    return x.Take();
}

// Where the file keeps one line for both diagonals, the heavier one wins.
int Rank(const char* name) {
    // A missing diagonal ranks 0, so it never wins over a drawn one. Any name not listed, such as
    // "thin", "dashed" or "dotted", ranks 2.
    if (!name) return 0;
    const std::string n = name;
    if (n == "hair") return 1;
    if (n == "thick") return 4;
    if (n == "medium" || n == "mediumDashed" || n == "mediumDashDot" || n == "mediumDashDotDot" ||
        n == "slantDashDot" || n == "double")
        return 3;
    return 2;
}

void Side(XmlOut& x, const char* element, const char* style) {
    x.Char('<');
    x.Raw(element);
    // A side without a line is written as an empty element, such as "<left/>".
    if (style) {
        x.Raw(" style=\"");
        x.Raw(style);
        x.Raw("\"><color auto=\"1\"/></");
        x.Raw(element);
        x.Char('>');
    } else {
        x.Raw("/>");
    }
}

std::string BorderXml(const CellStyle& s) {
    const auto& b = s.borders;
    // By their use here, b[4] is the down diagonal and b[5] the up one.
    const char* down = BorderStyleName(b[4]);
    const char* up = BorderStyleName(b[5]);
    XmlOut x;
    x.Raw("<border");
    if (up) x.Raw(" diagonalUp=\"1\"");
    if (down) x.Raw(" diagonalDown=\"1\"");
    x.Char('>');
    Side(x, "left", BorderStyleName(b[0]));
    Side(x, "right", BorderStyleName(b[1]));
    Side(x, "top", BorderStyleName(b[2]));
    Side(x, "bottom", BorderStyleName(b[3]));
    // Both diagonal flags may be set, but only one line is written. On equal rank the down
    // diagonal's style is used.
    Side(x, "diagonal", Rank(down) >= Rank(up) ? down : up);
    x.Raw("</border>");
    return x.Take();
}

const char* HorizontalName(int a) {
    switch (a) {
    case codes::HAlignLeft: return "left";
    case codes::HAlignCenter: return "center";
    case codes::HAlignRight: return "right";
    case codes::HAlignFill: return "fill";
    case codes::HAlignJustify: return "justify";
    case codes::HAlignCenterAcrossSelection: return "centerContinuous";
    case codes::HAlignDistributed: return "distributed";
    default: return nullptr;  // general
    }
}

const char* VerticalName(int a) {
    switch (a) {
    case codes::VAlignTop: return "top";
    case codes::VAlignCenter: return "center";
    case codes::VAlignJustify: return "justify";
    case codes::VAlignDistributed: return "distributed";
    default: return nullptr;  // bottom, the file's default
    }
}

void Alignment(XmlOut& x, const CellStyle& s) {
    const char* h = HorizontalName(s.horizontalAlignment);
    const char* v = VerticalName(s.verticalAlignment);
    // Alignment closes the xf record the caller left open. With nothing to state it self-closes;
    // otherwise it adds applyAlignment and an alignment child, then "</xf>".
    if (!h && !v && !s.wrapText && !s.shrinkToFit) {
        x.Raw("/>");
        return;
    }
    x.Raw(" applyAlignment=\"1\"><alignment");
    if (h) {
        x.Raw(" horizontal=\"");
        x.Raw(h);
        x.Char('"');
    }
    if (v) {
        x.Raw(" vertical=\"");
        x.Raw(v);
        x.Char('"');
    }
    if (s.wrapText) x.Raw(" wrapText=\"1\"");
    if (s.shrinkToFit) x.Raw(" shrinkToFit=\"1\"");
    x.Raw("/></xf>");
}

void Table(XmlOut& x, const char* element, const std::vector<std::string>& items) {
    x.Char('<');
    x.Raw(element);
    x.Raw(" count=\"");
    // The count attribute is the number of fragments in the table, all of them written in order.
    x.Int(static_cast<long long>(items.size()));
    x.Raw("\">");
    for (const auto& i : items) x.Raw(i);
    x.Raw("</");
    x.Raw(element);
    x.Char('>');
}

}  // namespace

const char* BorderStyleName(const BorderLine& b) {
    if (b.lineStyle == codes::None) return nullptr;
    // The line style is checked first. Dash, dash-dot and dash-dot-dot take their medium form at
    // medium or thick weight; dot, double and slant ignore the weight. Any other style falls
    // through to the weight. For example, LineDash at WeightThick gives "mediumDashed", and a
    // continuous line at WeightHairline gives "hair".
    const bool medium = b.weight == codes::WeightMedium || b.weight == codes::WeightThick;
    switch (b.lineStyle) {
    case codes::LineDash: return medium ? "mediumDashed" : "dashed";
    case codes::LineDot: return "dotted";
    case codes::LineDouble: return "double";
    case codes::LineDashDot: return medium ? "mediumDashDot" : "dashDot";
    case codes::LineDashDotDot: return medium ? "mediumDashDotDot" : "dashDotDot";
    case codes::LineSlantDashDot: return "slantDashDot";
    default: break;
    }
    switch (b.weight) {
    case codes::WeightHairline: return "hair";
    case codes::WeightMedium: return "medium";
    case codes::WeightThick: return "thick";
    default: return "thin";
    }
}

std::string StylesXml(const std::vector<CellStyle>& formats) {
    CellStyle fileDefault;
    fileDefault.fontName = FileFontName;
    fileDefault.fontSize = FileFontSize;
    // Font 0 and border 0 come from the file's default style, so a format matching it shares index
    // 0.
    std::vector<std::string> fonts{FontXml(fileDefault)};
    // The first two fills are reserved by the file format.
    std::vector<std::string> fills{"<fill><patternFill patternType=\"none\"/></fill>",
                                   "<fill><patternFill patternType=\"gray125\"/></fill>"};
    std::vector<std::string> borders{BorderXml(fileDefault)};

    // The records are built before anything is printed, because interning grows the tables. The
    // tables and their counts are complete only after the loop.
    XmlOut xfs;
    xfs.Raw("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>");
    for (const CellStyle& s : formats) {
        const size_t font = Intern(fonts, FontXml(s));
        const size_t fill = Intern(fills, FillXml(s));
        const size_t border = Intern(borders, BorderXml(s));
        xfs.Raw("<xf numFmtId=\"0\" fontId=\"");
        xfs.Int(static_cast<long long>(font));
        xfs.Raw("\" fillId=\"");
        xfs.Int(static_cast<long long>(fill));
        xfs.Raw("\" borderId=\"");
        xfs.Int(static_cast<long long>(border));
        // The xf element is left open here for Alignment to finish.
        xfs.Raw("\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\"");
        Alignment(xfs, s);
    }

    XmlOut x;
    x.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">");
    Table(x, "fonts", fonts);
    Table(x, "fills", fills);
    Table(x, "borders", borders);
    x.Raw("<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
          "<cellXfs count=\"");
    // One more than the formats, for the default record written first. This keeps format n of the
    // list at record n.
    x.Int(static_cast<long long>(formats.size() + 1));
    x.Raw("\">");
    x.Raw(xfs.Bytes());
    x.Raw("</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
          "<dxfs count=\"0\"/></styleSheet>");
    return x.Take();
}

}  // namespace quillo::xlsxstyles
