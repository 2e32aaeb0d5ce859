// Build tool: makes the sample workbooks (.xls) and the sample templates (.TLT) that ship beside
// the program, the way a user would make them.
//
//   sample_templates WORKBOOK_DIR OUT_DIR FONT_ALIASES
//
// For each sample workbook (.xlsx, written by samples/make_samples.py into WORKBOOK_DIR) the
// office suite saves it as .xls into OUT_DIR; that .xls is captured exactly as "new template"
// captures a user's sample; the applicants CSV's fields are assigned to its red cells as a user
// would drag them in the editor (one cell converting its code through the municipality code
// file in OUT_DIR); the template is written as OUT_DIR/<name>.TLT. Every file is replaced only
// when complete, so running the tool again is harmless. A capture that does not read the layout
// the sample was made with, or a red cell left unassigned, fails the build.
//
// FONT_ALIASES is the project's fontconfig alias file: the office suite renames fonts it does not
// know when it saves, so it is started with a configuration that knows the names the samples use.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "base/Messenger.h"
#include "capture/CaptureSample.h"
#include "workbook/ColumnName.h"
#include "office/LibreOfficeRunner.h"
#include "office/SampleConversion.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"
#include "tools/ConsoleMessenger.h"

namespace {

using namespace quillo;

// What a cell receives: a CSV field (1-based), or the running number.
constexpr int No = RunningNumberField;

struct Assignment {
    const char* cell;  // A1 address of the red cell (the top-left cell of a merged one)
    int field;
    bool convertCode = false;
};

struct SampleTemplate {
    const char* name;  // the base name of the workbook, the .xls and the .TLT
    int headingRows, rowsPerTier, tiersPerPage;
    std::vector<Assignment> assignments;
};

// The applicants CSV: 1 受付番号, 2 氏名, 3 フリガナ, 4 性別, 5 生年月日, 6 市町村コード, 7 住所,
// 8 電話番号, 9 受講講座.
const char* const CodeFileName = "青森県内市町村コード.csv";

const std::vector<SampleTemplate>& Samples() {
    static const std::vector<SampleTemplate> samples = {
        {"講習受講希望者一覧表(１段2行)", 4, 2, 15,
         {{"A5", No}, {"B5", 3}, {"C5", 4}, {"D5", 5}, {"E5", 6, true}, {"F5", 8}, {"G5", 9},
          {"B6", 2}, {"E6", 7}}},
        {"講習受講希望者一覧表(１段3行)", 5, 3, 12,
         {{"A6", No}, {"B6", 3}, {"C6", 4}, {"D6", 5}, {"E6", 1},
          {"B7", 2}, {"C7", 8}, {"E7", 9},
          {"B8", 6, true}, {"C8", 7}}},
    };
    return samples;
}

// A failure of the build step; main reports it and ends with 1, after the scratch folder is gone.
struct BuildFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& what) { throw BuildFailure(what); }

// The label the editor gives an assigned field cell.
std::string Label(int field, bool convertCode) {
    if (field == No) return "No";
    return (convertCode ? "*F" : "F") + std::to_string(field);
}

// Assigns the fields as the editor's drag and drop and double click do; every red cell must get
// one and nothing else may.
void AssignFields(const SampleTemplate& s, const std::string& codeFilePath, TemplateModel& model) {
    std::vector<bool> used(s.assignments.size(), false);
    for (int i = 0; i < model.CellCount(); ++i) {
        TemplateCell& c = model.cells[i];
        if (!c.isFieldCell) continue;
        const std::string at = CellAddress(c.column, c.row);
        size_t k = 0;
        while (k < s.assignments.size() && at != s.assignments[k].cell) ++k;
        if (k == s.assignments.size()) Fail(std::string(s.name) + ": red cell " + at + " has no field");
        const Assignment& a = s.assignments[k];
        used[k] = true;
        c.fieldNumber = static_cast<uint16_t>(a.field);
        SetFixedString(c.text, Label(a.field, a.convertCode));
        c.codeFilePath = {};
        c.codeConversion = 0;
        if (a.convertCode) {
            SetFixedString(c.codeFilePath, codeFilePath);
            c.codeConversion = 1;
        }
    }
    for (size_t k = 0; k < used.size(); ++k)
        if (!used[k]) Fail(std::string(s.name) + ": " + s.assignments[k].cell + " is not a red cell");
}

