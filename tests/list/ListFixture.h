#pragma once
// Small templates, records, a kept model and a recording delivery for the list tests.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "base/SettingsStore.h"
#include "data/RecordTable.h"
#include "list/GenerateList.h"
#include "list/ListDelivery.h"
#include "workbook/WorkbookModel.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedMessenger.h"
#include "support/TempFolder.h"
#include "support/TemplateBuilder.h"
#include "template/TemplateModel.h"

namespace quillo::test {

// A page of 4 columns: a merged title row, a heading row (top line medium), then tiers of two
// rows: A(merged down) running number, B field 1, C:D field 2 merged, B:D field 3 merged.
inline TemplateModel SmallTemplate(int tiersPerPage = 3) {
    TemplateBuilder b;
    auto& L = b.tpl.layout;
    L.columnCount = 4;
    L.headingRows = 2;
    L.rowsPerTier = 2;
    L.tiersPerPage = static_cast<uint16_t>(tiersPerPage);
    L.rowCount = static_cast<uint16_t>(2 + 2 * tiersPerPage);
    const double widths[4] = {5, 12.5, 8, 20};
    for (int i = 0; i < 4; ++i) L.columnWidth[i] = widths[i];
    for (int j = 0; j < L.rowCount; ++j) L.rowHeight[j] = 14 + j;  // 14, 15, 16, ...
    L.rowHeight[0] = 30;
    L.paperSize = 9;
    L.orientation = 2;
    L.leftMargin = 20;
    L.rightMargin = 21;
    L.topMargin = 40;
    L.bottomMargin = 41;
    L.headerMargin = 10;
    L.footerMargin = 11;
    L.zoom = 85;
    L.centerHorizontally = 1;
    SetFixedString(L.leftHeader, Sjis("左ヘッダー"));
    SetFixedString(L.centerHeader, "&P");
    SetFixedString(L.rightFooter, Sjis("右フッター"));

    auto& title = b.Text(0, 0, "一覧表", 4);
    title.bold = 1;
    title.fontSize = 14;
    title.textFormat = FormatCenter | FormatVCenter | FormatSingleLine;
    const char* heads[] = {"No", "氏名", "住所"};
    for (int i = 0; i < 3; ++i) {
        auto& h = b.Text(i, 1, heads[i], i == 2 ? 2 : 1);
        h.textFormat = FormatCenter | FormatBottom;
        h.interiorColor = 15;
        h.border = {2, 2, -4138, 2, 0, 0};
    }
    auto& no = b.Field(0, 2, RunningNumberField, 1, 2);
    no.textFormat = FormatRight;
    no.border = {2, 2, 2, 2, 0, 0};
    auto& f1 = b.Field(1, 2, 1);
    f1.border = {2, 2, 2, 1, 0, 0};
    auto& f2 = b.Field(2, 2, 2, 2, 1);
    f2.wrapText = 1;
    f2.border = {2, 4, 2, 1, 0, 0};
    auto& f3 = b.Field(1, 3, 3, 3, 1);
    f3.shrinkToFit = 1;
    f3.border = {2, 4, 1, 2, 1, 1};
    return b.tpl;
}

// A page of 12 columns: a title, a heading row and ten tiers of three rows, each of six fields
// merged over two columns: 187 merged areas a page, far more than 16 bits can count in 1,000.
inline TemplateModel ThousandPageTemplate() {
    TemplateBuilder b;
    auto& L = b.tpl.layout;
    L.columnCount = 12;
    L.headingRows = 2;
    L.rowsPerTier = 3;
    L.tiersPerPage = 10;
    L.rowCount = 32;
    for (int i = 0; i < 12; ++i) L.columnWidth[i] = 4 + (i % 5) * 1.5;
    for (int j = 0; j < L.rowCount; ++j) L.rowHeight[j] = j == 0 ? 24 : 13.5 + (j % 3);
    L.paperSize = 9;
    L.orientation = 2;
    L.leftMargin = L.rightMargin = 28;
    L.topMargin = L.bottomMargin = 36;
    L.headerMargin = L.footerMargin = 14;
    L.zoom = 70;
    SetFixedString(L.rightHeader, Sjis("社外秘"));
    auto& title = b.Text(0, 0, "社員名簿", 12);
    title.bold = 1;
    title.fontSize = 16;
    title.textFormat = FormatCenter;
    for (int i = 0; i < 6; ++i) {
        auto& h = b.Text(i * 2, 1, "項目" + std::to_string(i + 1), 2);
        h.interiorColor = 15;
        h.border = {2, 2, -4138, 2, 0, 0};
    }
    uint16_t field = 1;
    for (int row = 2; row < 5; ++row)
        for (int i = 0; i < 6; ++i) {
            auto& f = b.Field(i * 2, row, field++, 2);
            f.fontSize = 10;
            f.textFormat = i % 3 == 0 ? FormatRight : 0;
            f.shrinkToFit = i % 2;
            f.border = {2, 2, 2, static_cast<int16_t>(row == 4 ? 1 : 2), 0, 0};
        }
    return b.tpl;
}

// Records of the small template: slot 0 the running-number placeholder, slot 1 a name, slot 2
// a value that must stay text, slot 3 a tag.
inline RecordTable SmallRecords(int count) {
    RecordTable t(count);
    for (int k = 0; k < count; ++k) {
        t.Slot(k, 0) = "[Serial No]";
        t.Slot(k, 1) = Sjis("名前") + std::to_string(k + 1);
        t.Slot(k, 2) = "0220" + std::to_string(k % 10);
        t.Slot(k, 3) = "r" + std::to_string(k + 1);
    }
    return t;
}

inline int PageCount(int records, int tiersPerPage) { return (records - 1) / tiersPerPage + 1; }

struct RecordingDelivery : WorkbookDelivery {
    struct PrintCall {
        bool fileExisted;
        int from, to, copies;
        bool collate;
    };
    std::vector<PrintCall> prints;
    std::vector<std::pair<std::string, std::string>> shows;  // path, title
    void Print(const std::string& path, int from, int to, int copies, bool collate) override {
        prints.push_back({std::filesystem::exists(path), from, to, copies, collate});
    }
    void Show(const std::string& path, const std::string& title) override { shows.emplace_back(path, title); }
};

// The settings the list reads: the given ones written, every other one blanked (a blank value
// reads as the caller's default).
inline void UseSettings(const std::map<std::string, int>& values) {
    for (const char* key : {"OutHouhou", "PrintSuu", "HeaderFooter", "InsatuNichijiSet", "InsatuPageSet",
                            "InsatuNichijiPos", "InsatuPagePos", "GroupMeiPos"}) {
        auto it = values.find(key);
        if (it == values.end())
            SettingsStore::WriteString("Setting", key, "");
        else
            SettingsStore::WriteInt("Setting", key, it->second);
    }
}

// One list run with everything recorded.
struct ListRun {
    TemplateModel tpl;
    RecordTable records;
    RecordingProgress progress;
    ScriptedMessenger messenger;
    std::shared_ptr<RecordingDelivery> delivery = std::make_shared<RecordingDelivery>();
    WorkbookModel model;  // the list as it was delivered
    std::string heading = "list";
    TempFolder outputFolder;  // where a saved list goes unless `folder` is set; never the working folder
    std::string folder = outputFolder.Folder();
    int pageCount = 0;
    bool result = false;
    std::vector<std::string> saved;  // the files the run said it saved
    std::function<std::string(const std::string&)> chooseOtherFile;  // unset: nothing offered
    ListGroups groups;  // none: the records run on

