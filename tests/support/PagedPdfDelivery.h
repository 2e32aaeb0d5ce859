#pragma once
// A delivery without the office suite for the preview's tests: the "printed PDF" of a list has one
// page a printed page (rows / rowsPerPage, rounded up), each showing its page number and the
// header and footer texts of the copy it was given; the workbooks it was given to convert or
// print are kept, as read back.
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "workbook/WorkbookDelivery.h"
#include "workbook/XlsxReader.h"

namespace quillo::test {

// The texts of a workbook's cells, row by row, without the empty rows at its end.
inline std::vector<std::vector<std::string>> CellTexts(const WorkbookModel& model) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : model.rows) {
        std::vector<std::string> texts;
        for (const auto& cell : row) texts.push_back(cell.text);
        while (!texts.empty() && texts.back().empty()) texts.pop_back();
        rows.push_back(texts);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

class PagedPdfDelivery : public WorkbookDelivery {
public:
    explicit PagedPdfDelivery(int rowsPerPage) : rowsPerPage_(rowsPerPage) {}

    void ConvertToPdf(const std::string& xlsxPath, const std::string& pdfPath) override {
        const WorkbookModel model = ReadWorkbookFile(xlsxPath, nullptr);
        {
            std::lock_guard lock(mutex_);
            converted_.push_back(model);
        }
        const int pages = std::max<int>(1, (static_cast<int>(model.rows.size()) + rowsPerPage_ - 1) / rowsPerPage_);
        QPdfWriter pdf(QString::fromStdString(pdfPath));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&pdf);
        for (int n = 1; n <= pages; ++n) {
            if (n > 1) pdf.newPage();
            p.drawText(QPointF(200, 400), QStringLiteral("page %1 %2").arg(n).arg(QString::fromStdString(model.page.headerFooter[1])));
        }
    }
    bool CanConvertToPdf() override { return true; }
    void Print(const std::string& xlsxPath, int, int, int, bool) override {
        std::lock_guard lock(mutex_);
        printed_.push_back(ReadWorkbookFile(xlsxPath, nullptr));
    }
    void Show(const std::string&, const std::string&) override {}

    std::vector<WorkbookModel> Converted() const {
        std::lock_guard lock(mutex_);
        return converted_;
    }
    std::vector<WorkbookModel> Printed() const {
        std::lock_guard lock(mutex_);
        return printed_;
    }

private:
    const int rowsPerPage_;
    mutable std::mutex mutex_;
    std::vector<WorkbookModel> converted_, printed_;
};

}  // namespace quillo::test
