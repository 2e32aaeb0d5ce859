// The shipped samples as a new user meets them: the template folder is the program's folder (the
// first start's choice), a sample template is chosen, and the applicants CSV is dropped on the
// real executable. The list lands next to the CSV, with all applicants numbered on three pages.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include "workbook/XlsxReader.h"

namespace {

const QString ProgramDir = QStringLiteral(QUILLO_BINARY_DIR "/");

TEST(SampleDrop, TheApplicantsCsvDroppedOnTheProgramGivesItsList) {
    const QString exe = qEnvironmentVariable("QUILLO_EXE", ProgramDir + "Quillo");
    if (!QFileInfo(exe).isExecutable()) GTEST_SKIP() << "no executable at " << exe.toStdString();
    for (const QString& name : {QStringLiteral("講習受講希望者一覧表(１段2行)"), QStringLiteral("講習受講希望者一覧表(１段3行)")}) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir home, runtime;
        ASSERT_TRUE(home.isValid() && runtime.isValid());
        const QString csv = home.filePath(QStringLiteral("受講希望者.csv"));
        ASSERT_TRUE(QFile::copy(ProgramDir + QStringLiteral("受講希望者.csv"), csv));
        {
            QSettings s(home.filePath(QStringLiteral("config/Vantorel/Quillo.conf")), QSettings::IniFormat);
            s.setValue(QStringLiteral("Setting/TemplateFolder"), ProgramDir);
            s.setValue(QStringLiteral("Setting/TemplateName"), name);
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
        ASSERT_TRUE(p.waitForFinished(60000)) << "the executable did not end";
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("messages.log"))))
            << "messages were shown";

        const QString saved = home.filePath(QStringLiteral("受講希望者.xlsx"));
        ASSERT_TRUE(QFileInfo::exists(saved));
        const quillo::WorkbookModel list = quillo::ReadXlsxFile(saved.toStdString());
        int numbered = 0;
        for (const auto& row : list.rows)
            if (!row.empty() && row[0].text == std::to_string(numbered + 1)) ++numbered;
        EXPECT_EQ(numbered, 35);
        QSettings after(home.filePath(QStringLiteral("config/Vantorel/Quillo.conf")), QSettings::IniFormat);
        EXPECT_EQ(after.value(QStringLiteral("Last/DspCntPage")).toString(), QStringLiteral("35 件、3 ページ"));
    }
}

}  // namespace
