// The LibreOffice runner against the real program: conversions both ways, and the failures a
// user can meet (not installed, stuck, unreadable input).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <string>

#include <xlsxwriter.h>
#include <zip.h>

#include "base/WaitingProgress.h"
#include "office/DeliveryTestSupport.h"
#include "office/LibreOfficeRunner.h"
#include "office/SampleConversion.h"
#include "base/Failure.h"
#include "support/OfficeSockets.h"
#include "support/RecordingProgress.h"

using namespace quillo;
using namespace quillo::test;

namespace {

// The text of one member of a zip file, empty when it is not there.
std::string ZipMember(const std::string& zipPath, const char* member) {
    int err = 0;
    zip_t* z = zip_open(zipPath.c_str(), ZIP_RDONLY, &err);
    if (!z) return {};
    std::string text;
    if (zip_file_t* f = zip_fopen(z, member, 0)) {
        char buf[4096];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
        zip_fclose(f);
    }
    zip_close(z);
    return text;
}

}  // namespace

TEST(LibreOfficeRunner, ConvertsWorkbookThroughOdsBackToXlsxAndToPdf) {
    ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string src = tmp.filePath("在庫 一覧.xlsx").toStdString();
    {
        lxw_workbook* wb = workbook_new(src.c_str());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        worksheet_write_string(ws, 0, 0, "品名あいう", nullptr);
        worksheet_write_string(ws, 1, 1, "ZZ-last", nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }

    // A conversion profile left by a process that died (a finished child's pid is free again).
    QProcess gone;
    gone.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
    ASSERT_TRUE(gone.waitForStarted(5000));
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(5000));
    const QString stale = QDir::tempPath() + QStringLiteral("/quillo-lo-%1-XXXXXX").arg(deadPid);
    ASSERT_TRUE(QDir().mkpath(stale + QStringLiteral("/user")));

    // .ods stands in for a sample that is not .xlsx; the way back is what capture relies on.
    std::string ods = LibreOfficeRunner::Convert(src, tmp.filePath("ods").toStdString(), "ods");
    EXPECT_EQ(QFileInfo(QString::fromStdString(ods)).fileName(), QStringLiteral("在庫 一覧.ods"));
    std::string back = LibreOfficeRunner::Convert(ods, tmp.filePath("back").toStdString(), "xlsx");
    EXPECT_EQ(ZipMember(ods, "mimetype"), "application/vnd.oasis.opendocument.spreadsheet");
    std::string strings = ZipMember(back, "xl/sharedStrings.xml");
    EXPECT_NE(strings.find("品名あいう"), std::string::npos) << strings;
    EXPECT_NE(strings.find("ZZ-last"), std::string::npos);

    std::string pdf = LibreOfficeRunner::Convert(back, tmp.filePath("pdf").toStdString(), "pdf");
    EXPECT_EQ(PdfInfo(pdf).pages, 1);
    EXPECT_NE(PdfText(pdf).find("品名あいう"), std::string::npos);
    EXPECT_TRUE(OfficeProcessesWith(ConversionMarker()).empty()) << "a conversion left LibreOffice running";
    EXPECT_FALSE(QFileInfo::exists(stale)) << "dead process's profile kept";
}

