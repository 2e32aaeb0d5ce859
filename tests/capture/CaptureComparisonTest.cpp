// The template file written from every capture fixture and from both shipped samples, against the
// SHA-256 of the file as it was written when these cases were recorded: whatever the capture's
// code becomes, it must read each workbook into the same template byte for byte, and refuse the
// same workbooks with the same message.
//
// QUILLO_RECORD_CAPTURES=1 writes the digests of the captures made now instead of comparing; do
// that only when a capture is meant to change, and say why in the commit.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SampleFiles.h"
#include "capture/CaptureSample.h"
#include "office/LibreOfficeRunner.h"
#include "office/SampleConversion.h"
#include "support/FileBytes.h"
#include "support/ScriptedMessenger.h"
#include "support/ShippedSamples.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"

namespace quillo {
namespace {

using Outcomes = std::map<std::string, std::string>;  // case -> "sha256 <hex>" or "refused <id>"

const std::filesystem::path& RecordFile() {
    static const std::filesystem::path path = std::filesystem::path(QUILLO_SOURCE_DIR) / "tests/capture/captures.sha256";
    return path;
}

// Captures `path` as the editor does, with the office suite converting, into a cleared template,
// and describes what came of it: the digest of the template file written from the capture, or
// the message that refused the workbook.
std::string Outcome(const std::string& path, const QTemporaryDir& scratch) {
    const auto captured = std::make_unique<TemplateModel>();
    TemplateModel& model = *captured;
    test::ScriptedMessenger messenger;
    LibreOfficeConverter converter;
    if (!CaptureSample(nullptr, path, messenger, model, &converter)) {
        EXPECT_EQ(messenger.shown.size(), 1u) << path;
        return "refused " + std::to_string(messenger.shown.empty() ? -1 : messenger.shown[0].id);
    }
    EXPECT_TRUE(messenger.shown.empty()) << path << ": " << messenger.shown[0].text;
    const QString tlt = scratch.filePath(QStringLiteral("captured.TLT"));
    test::ScriptedMessenger writing;
    EXPECT_TRUE(WriteTemplate(tlt.toStdString(), model, writing)) << path;
    const QByteArray bytes = test::ReadFile(tlt);
    EXPECT_FALSE(bytes.isEmpty()) << path;
    return "sha256 " + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

Outcomes ReadRecord() {
    Outcomes then;
    std::ifstream in(RecordFile());
    EXPECT_TRUE(in) << "no record of the captures: " << RecordFile();
    for (std::string line; std::getline(in, line);) {
        // "<case>\t<outcome>": case names hold spaces and parentheses, never a tab.
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) then[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return then;
}

// Compares what the captures give now with the record, or records it when asked to.
void ExpectSameCaptures(const Outcomes& now) {
    if (const char* r = std::getenv("QUILLO_RECORD_CAPTURES"); r && *r == '1') {
        std::ofstream out(RecordFile());
        for (const auto& [name, outcome] : now) out << name << '\t' << outcome << '\n';
        return;
    }
    const Outcomes then = ReadRecord();
    for (const auto& [name, outcome] : then) {
        const auto it = now.find(name);
        if (it == now.end())
            ADD_FAILURE() << name << ": recorded, but not captured now";
        else
            EXPECT_EQ(it->second, outcome) << name << ": captured differently";
    }
    for (const auto& [name, outcome] : now) EXPECT_TRUE(then.count(name)) << name << ": captured, but not recorded";
}

TEST(CaptureComparison, EveryFixtureAndShippedSampleCapturesAsRecorded) {
    if (LibreOfficeRunner::FindProgram().empty()) GTEST_SKIP() << "no office suite installed";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    Outcomes now;

    // The workbooks the capture tests build with a third-party writer.
    const QDir openpyxl(QString::fromStdString(test::OpenpyxlSamples()));
    const QStringList built = openpyxl.entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name);
    ASSERT_GE(built.size(), 20) << "make_samples.py wrote too few workbooks";
    for (const QString& name : built)
        now["openpyxl/" + name.toStdString()] = Outcome(openpyxl.filePath(name).toStdString(), scratch);

    // The office suite's sample in each of the three formats, the .xls and .ods converted back.
    const std::string fods = test::SourceDir() + "/tests/capture/fixtures/lo_standard.fods";
    for (const char* format : {"xlsx", "xls", "ods"}) {
        const std::string path = LibreOfficeRunner::Convert(fods, scratch.path().toStdString(), format);
        now[std::string("lo_standard.") + format] = Outcome(path, scratch);
    }

    // The samples shipped beside the program.
    for (const std::string& name : SampleFileList())
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xls") == 0)
            now["shipped/" + name] = Outcome(test::ProgramDir() + name, scratch);

    ExpectSameCaptures(now);
}

}  // namespace
}  // namespace quillo
