// The applicants CSV saved as UTF-8 with a byte-order mark, as spreadsheet programs save "CSV
// UTF-8", dropped on the real executable with either sample template: the saved list is the list
// of the CP932 file, cell by cell and style by style, and no message is shown.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include "base/Cp932.h"
#include "support/FileBytes.h"
#include "workbook/XlsxReader.h"

namespace {

const QString ProgramDir = QStringLiteral(QUILLO_BINARY_DIR "/");
const QString Applicants = QStringLiteral("受講希望者.csv");

// Drops `csv` on the executable with the named template, the list saved next to the CSV; returns
// the saved list, and removes it. Messages, had there been any, are in `messages`.
quillo::WorkbookModel DropAndRead(const QString& exe, const QString& templateName, const QString& csv,
                                  QByteArray& messages) {
    QTemporaryDir home, runtime;
    EXPECT_TRUE(home.isValid() && runtime.isValid());
    {
        QSettings s(home.filePath(QStringLiteral("config/Vantorel/Quillo.conf")), QSettings::IniFormat);
        s.setValue(QStringLiteral("Setting/TemplateFolder"), ProgramDir);
        s.setValue(QStringLiteral("Setting/TemplateName"), templateName);
        s.setValue(QStringLiteral("Setting/OutHouhou"), 1);  // save as a file
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QUILLO_MESSAGE_LOG"), home.filePath(QStringLiteral("messages.log")));
    env.insert(QStringLiteral("QUILLO_HEADING_ANSWER"), QStringLiteral("0"));  // go on
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(exe, {csv});
    EXPECT_TRUE(p.waitForFinished(60000)) << "the executable did not end";
    EXPECT_EQ(p.exitCode(), 0);
    messages = quillo::test::ReadFile(home.filePath(QStringLiteral("messages.log")));
    const QString saved = QFileInfo(csv).dir().filePath(QStringLiteral("受講希望者.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(saved)) << saved.toStdString();
    quillo::WorkbookModel list = quillo::ReadXlsxFile(saved.toStdString());
    QFile::remove(saved);  // the next drop saves its list under the same name
    return list;
}

TEST(Utf8Drop, TheApplicantsInUtf8GiveTheListOfTheApplicantsInCp932) {
    const QString exe = qEnvironmentVariable("QUILLO_EXE", ProgramDir + "Quillo");
    if (!QFileInfo(exe).isExecutable()) GTEST_SKIP() << "no executable at " << exe.toStdString();
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("cp932")) && QDir(data.path()).mkpath(QStringLiteral("utf8")));
    const QString cp932Csv = data.filePath(QStringLiteral("cp932/") + Applicants);
    const QString utf8Csv = data.filePath(QStringLiteral("utf8/") + Applicants);
    ASSERT_TRUE(QFile::copy(ProgramDir + Applicants, cp932Csv));
    const QByteArray bytes = quillo::test::ReadFile(cp932Csv);
    const auto utf8 = quillo::cp932::ToUtf8(std::string_view(bytes.constData(), bytes.size()));
    ASSERT_TRUE(utf8.has_value());
    quillo::test::WriteFile(utf8Csv, "\xEF\xBB\xBF" + QByteArray::fromStdString(*utf8));

    for (const QString& name : {QStringLiteral("講習受講希望者一覧表(１段2行)"), QStringLiteral("講習受講希望者一覧表(１段3行)")}) {
        SCOPED_TRACE(name.toStdString());
        QByteArray cp932Messages, utf8Messages;
        const quillo::WorkbookModel expected = DropAndRead(exe, name, cp932Csv, cp932Messages);
        const quillo::WorkbookModel list = DropAndRead(exe, name, utf8Csv, utf8Messages);
        EXPECT_TRUE(cp932Messages.isEmpty()) << cp932Messages.toStdString();
        EXPECT_TRUE(utf8Messages.isEmpty()) << utf8Messages.toStdString();
        ASSERT_GT(expected.rows.size(), 35u);  // 35 applicants on three pages
        ASSERT_EQ(list.rows.size(), expected.rows.size());
        int texts = 0;
        for (size_t r = 0; r < expected.rows.size(); ++r) {
            ASSERT_EQ(list.rows[r].size(), expected.rows[r].size()) << "row " << r + 1;
            for (size_t c = 0; c < expected.rows[r].size(); ++c) {
                const quillo::SheetCell& want = expected.rows[r][c];
                const quillo::SheetCell& got = list.rows[r][c];
                EXPECT_EQ(got.text, want.text) << "row " << r + 1 << " column " << c + 1;
                EXPECT_EQ(list.styles.at(got.style), expected.styles.at(want.style)) << "row " << r + 1 << " column " << c + 1;
                texts += !want.text.empty();
            }
        }
        EXPECT_GT(texts, 35 * 5);  // the cells compared hold the applicants, not just empty cells
        EXPECT_EQ(list.merges.size(), expected.merges.size());
    }
}

}  // namespace