// A stop while the suite converts ends it with its whole group; what it keeps outside its
// profile (its socket in /tmp) goes too, and nothing is left in the temporary folder.
TEST(LibreOfficeRunner, AConversionStoppedWhileTheSuiteRunsLeavesNoSocketBehind) {
    ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string src = tmp.filePath("list.xlsx").toStdString();
    {
        lxw_workbook* wb = workbook_new(src.c_str());
        worksheet_write_string(workbook_add_worksheet(wb, nullptr), 0, 0, "x", nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    const std::vector<std::string> before = OfficeSockets();
    RecordingProgress progress;
    bool suiteUp = false;
    // Stopped as soon as the suite has made its socket: it is then surely running.
    progress.onPump = [&](int) {
        if (OfficeSockets() != before) suiteUp = progress.stop = true;
    };
    const WaitingProgressScope waits(progress);
    try {
        LibreOfficeRunner::Convert(src, tmp.filePath("out").toStdString(), "pdf", 60000);
        ADD_FAILURE() << "the conversion ended before it was stopped";
    } catch (const LibreOfficeError& e) {
        EXPECT_EQ(e.kind(), LibreOfficeError::Kind::Stopped) << e.what();
    }
    EXPECT_TRUE(suiteUp);
    EXPECT_EQ(OfficeSocketsLeftSince(before), std::vector<std::string>{});
}

TEST(LibreOfficeRunner, RefusesToOverwriteItsOwnInput) {
    ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
    QTemporaryDir tmp;
    QFile f(tmp.filePath("a.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    try {
        LibreOfficeRunner::Convert(f.fileName().toStdString(), tmp.path().toStdString(), "xlsx");
        FAIL() << "no error";
    } catch (const LibreOfficeError& e) {
        EXPECT_EQ(e.kind(), LibreOfficeError::Kind::Failed);
    }
    EXPECT_TRUE(QFileInfo::exists(f.fileName()));
}

TEST(LibreOfficeRunner, ReportsEachFailureByKind) {
    ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
    QTemporaryDir tmp;
    QFile garbage(tmp.filePath("broken.xlsx"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is not a workbook\n");
    garbage.close();
    const std::string in = garbage.fileName().toStdString();
    const std::string out = tmp.filePath("out").toStdString();

    {
        ScopedEnv noOffice("QUILLO_SOFFICE", "");
        EXPECT_EQ(LibreOfficeRunner::FindProgram(), "");
        try {
            LibreOfficeRunner::Convert(in, out, "pdf");
            FAIL() << "no error";
        } catch (const LibreOfficeError& e) {
            EXPECT_EQ(e.kind(), LibreOfficeError::Kind::NotInstalled);
        }
    }
    try {
        LibreOfficeRunner::Convert(in, out, "pdf", 30);  // nothing starts and converts in 30 ms
        FAIL() << "no error";
    } catch (const LibreOfficeError& e) {
        EXPECT_EQ(e.kind(), LibreOfficeError::Kind::TimedOut) << e.what();
    }
    EXPECT_TRUE(OfficeProcessesWith(ConversionMarker()).empty()) << "the stuck conversion was not killed";
    try {
        // LibreOffice itself says nothing useful here: it exits 0 and writes no file.
        LibreOfficeRunner::Convert(in, out, "pdf");
        FAIL() << "no error";
    } catch (const LibreOfficeError& e) {
        EXPECT_TRUE(e.kind() == LibreOfficeError::Kind::NoOutput || e.kind() == LibreOfficeError::Kind::Failed)
            << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("out/broken.pdf")));
}

namespace {

// The cause is named, with the sample: the office suite missing, and a sample that is not there.
TEST(SampleConversion, WithoutTheOfficeSuiteTheConverterIsMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString xls = dir.path() + "/old.xls";
    {
        QFile f(xls);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not converted");
    }
    qputenv("QUILLO_SOFFICE", "");
    const auto failureOf = [](const std::string& path) -> std::optional<Failure> {
        try {
            ReadSampleFile(path);
        } catch (const Failure& f) {
            return f;
        }
        return std::nullopt;
    };
    const auto missing = failureOf(xls.toStdString());
    qunsetenv("QUILLO_SOFFICE");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->id, StringId::SampleConverterMissing);
    EXPECT_EQ(missing->detail, xls.toStdString());
    const std::string ods = dir.path().toStdString() + "/missing.ods";
    const auto gone = failureOf(ods);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->id, StringId::SampleNotReadable);
    EXPECT_EQ(gone->detail, ods);
}

}  // namespace
