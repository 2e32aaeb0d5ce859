#include "list/ListPageSetup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/AppName.h"
#include "list/AutomationFailure.h"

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
        {xl::PaperA4, 595.28, 841.89}, {11, 419.53, 595.28}, {12, 728.50, 1031.81}, {13, 515.91, 728.50},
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
int FittedZoom(ExcelSession& xl, const TemplateLayout& t, const ListGeometry& g) {
    double paperWidth = 0, paperHeight = 0;
    if (!PaperPoints(t.paperSize, paperWidth, paperHeight)) return 0;
    if (t.orientation == xl::OrientationLandscape) std::swap(paperWidth, paperHeight);
    const double width = paperWidth - t.leftMargin - t.rightMargin;
    const double height = paperHeight - t.topMargin - t.bottomMargin;
    const double pageWidth = xl.Width(xl.Range("A1", g.lastColumn + "1"));
    const double pageHeight = xl.Height(xl.Range("A1", "A" + std::to_string(g.rowsPerPage)));
    if (!(width > 0 && height > 0 && pageWidth > 0 && pageHeight > 0)) return 0;
    const double ratio = std::min(width / pageWidth, height / pageHeight);
    // LibreOffice, which prints and shows the list, spaces columns by the standard font's digit
    // width unrounded (about 7.4 px for 11 pt instead of 7), so its columns come out up to 6 %
    // wider than computed here: keep 7 % to spare.
    return std::clamp(static_cast<int>(std::floor(ratio * 93)), xl::MinZoom, 100);
}

// The header/footer part of a position code, or nothing for a code outside the six places.
bool PartOf(int code, PageMember& m) {
    static const PageMember parts[PositionCount] = {PageMember::LeftHeader, PageMember::CenterHeader,
                                                    PageMember::RightHeader, PageMember::LeftFooter,
                                                    PageMember::CenterFooter, PageMember::RightFooter};
    if (code < 0 || code >= PositionCount) return false;
    m = parts[code];
    return true;
}

void SetPaperAndMargins(ExcelSession& xl, const TemplateLayout& t) {
    xl.SetPageNumber(PageMember::Orientation, t.orientation);
    xl.SetPageNumber(PageMember::PaperSize, t.paperSize);
    xl.SetPageNumber(PageMember::LeftMargin, t.leftMargin);
    xl.SetPageNumber(PageMember::RightMargin, t.rightMargin);
    xl.SetPageNumber(PageMember::TopMargin, t.topMargin);
    xl.SetPageNumber(PageMember::BottomMargin, t.bottomMargin);
    xl.SetPageNumber(PageMember::HeaderMargin, t.headerMargin);
    xl.SetPageNumber(PageMember::FooterMargin, t.footerMargin);
}

// The print area over every page, and a printed page starting with every list page.
void SetPrintAreaAndBreaks(ExcelSession& xl, const ListGeometry& g, int pageCount) {
    const int64_t lastRow = g.RowsOf(pageCount);
    xl.SetPageText(PageMember::PrintArea, "A1:" + g.lastColumn + std::to_string(lastRow));
    std::vector<int> breaks;
    for (int p = 1; p < pageCount && static_cast<int>(breaks.size()) < xl::MaxRowBreaks; ++p)
        breaks.push_back(static_cast<int>(g.RowsOf(p) - 1));
    xl.SetRowBreaks(breaks);
}

void SetZoomAndCentring(ExcelSession& xl, const TemplateLayout& t, const ListGeometry& g) {
    if (t.zoom == 0) {
        // A sample fitted to its page: every list page is scaled the same way, so that it
        // fills one sheet and the row breaks start the next. A fit of one page wide and
        // pageCount tall would let the application rescale the whole list and ignore the
        // breaks; the scale is therefore worked out here where the paper is known.
        const int fitted = FittedZoom(xl, t, g);
        if (fitted > 0) {
            xl.SetPageNumber(PageMember::Zoom, fitted);
        } else {
            xl.SetPageNumber(PageMember::Zoom, 0);
            xl.SetPageNumber(PageMember::FitToPagesWide, 1);
            xl.SetPageNumber(PageMember::FitToPagesTall, 0);  // automatic
        }
    } else {
        xl.SetPageNumber(PageMember::Zoom, t.zoom);
    }
    xl.SetPageNumber(PageMember::CenterHorizontally, t.centerHorizontally != 0);
    xl.SetPageNumber(PageMember::CenterVertically, t.centerVertically != 0);
}

// The sample's own six texts, or the print date and the page numbers at their places.
void SetHeaderAndFooter(ExcelSession& xl, const TemplateLayout& t, const ListOutput& out) {
    if (!out.headerFooter) return;
    if (!out.printDate && !out.printPages) {
        xl.SetPageText(PageMember::LeftHeader, FixedString(t.leftHeader));
        xl.SetPageText(PageMember::CenterHeader, FixedString(t.centerHeader));
        xl.SetPageText(PageMember::RightHeader, FixedString(t.rightHeader));
        xl.SetPageText(PageMember::LeftFooter, FixedString(t.leftFooter));
        xl.SetPageText(PageMember::CenterFooter, FixedString(t.centerFooter));
        xl.SetPageText(PageMember::RightFooter, FixedString(t.rightFooter));
        return;
    }
    PageMember part;
    if (out.printDate && PartOf(out.datePosition, part)) xl.SetPageText(part, "&D &T");
    if (out.printPages && PartOf(out.pagePosition, part)) xl.SetPageText(part, "&P / &N");
}

}  // namespace

void SetUpListPages(ListJob& job, ExcelSession& xl, const ListGeometry& g) {
    const TemplateLayout& t = job.tpl.layout;
    try {
        SetPaperAndMargins(xl, t);
        SetPrintAreaAndBreaks(xl, g, job.pageCount);
        SetZoomAndCentring(xl, t, g);
        SetHeaderAndFooter(xl, t, job.output);
    } catch (const ExcelCallFailed&) {
        ReportAutomationFailure(job.messenger, job.progress.Owner(), ProductName, AutomationFailure::CallNotMade);
    } catch (const ExcelCallRejected&) {
        ReportAutomationFailure(job.messenger, job.progress.Owner(), ProductName, AutomationFailure::CallRejected);
    }
}

}  // namespace quillo
