#include "list/ListPageSetup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/Failure.h"
#include "base/Utf8.h"
#include "list/GroupSheets.h"
#include "list/ModelText.h"
#include "workbook/SheetBuilder.h"

namespace quillo {

namespace {

// Portrait sheet sizes in points of the usual paper size codes.
bool PaperPoints(int paperSize, double& width, double& height) {
    struct Paper {
        int code;
        double width, height;
    };
    static const Paper papers[] = {
        {1, 612, 792},          {3, 792, 1224},         {5, 612, 1008},         {8, 841.89, 1190.55},
        {codes::PaperA4, 595.28, 841.89}, {11, 419.53, 595.28}, {12, 728.50, 1031.81}, {13, 515.91, 728.50},
        {70, 297.64, 419.53},
    };
    for (const auto& p : papers)
        if (p.code == paperSize) {
            width = p.width;
            height = p.height;
            return true;
        }
    return false;
}

// The zoom (10-100) at which one list page fits the printable part of one sheet, with a
// margin to spare (see below); 0 when the paper is not known.
int FittedZoom(WorkbookModel& model, const TemplateLayout& t, const ListGeometry& g) {
    double paperWidth = 0, paperHeight = 0;
    if (!PaperPoints(t.paperSize, paperWidth, paperHeight)) return 0;
    if (t.orientation == codes::OrientationLandscape) std::swap(paperWidth, paperHeight);
    const double width = paperWidth - t.leftMargin - t.rightMargin;
    const double height = paperHeight - t.topMargin - t.bottomMargin;
    const SheetBuilder sheet(model);
    const double pageWidth = sheet.WidthInPoints(0, g.columnCount - 1);
    const double pageHeight = sheet.HeightInPoints(0, static_cast<int>(g.rowsPerPage) - 1);
    if (!(width > 0 && height > 0 && pageWidth > 0 && pageHeight > 0)) return 0;
    const double ratio = std::min(width / pageWidth, height / pageHeight);
    // LibreOffice, which prints and shows the list, spaces columns by the standard font's digit
    // width unrounded (about 7.4 px for 11 pt instead of 7), so its columns come out up to 6 %
    // wider than computed here: keep 7 % to spare.
    return std::clamp(static_cast<int>(std::floor(ratio * 93)), codes::MinZoom, 100);
}

// The header and footer parts in the model's order.
enum HeaderPart { LeftHeader, CenterHeader, RightHeader, LeftFooter, CenterFooter, RightFooter };

// Sets the page's values one at a time; the first one the sheet cannot take throws
// PageSetupUnusable, leaving those set before it.
class PageSetter {
public:
    explicit PageSetter(PageSetupModel& page) : p_(page) {}

    void Paper(int orientation, int paperSize) {
        Require(orientation == codes::OrientationPortrait || orientation == codes::OrientationLandscape);
        p_.orientation = orientation;
        Require(paperSize >= codes::MinPaperSize && paperSize <= codes::MaxPaperSize);
        p_.paperSize = paperSize;
    }
    void Margin(double& field, double value) {
        Require(value >= 0 && value < codes::MaxMargin);
        field = value;
    }
    void Zoom(double zoom) {
        // 0 stands for "fitted to pages" (fitToWidth / fitToHeight).
        Require(zoom == 0 || (zoom >= codes::MinZoom && zoom <= codes::MaxZoom));
        p_.zoom = static_cast<int>(zoom);
    }
    // The three parts of a header (or footer) are stored as one text of limited length.
    void Text(HeaderPart part, const std::string& cp932) {
        std::string utf8 = ModelText(cp932);
        const int first = part < 3 ? 0 : 3;
        size_t total = 0;
        for (int k = first; k < first + 3; ++k) {
            const std::string& s = k == part ? utf8 : p_.headerFooter[k];
            if (!s.empty()) total += 2 + utf8::CharacterCount(s);
        }
        Require(total <= static_cast<size_t>(codes::MaxHeaderFooterLength));
        p_.headerFooter[part] = std::move(utf8);
    }

private:
    static void Require(bool ok) {
        if (!ok) throw Failure(StringId::PageSetupUnusable);
    }

