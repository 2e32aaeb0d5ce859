#include "excel/GenerateList.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "base/SettingsStore.h"
#include "base/StringTable.h"
#include "excel/ColumnName.h"

namespace quillo {

namespace {

constexpr int kMaxRowBreaks = 1023;
constexpr int kMaxTemplateRows = MaxGridSize;

int Setting(const char* name, int def) { return SettingsStore::ReadInt("Setting", name, def); }

std::string Address(int column, int row) { return ColumnName(column) + std::to_string(row + 1); }

// The header/footer part of a position code, or nothing for a code outside 0-5.
bool PartOf(int code, PageMember& m) {
    static const PageMember parts[6] = {PageMember::LeftHeader, PageMember::CenterHeader, PageMember::RightHeader,
                                        PageMember::LeftFooter, PageMember::CenterFooter, PageMember::RightFooter};
    if (code < 0 || code > 5) return false;
    m = parts[code];
    return true;
}

// The name part of the saved file must be one name in the output folder.
bool UsableFileName(const std::string& heading) {
    return !heading.empty() && heading != "." && heading != ".." && heading.find('/') == std::string::npos &&
           heading.find('\0') == std::string::npos;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;  // a link counts, even one that leads nowhere
}

struct Geometry {
    int headingRows = 0, tiersPerPage = 0, rowsPerTier = 0, rowsPerPage = 0;
    int columnCount = 0;
    std::string lastColumn;
};

// Portrait sheet sizes in points of the usual paper size codes.
bool PaperPoints(int paperSize, double& width, double& height) {
    struct Paper {
        int code;
        double width, height;
    };
    static const Paper papers[] = {
        {1, 612, 792},          {3, 792, 1224},         {5, 612, 1008},         {8, 841.89, 1190.55},
        {9, 595.28, 841.89},    {11, 419.53, 595.28},   {12, 728.50, 1031.81},  {13, 515.91, 728.50},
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
int FittedZoom(ExcelSession& xl, const TemplateLayout& t, const Geometry& g) {
    double paperWidth = 0, paperHeight = 0;
    if (!PaperPoints(t.paperSize, paperWidth, paperHeight)) return 0;
    if (t.orientation == 2) std::swap(paperWidth, paperHeight);
    const double width = paperWidth - t.leftMargin - t.rightMargin;
    const double height = paperHeight - t.topMargin - t.bottomMargin;
    const double pageWidth = xl.Width(xl.Range("A1", g.lastColumn + "1"));
    const double pageHeight = xl.Height(xl.Range("A1", "A" + std::to_string(g.rowsPerPage)));
    if (!(width > 0 && height > 0 && pageWidth > 0 && pageHeight > 0)) return 0;
    const double ratio = std::min(width / pageWidth, height / pageHeight);
    // LibreOffice, which prints and shows the list, spaces columns by the standard font's digit
    // width unrounded (about 7.4 px for 11 pt instead of 7), so its columns come out up to 6 %
    // wider than computed here: keep 7 % to spare.
    return std::clamp(static_cast<int>(std::floor(ratio * 93)), 10, 100);
}

// The page setup of the template, the header and footer as the settings ask, the print area
// and the page breaks; a failing call ends the block with the automation message.
void SetUpPages(ListJob& job, ExcelSession& xl, const Geometry& g) {
    const TemplateLayout& t = job.tpl.layout;
    try {
        xl.SetPageNumber(PageMember::Orientation, t.orientation);
        xl.SetPageNumber(PageMember::PaperSize, t.paperSize);
        xl.SetPageNumber(PageMember::LeftMargin, t.leftMargin);
        xl.SetPageNumber(PageMember::RightMargin, t.rightMargin);
        xl.SetPageNumber(PageMember::TopMargin, t.topMargin);
        xl.SetPageNumber(PageMember::BottomMargin, t.bottomMargin);
        xl.SetPageNumber(PageMember::HeaderMargin, t.headerMargin);
        xl.SetPageNumber(PageMember::FooterMargin, t.footerMargin);

        const long lastRow = static_cast<long>(job.pageCount) * g.rowsPerPage;
        xl.SetPageText(PageMember::PrintArea, "A1:" + g.lastColumn + std::to_string(lastRow));

        // Every list page starts a printed page.
        std::vector<int> breaks;
        for (int p = 1; p < job.pageCount && static_cast<int>(breaks.size()) < kMaxRowBreaks; ++p)
            breaks.push_back(p * g.rowsPerPage - 1);
        xl.SetRowBreaks(breaks);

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

        if (Setting("HeaderFooter", 0) != 0) {
            const int dateOn = Setting("InsatuNichijiSet", 0);
            const int pageOn = Setting("InsatuPageSet", 0);
            if (dateOn == 0 && pageOn == 0) {
                xl.SetPageText(PageMember::LeftHeader, FixedString(t.leftHeader));
                xl.SetPageText(PageMember::CenterHeader, FixedString(t.centerHeader));
                xl.SetPageText(PageMember::RightHeader, FixedString(t.rightHeader));
                xl.SetPageText(PageMember::LeftFooter, FixedString(t.leftFooter));
                xl.SetPageText(PageMember::CenterFooter, FixedString(t.centerFooter));
                xl.SetPageText(PageMember::RightFooter, FixedString(t.rightFooter));
            } else {
                PageMember part;
                if (dateOn != 0 && PartOf(Setting("InsatuNichijiPos", 1), part)) xl.SetPageText(part, "&D &T");
                if (pageOn != 0 && PartOf(Setting("InsatuPagePos", 1), part)) xl.SetPageText(part, "&P / &N");
            }
        }
    } catch (const ExcelCallFailed&) {
        job.messenger.ShowText(job.progress.Owner(), "COleException", "クイロ", StyleStop);
    } catch (const ExcelCallRejected&) {
        job.messenger.ShowText(job.progress.Owner(), "COleDispatchException", "クイロ", StyleStop);
    }
}

void Save(ListJob& job, ExcelSession& xl) {
    QObject* owner = job.progress.Owner();
    if (!UsableFileName(job.heading)) {
        // A heading that names no single file in the output folder is a name the file system
        // cannot hold there.
        job.messenger.ShowMessage(owner, "", StringId::SaveNoSpace, StyleStop);
        return;
    }
    const std::string fileName = ListFileName(job.outputFolder, job.heading, xl.Version());
    if (FileExists(fileName) &&
        job.messenger.ShowMessage(owner, fileName + "\n", StringId::OverwriteFile, StyleYesNoQuestion) != AnswerYes)
        return;
    // The old file is replaced only by a complete new one (written beside it, then renamed), so a
    // failed save leaves it as it was.
    try {
        xl.SaveAs(fileName);
    } catch (const ExcelCallFailed&) {
        job.messenger.ShowMessage(owner, "", StringId::SaveError, StyleStop);
    } catch (const ExcelCallRejected&) {
        job.messenger.ShowMessage(owner, "", StringId::SaveNoSpace, StyleStop);
    }
}

}  // namespace

std::string ListFileName(const std::string& outputFolder, const std::string& heading, const std::string& version) {
    const int major = std::atoi(version.c_str());
    return outputFolder + heading + (major <= 11 ? ".xls" : ".xlsx");
}

bool GenerateList(ListJob& job) {
    Progress& progress = job.progress;
    QObject* owner = progress.Owner();

    std::unique_ptr<ExcelSession> session;
    try {
        if (job.makeSession) session = job.makeSession();
    } catch (const ExcelCallFailed&) {
        session.reset();
    }
    if (!session) {
        job.messenger.ShowMessage(owner, "", StringId::SpreadsheetNotStarted, StyleStop);
        return false;
    }
    ExcelSession& xl = *session;

    const TemplateModel& tpl = job.tpl;
    const TemplateLayout& t = tpl.layout;
    const int cellCount = std::min<int>(t.cellCount, static_cast<int>(tpl.cells.size()));
    Geometry g;
    g.headingRows = t.headingRows;
    g.tiersPerPage = t.tiersPerPage;
    g.rowsPerTier = t.rowsPerTier;
    g.rowsPerPage = g.headingRows + g.tiersPerPage * g.rowsPerTier;
    g.columnCount = t.columnCount;
    g.lastColumn = ColumnName(g.columnCount - 1);
    auto range = [&](int column1, int row1, int column2, int row2) {
        return xl.Range(Address(column1, row1), Address(column2, row2));
    };
    auto rowRange = [&](int firstRow, int lastRow) {  // "A" row .. lastColumn row, 0-based rows
        return xl.Range("A" + std::to_string(firstRow + 1), g.lastColumn + std::to_string(lastRow + 1));
    };

    xl.AddWorkbook();
    progress.SetStatus(StringText(StringId::StatusBuildingFirstPage));

    // Fixed texts; the sample's red texts never reach the list.
    for (int i = 0; i < cellCount; ++i) {
        const TemplateCell& c = tpl.cells[i];
        if (c.isFieldCell != 0) continue;
        const std::string a = Address(c.column, c.row);
        xl.SetValue(xl.Range(a, a), FixedString(c.text));
    }
    for (int i = 0; i < g.columnCount; ++i) {
        const std::string a = Address(i, 0);
        xl.SetColumnWidth(xl.Range(a, a), t.columnWidth[i]);
    }
    for (int j = 0; j < t.rowCount; ++j) {
        const std::string a = Address(0, j);
        xl.SetRowHeight(xl.Range(a, a), t.rowHeight[j]);
    }

    int closingWeight = 0;
    for (int i = 0; i < cellCount; ++i) {
        const TemplateCell& c = tpl.cells[i];
        CellRange r;
        if (c.columnSpan == 1 && c.rowSpan == 1) {
            r = range(c.column, c.row, c.column, c.row);
        } else {
            r = range(c.column, c.row, c.column + c.columnSpan - 1, c.row + c.rowSpan - 1);
            xl.Merge(r);
        }
        xl.SetHorizontalAlignment(r, (c.textFormat & FormatRight)    ? xl::HAlignRight
                                     : (c.textFormat & FormatCenter) ? xl::HAlignCenter
                                                                     : xl::HAlignLeft);
        xl.SetVerticalAlignment(r, (c.textFormat & FormatBottom) ? xl::VAlignBottom : xl::VAlignCenter);
        xl.SetWrapText(r, c.wrapText != 0);
        xl.SetShrinkToFit(r, c.shrinkToFit != 0);
        xl.SetInteriorColorIndex(r, c.interiorColor);
        xl.SetFontBold(r, c.bold != 0);
        xl.SetFontSize(r, c.fontSize);
        xl.SetFontName(r, FixedString(c.fontName));
        for (int n = 1; n <= 6; ++n)
            if (c.border[n - 1] != 0) xl.SetBorderWeight(r, n, c.border[n - 1]);
        if (closingWeight == 0 && c.border[2] != 0) closingWeight = c.border[2];
    }

    // The tiers of page 1 are copies of the first; the last one closes the page with the top
    // line of the template. Without any top line there is no closing line to draw.
    if (g.tiersPerPage > 1) {
        xl.Copy(rowRange(g.headingRows, g.headingRows + g.rowsPerTier - 1));
        CellRange last{};
        for (int tier = 1; tier < g.tiersPerPage; ++tier) {
            last = rowRange(g.headingRows + tier * g.rowsPerTier, g.headingRows + (tier + 1) * g.rowsPerTier - 1);
            xl.Select(last);
            xl.Paste();
        }
        if (closingWeight != 0) xl.SetBorderWeight(last, xl::EdgeBottom, closingWeight);
    }

    // The further pages are copies of page 1. Pasting carries no row heights; rows the sample
    // did not have keep the default height, as they do on page 1.
    progress.SetStatus(StringText(StringId::StatusCopyingPages));
    progress.SetRange(0, job.pageCount - 1);
    progress.SetPosition(0);
    xl.Copy(rowRange(0, g.rowsPerPage - 1));
    const int heightRows = std::min<int>(g.rowsPerPage, std::min<int>(t.rowCount, kMaxTemplateRows));
    for (int p = 1; p < job.pageCount; ++p) {
        xl.Select(rowRange(p * g.rowsPerPage, (p + 1) * g.rowsPerPage - 1));
        xl.Paste();
        for (int i = 0; i < heightRows; ++i) {
            const std::string a = Address(0, p * g.rowsPerPage + i);
            xl.SetRowHeight(xl.Range(a, a), t.rowHeight[i]);
        }
        progress.SetPosition(p);
    }

    // Filling, record by record; the stop button is read before every record.
    const RecordTable& records = job.records;
    const int recordCount = records.RecordCount();
    progress.SetStatus(StringText(StringId::StatusFilling));
    progress.SetRange(0, recordCount);
    progress.SetPosition(0);
    const std::string placeholder = StringText(StringId::SerialNoPlaceholder);
    struct FieldPlace {
        std::string column;
        int row;
    };
    std::vector<FieldPlace> fields;
    for (int i = 0; i < cellCount && static_cast<int>(fields.size()) < SlotsPerRecord; ++i)
        if (tpl.cells[i].isFieldCell == 1) fields.push_back({ColumnName(tpl.cells[i].column), tpl.cells[i].row});
    progress.ClearStopRequest();
    progress.EnableStopButton(true);
    const long capacity = static_cast<long>(job.pageCount) * g.tiersPerPage;
    for (int k = 0; k < recordCount && k < capacity && !progress.StopRequested(); ++k) {
        progress.PumpMessages();
        const int page = k / g.tiersPerPage, tier = k % g.tiersPerPage;
        const int offset = page * g.rowsPerPage + tier * g.rowsPerTier;
        for (size_t l = 0; l < fields.size(); ++l) {
            const std::string& slot = records.Slot(k, static_cast<int>(l));
            const std::string a = fields[l].column + std::to_string(fields[l].row + offset + 1);
            xl.SetValue(xl.Range(a, a), !placeholder.empty() && slot == placeholder ? std::to_string(k + 1) : slot);
        }
        progress.SetPosition(k + 1);
    }

    SetUpPages(job, xl, g);

    const int method = Setting("OutHouhou", 1);
    if (method != 1) xl.SetVisible(true);
    if (method == 0) {
        const int copies = static_cast<int16_t>(Setting("PrintSuu", 1) & 0xFFFF);
        xl.PrintOut(1, job.pageCount, copies, false);
    }
    if (method != 2) xl.SetSaved(true);
    if (method == 1) Save(job, xl);
    if (method != 2) xl.Quit();
    if (method == 2) {
        const auto title = cp932::FromUtf8(job.heading);
        xl.SetTitle(title ? *title : std::string("list"));
    }
    xl.Release();
    return true;
}

}  // namespace quillo
