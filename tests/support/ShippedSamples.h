#pragma once
// The sample files the build puts beside the executable, and a batch run of the applicants CSV
// with one of the sample templates, as a user starting with the samples makes it: the samples
// copied into a template folder of its own, the CSV in a data folder, the list saved next to it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "base/ProgramPaths.h"
#include "base/Settings.h"
#include "batch/BatchRun.h"
#include "batch/ListRequest.h"
#include "data/CsvReader.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedMessenger.h"
#include "workbook/WorkbookDelivery.h"

namespace quillo::test {

inline const std::string TwoRowTemplate = "講習受講希望者一覧表(１段2行)";
inline const std::string ThreeRowTemplate = "講習受講希望者一覧表(１段3行)";
inline const std::string ApplicantsCsv = "受講希望者.csv";
inline const std::string MunicipalityCodes = "青森県内市町村コード.csv";

// The folder of the built executable, where the build writes the samples and the manual.
inline std::string ProgramDir() { return QUILLO_BINARY_DIR "/"; }

// The comma-separated lines of a CP932 text file (CR LF or LF ends), each as its fields in UTF-8.
// The fields are split in CP932, as the program splits them, then converted; an undecodable
// field fails.
inline std::vector<std::vector<std::string>> Cp932Records(const std::string& path) {
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path;
    std::vector<std::vector<std::string>> records;
    for (QByteArray line : f.readAll().split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty()) continue;
        const std::string bytes = line.toStdString();
        std::vector<std::string> fields;
        for (int n = 1; n <= CountSeparators(bytes) + 1; ++n) {
            const auto utf8 = cp932::ToUtf8(NthField(bytes, n));
            EXPECT_TRUE(utf8.has_value()) << path << ": not CP932: " << line.toHex().toStdString();
            fields.push_back(utf8.value_or(""));
        }
        records.push_back(std::move(fields));
    }
    return records;
}

// The applicants, one vector of the nine UTF-8 fields each, in file order.
inline std::vector<std::vector<std::string>> Applicants() { return Cp932Records(ProgramDir() + ApplicantsCsv); }

// code -> name of the municipality code file.
inline std::map<std::string, std::string> Municipalities() {
    std::map<std::string, std::string> codes;
    for (const auto& f : Cp932Records(ProgramDir() + MunicipalityCodes)) {
        EXPECT_EQ(f.size(), 2u) << f[0];
        EXPECT_TRUE(codes.emplace(f[0], f.size() > 1 ? f[1] : "").second) << "code listed twice: " << f[0];
    }
    return codes;
}

// A private world with the samples copied into its template folder (as a change of the template
// folder copies them) and the applicants CSV in its data folder.
class SampleWorld : public ::testing::Test {
public:
    QTemporaryDir dir;
    ScriptedMessenger messenger;
    RecordingProgress progress;

    std::string Path(const std::string& rel) const { return QDir(dir.path()).filePath(QString::fromStdString(rel)).toStdString(); }
    std::string TemplateFolder() const { return Path("tpl") + "/"; }
    std::string SavedList(const std::string& heading) const { return Path("data/" + heading + ".xlsx"); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"config", "tpl", "data"}) QDir(dir.path()).mkpath(sub);
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Path("config")));
        for (const std::string& name : SampleFileList())
            ASSERT_TRUE(QFile::copy(QString::fromStdString(ProgramDir() + name), QString::fromStdString(TemplateFolder() + name)))
                << "missing beside the executable: " << name;
        ASSERT_TRUE(QFile::copy(QString::fromStdString(ProgramDir() + ApplicantsCsv), QString::fromStdString(Path("data/" + ApplicantsCsv))));
        settings::TemplateFolder.Write(TemplateFolder());
        settings::ListOutputMethod.Write(static_cast<int32_t>(OutputMethod::SaveAsFile));
    }

    // Drops the applicants CSV with the named template, answering the heading dialog with "go on"
    // and the default heading (the CSV's name); the list is saved, or printed or shown by
    // `delivery` when one is given.
    BatchEnd Run(const std::string& templateName, int* pages = nullptr, std::shared_ptr<WorkbookDelivery> delivery = nullptr) {
        settings::TemplateName.Write(templateName);
        BatchHooks h;
        h.confirmHeading = [](std::string&, int) { return static_cast<int>(HeadingGoOn); };
        h.selectRecords = [](RecordTable&) { return true; };
        h.setMethodLine = [](const std::string&) {};
        h.setCountLine = [](const std::string&) {};
        h.setWaitCursor = [](bool) {};
        h.delivery = std::move(delivery);
        long long clock = 0;
        h.clock = [&clock] { return ++clock; };
        const RunInput input{{Path("data/" + ApplicantsCsv)}, Path("data") + "/", "受講希望者"};
        BatchEnd refused = BatchEnd::Generated;
        const std::optional<ListRequest> request = RequestFromSettings(input, std::move(h), messenger, nullptr, refused);
        if (!request) return refused;
        BatchRun run(messenger, progress, *request);
        run.Run();
        if (pages) *pages = run.PageCount();
        return run.End();
    }
};

}  // namespace quillo::test
