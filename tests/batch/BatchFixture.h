#pragma once
// A private world for one batch run: settings in a temporary XDG_CONFIG_HOME, a template written
// to a template folder, CP932 CSV files on disk, the run's input list pointing at them.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "batch/ListRequest.h"
#include "base/SettingsStore.h"
#include "workbook/XlsxReader.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"
#include "support/Sjis.h"
#include "support/TemplateBuilder.h"

namespace quillo::test {

// A template of one heading row (No / 氏名 / 市町村) and tiers of one row: the running number,
// CSV field 1, and CSV field 2 converted through a code file.
inline TemplateModel ListTemplate(int tiersPerPage, const std::string& codeFile) {
    TemplateBuilder b;
    auto& L = b.tpl.layout;
    L.columnCount = 3;
    L.rowCount = static_cast<uint16_t>(1 + tiersPerPage);
    L.headingRows = 1;
    L.tiersPerPage = static_cast<uint16_t>(tiersPerPage);
    L.rowsPerTier = 1;
    for (int c = 0; c < 3; ++c) L.columnWidth[c] = 12;
    for (int r = 0; r < L.rowCount; ++r) L.rowHeight[r] = 18;
    L.paperSize = 9;
    L.orientation = 1;
    L.zoom = 100;
    const char* heads[] = {"No", "氏名", "市町村"};
    for (int c = 0; c < 3; ++c) b.Text(c, 0, heads[c]);
    const uint16_t fields[] = {RunningNumberField, 1, 2};
    for (int c = 0; c < 3; ++c) b.Field(c, 1, fields[c]).border = {2, 2, 2, 2, 0, 0};
    TemplateCell& converted = b.tpl.cells[b.tpl.layout.cellCount - 1];
    SetFixedString(converted.codeFilePath, codeFile);
    converted.codeConversion = 1;
    return b.tpl;
}

class BatchWorld : public ::testing::Test {
public:
    QTemporaryDir dir;
    ScriptedMessenger messenger;
    RunInput input;  // the dropped files and their folder

    std::string Path(const std::string& rel) const { return (QDir(dir.path()).filePath(QString::fromStdString(rel))).toStdString(); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("config");
        QDir(dir.path()).mkpath("tpl");
        QDir(dir.path()).mkpath("data");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Path("config")));
        SettingsStore::WriteString("Setting", "TemplateName", "名簿");
        SettingsStore::WriteString("Setting", "TemplateFolder", Path("tpl") + "/");
        SettingsStore::WriteInt("Setting", "OutHouhou", 1);
        WriteFile("tpl/codes.csv", Sjis("01,青森市\r\n02,弘前市\r\n03,八戸市\r\n"));
        WriteListTemplate(2);
        input.files.clear();
        input.outputFolder = Path("data") + "/";
    }

    void WriteListTemplate(int tiersPerPage) {
        ASSERT_TRUE(WriteTemplate(Path("tpl/名簿.TLT"), ListTemplate(tiersPerPage, Sjis(Path("tpl/codes.csv"))), messenger));
    }

    void WriteFile(const std::string& rel, const std::string& bytes) {
        QFile f(QString::fromStdString(Path(rel)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // Writes a CSV (given in UTF-8, stored in CP932) and adds it to the input list.
    void AddCsv(const std::string& rel, const std::string& utf8) {
        WriteFile(rel, Sjis(utf8));
        input.files.push_back(Path(rel));
    }

    // The sheet of a saved list as rows of UTF-8 texts (3 columns).
    std::vector<std::vector<std::string>> ReadList(const std::string& rel) {
        const WorkbookModel wb = ReadXlsxFile(Path(rel));
        std::vector<std::vector<std::string>> out;
        for (const auto& row : wb.rows) {
            std::vector<std::string> texts(3);
            for (size_t c = 0; c < row.size() && c < 3; ++c) texts[c] = row[c].text;
            out.push_back(texts);
        }
        while (!out.empty() && out.back() == std::vector<std::string>(3)) out.pop_back();
        return out;
    }

    // The drop of the input files with `heading` as the default heading.
    RunInput Dropped(const std::string& heading) const {
        RunInput in = input;
        in.heading = heading;
        return in;
    }

    // The request a drop makes from the settings; empty when the template cannot be used
    // (`refused` tells why).
    std::optional<ListRequest> Request(BatchHooks hooks, const std::string& heading, BatchEnd* refused = nullptr) {
        BatchEnd end = BatchEnd::Generated;
        std::optional<ListRequest> request = RequestFromSettings(Dropped(heading), std::move(hooks), messenger, nullptr, end);
        if (refused) *refused = end;
        return request;
    }

    static std::string Last(const std::string& name) { return SettingsStore::ReadString("Last", name, "<none>"); }
};

}  // namespace quillo::test