// Points fontconfig (and so the office suite started from here) at the system configuration
// plus the project's aliases.
void UseFontAliases(const QString& aliasFile, const QTemporaryDir& scratch) {
    const QString conf = scratch.filePath(QStringLiteral("fonts.conf"));
    QFile f(conf);
    if (!f.open(QIODevice::WriteOnly)) Fail("cannot write " + conf.toStdString());
    f.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
            "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n  <include>" +
            QFileInfo(aliasFile).absoluteFilePath().toHtmlEscaped().toUtf8() + "</include>\n</fontconfig>\n");
    f.close();
    qputenv("FONTCONFIG_FILE", conf.toUtf8());
}

// Saves the workbook as OUT_DIR/<name>.xls through a scratch folder on the same file system.
std::string MakeXls(const std::string& xlsx, const QString& outDir, const QTemporaryDir& scratch) {
    std::string made;
    try {
        made = LibreOfficeRunner::Convert(xlsx, scratch.filePath(QStringLiteral("xls")).toStdString(), "xls");
    } catch (const LibreOfficeError& e) {
        Fail(xlsx + ": the office suite could not save it as .xls: " + e.what());
    }
    const QString target = QDir(outDir).filePath(QFileInfo(QString::fromStdString(made)).fileName());
    if (std::rename(made.c_str(), target.toStdString().c_str()) != 0) Fail("cannot replace " + target.toStdString());
    return target.toStdString();
}

void MakeSample(const SampleTemplate& s, const QString& workbookDir, const QString& outDir,
                const QTemporaryDir& scratch) {
    const std::string xlsx = QDir(workbookDir).filePath(QString::fromUtf8(s.name) + ".xlsx").toStdString();
    const std::string xls = MakeXls(xlsx, outDir, scratch);

    ConsoleMessenger messenger("sample_templates");
    auto model = std::make_unique<TemplateModel>();
    LibreOfficeConverter converter;
    if (!CaptureSample(nullptr, xls, messenger, *model, &converter)) Fail(xls + ": capture failed");
    const TemplateLayout& L = model->layout;
    if (L.headingRows != s.headingRows || L.rowsPerTier != s.rowsPerTier || L.tiersPerPage != s.tiersPerPage)
        Fail(xls + ": read as " + std::to_string(L.headingRows) + " heading rows, tiers of " +
             std::to_string(L.rowsPerTier) + " rows, " + std::to_string(L.tiersPerPage) + " a page");

    const std::string codeFile = QDir(outDir).absoluteFilePath(QString::fromUtf8(CodeFileName)).toStdString();
    const auto storedCodeFile = cp932::FromUtf8(codeFile);
    if (!storedCodeFile || storedCodeFile->size() >= CodeFilePathSize)
        Fail(codeFile + ": cannot be stored as a code file path");
    AssignFields(s, *storedCodeFile, *model);

    const std::string tlt = QDir(outDir).filePath(QString::fromUtf8(s.name) + ".TLT").toStdString();
    if (!WriteTemplate(tlt, *model, messenger)) Fail(tlt + ": not written");
}

void Run(const QString& workbookDir, const QString& outDir, const QString& fontAliases) {
    if (!QDir().mkpath(outDir)) Fail("cannot make " + outDir.toStdString());
    QTemporaryDir scratch(QDir(outDir).filePath(QStringLiteral(".sample-templates-XXXXXX")));
    if (!scratch.isValid()) Fail("cannot make a scratch folder in " + outDir.toStdString());
    UseFontAliases(fontAliases, scratch);
    if (LibreOfficeRunner::FindProgram().empty()) Fail("the office suite (soffice) is not installed");
    for (const SampleTemplate& s : Samples()) MakeSample(s, workbookDir, outDir, scratch);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        if (argc != 4) Fail("usage: sample_templates WORKBOOK_DIR OUT_DIR FONT_ALIASES");
        Run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sample_templates: %s\n", e.what());
        return 1;
    }
    return 0;
}