    PageSetupModel& p_;
};

// The header/footer part of a position code, or nothing for a code outside the six places.
bool PartOf(int code, HeaderPart& part) {
    if (code < 0 || code >= PositionCount) return false;
    part = static_cast<HeaderPart>(code);
    return true;
}

void SetPaperAndMargins(PageSetter& set, PageSetupModel& p, const TemplateLayout& t) {
    set.Paper(t.orientation, t.paperSize);
    set.Margin(p.leftMargin, t.leftMargin);
    set.Margin(p.rightMargin, t.rightMargin);
    set.Margin(p.topMargin, t.topMargin);
    set.Margin(p.bottomMargin, t.bottomMargin);
    set.Margin(p.headerMargin, t.headerMargin);
    set.Margin(p.footerMargin, t.footerMargin);
}

// The print area over every page, and a printed page starting with every list page.
void SetPrintAreaAndBreaks(PageSetupModel& p, const ListGeometry& g, int pageCount) {
    if (g.columnCount <= 0) throw Failure(StringId::PageSetupUnusable);
    p.printArea = "A1:" + g.lastColumn + std::to_string(g.RowsOf(pageCount));
    p.rowBreaks.clear();
    for (int page = 1; page < pageCount; ++page)
        p.rowBreaks.push_back(static_cast<int>(g.RowsOf(page) - 1));
}

void SetZoomAndCentring(PageSetter& set, WorkbookModel& model, const TemplateLayout& t, const ListGeometry& g) {
    PageSetupModel& p = model.page;
    if (t.zoom == 0) {
        // A sample fitted to its page: every list page is scaled the same way, so that it
        // fills one sheet and the row breaks start the next. A fit of one page wide and
        // pageCount tall would let the application rescale the whole list and ignore the
        // breaks; the scale is therefore worked out here where the paper is known.
        const int fitted = FittedZoom(model, t, g);
        if (fitted > 0) {
            set.Zoom(fitted);
        } else {
            set.Zoom(0);
            p.fitToWidth = 1;
            p.fitToHeight = 0;  // automatic
        }
    } else {
        set.Zoom(t.zoom);
    }
    p.centerHorizontally = t.centerHorizontally != 0;
    p.centerVertically = t.centerVertically != 0;
}

// The sample's own six texts, or the print date and the page numbers at their places.
void SetHeaderAndFooter(PageSetter& set, const TemplateLayout& t, const ListOutput& out) {
    if (!out.headerFooter) return;
    if (!out.printDate && !out.printPages) {
        set.Text(LeftHeader, FixedString(t.leftHeader));
        set.Text(CenterHeader, FixedString(t.centerHeader));
        set.Text(RightHeader, FixedString(t.rightHeader));
        set.Text(LeftFooter, FixedString(t.leftFooter));
        set.Text(CenterFooter, FixedString(t.centerFooter));
        set.Text(RightFooter, FixedString(t.rightFooter));
        return;
    }
    HeaderPart part;
    if (out.printDate && PartOf(out.datePosition, part)) set.Text(part, "&D &T");
    if (out.printPages && PartOf(out.pagePosition, part)) set.Text(part, "&P / &N");
}

}  // namespace

void SetUpListPages(ListJob& job, WorkbookModel& model, const ListGeometry& g) {
    const TemplateLayout& t = job.tpl.layout;
    PageSetter set(model.page);
    try {
        SetPaperAndMargins(set, model.page, t);
        SetPrintAreaAndBreaks(model.page, g, job.pageCount);
        SetZoomAndCentring(set, model, t, g);
        SetHeaderAndFooter(set, t, job.output);
        AddGroupSheets(model, g, job.groups, job.records, t.tiersPerPage, job.output.groupNamePosition);
    } catch (const Failure& f) {
        Tell(job.messenger, job.progress.Owner(), f, StyleStop);
    }
}

}  // namespace quillo