    ListRun(TemplateModel t, int recordCount) : tpl(std::move(t)), records(SmallRecords(recordCount)) {
        pageCount = PageCount(recordCount, tpl.layout.tiersPerPage);
    }

    bool Run() {
        ListJob job{tpl, records, pageCount, heading, folder, progress, messenger, delivery, ReadListOutput()};
        job.chooseOtherFile = chooseOtherFile;
        job.groups = groups;
        // GenerateList's two steps, the model kept.
        if (BuildList(job, model)) DeliverList(job, model);
        result = job.delivered != ListDelivered::NotBuilt;
        if (job.delivered == ListDelivered::Saved) saved.push_back(job.savedFile);
        return result;
    }

    const SheetCell* Cell(int row, int column) const {
        const auto& rows = model.rows;
        if (row < 0 || static_cast<size_t>(row) >= rows.size()) return nullptr;
        if (column < 0 || static_cast<size_t>(column) >= rows[row].size()) return nullptr;
        return &rows[row][column];
    }
    std::string TextAt(int row, int column) const {
        const SheetCell* c = Cell(row, column);
        return c ? c->text : std::string();
    }
    const CellStyle& StyleAt(int row, int column) const {
        const SheetCell* c = Cell(row, column);
        return model.styles[c ? c->style : 0];
    }
    bool HasMerge(const CellRange& r) const {
        for (const auto& m : model.merges)
            if (m == r) return true;
        return false;
    }
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::filesystem::path& p, const std::string& content) {
    std::ofstream(p, std::ios::binary) << content;
}

}  // namespace quillo::test
