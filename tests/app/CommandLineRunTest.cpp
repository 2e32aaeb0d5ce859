// The command-line run of the real executable as a scheduled job meets it: no display, no session
// bus. The sample list as a PDF and as a workbook, and the ways a run is refused, each with its
// exit status and its message on the error stream.
#include <QLockFile>
#include <QProcess>

#include "app/ScriptedRun.h"

#include "support/ReadOnlyFolder.h"
#include "tests/app/ExecutableWorld.h"
#include "tests/office/DeliveryTestSupport.h"

namespace quillo::test {
namespace {

class CommandLineRun : public ExecutableWorld {};

TEST_F(CommandLineRun, PdfOfTheSampleListWithoutAnyDisplay) {
    const ExeResult r = Run({QStringLiteral("--run"), QStringLiteral("--output"), QStringLiteral("pdf"), Csv()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string pdf = Data(QStringLiteral("受講希望者.pdf")).toStdString();
    EXPECT_EQ(r.out, pdf + "\n");
    ASSERT_EQ(PdfInfo(pdf).pages, 3);
    const std::string text = PdfText(pdf);
    const int phone = 7;  // unique per applicant and plain ASCII in the PDF's text
    for (const auto& applicant : Applicants()) EXPECT_NE(text.find(applicant[phone]), std::string::npos) << applicant[phone];
    for (int page = 1; page <= 3; ++page)
        EXPECT_NE(PageText(pdf, page).find(std::to_string(page) + " / 3"), std::string::npos) << page;
}

TEST_F(CommandLineRun, SavedListIsTheOneTheWindowedRunSaves) {
    Settings({{"OutHouhou", 1}});
    const ExeResult windowed = Run({Csv()}, true);
    ASSERT_EQ(windowed.exitCode, 0);
    ASSERT_FALSE(QFileInfo::exists(MessageLog()));
    const QString list = Data(QStringLiteral("受講希望者.xlsx"));
    const QString fromWindow = Data(QStringLiteral("window.xlsx"));
    ASSERT_TRUE(QFile::rename(list, fromWindow));

    Settings({{"OutHouhou", 0}});  // the option wins over the stored method
    const ExeResult r = Run({QStringLiteral("--run"), QStringLiteral("--output=save"), Csv()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, list.toStdString() + "\n");
    // The same parts with the same bytes once unpacked: the writer compresses in pieces on
    // several threads, so the packed bytes may differ where the contents do not.
    QProcess compare;
    compare.start(QStringLiteral("python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys, zipfile\n"
                                  "a, b = (zipfile.ZipFile(p) for p in sys.argv[1:])\n"
                                  "same = a.namelist() == b.namelist() and all(a.read(n) == b.read(n) for n in a.namelist())\n"
                                  "sys.exit(0 if same else 1)"),
                   list, fromWindow});
    ASSERT_TRUE(compare.waitForFinished(60000));
    EXPECT_EQ(compare.exitCode(), 0) << "the two lists differ";

    // Run again: the list of the same name is replaced, and the answer is said.
    const ExeResult again = Run({QStringLiteral("--run"), QStringLiteral("--output=save"), Csv()});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.err.find("上書きしますか " + StringText(StringId::CliAnsweredYes)), std::string::npos) << again.err;
}

TEST_F(CommandLineRun, RefusedRunsSayWhyAndEndWithTheirStatus) {
    const struct {
        const char* name;
        QStringList args;
        int status;
        std::string said;
    } cases[] = {
        {"bad template name", {"--run", "--output=save", "--template", "無いテンプレート", Csv()}, 1, "「無いテンプレート」というテンプレート"},
        {"missing file", {"--run", "--output=save", Data("無い.csv")}, 1, "無い.csvが見つかりません"},
        {"show needs a desktop", {"--run", Csv()}, 1, "コマンドラインでは使えません"},
        {"unknown sort key", {"--run", "--output=save", "--sort", "勤務先", Csv()}, 1, "「勤務先」は並べ替えのキーにできません"},
        {"unknown option", {"--run", "--copies=2", Csv()}, 1, "--copies=2というオプションはありません"},
        {"title that is no file name", {"--run", "--output=pdf", "--title", "4/1", Csv()}, 1, "「4/1」は見出しにできません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExeResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("quillo: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    EXPECT_TRUE(QDir(Data({})).entryList(QDir::Files) == QStringList{QString::fromStdString(ApplicantsCsv)});
}

TEST_F(CommandLineRun, UnwritableFolderKeepsTheOldPdfAndEndsWithTwo) {
    const QString pdf = Data(QStringLiteral("受講希望者.pdf"));
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ReadOnlyFolder readOnly(Data({}).toStdString());
    if (!readOnly.Usable()) GTEST_SKIP() << "the folder cannot be made read-only here";
    const ExeResult r = Run({QStringLiteral("--run"), QStringLiteral("--output"), QStringLiteral("pdf"), Csv()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(StringText(StringId::SaveNoSpace).substr(0, 12)), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

// An office suite that fails is told by its message and its exit status, in the user's words.
TEST_F(CommandLineRun, ABrokenOfficeSuiteIsToldByItsExitStatus) {
    const QString suite = home.filePath(QStringLiteral("soffice"));
    {
        QFile f(suite);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho 'Error: source file could not be loaded' >&2\nexit 81\n");
    }
    QFile::setPermissions(suite, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    extraEnv[QStringLiteral("QUILLO_SOFFICE")] = suite;
    const ExeResult r = Run({QStringLiteral("--run"), QStringLiteral("--output"), QStringLiteral("pdf"), Csv()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, ErrorLines("LibreOfficeの終了コード: 81\n" + StringText(StringId::ConversionFailed)) +
                         ErrorLines(StringText(StringId::CliListNotMade)));
    EXPECT_FALSE(QFileInfo::exists(Data(QStringLiteral("受講希望者.pdf"))));
}

// The first run after installing, before the settings window set a template folder: the message
// says what is missing and how to mend it; a template file given by its path needs no folder.
TEST_F(CommandLineRun, WithoutATemplateFolderTheRunSaysHowAndATemplateFileWorks) {
    ASSERT_TRUE(QFile::remove(ConfigFile()));
    for (const QStringList& args : {QStringList{"--run", "--output=save", Csv()},
                                    QStringList{"--run", "--output=save", "--template", QString::fromStdString(TwoRowTemplate), Csv()}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ExeResult r = Run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, ErrorLines(StringText(StringId::CliNoTemplateFolder)) + ErrorLines(StringText(StringId::CliListNotMade)));
    }
    const QString file = QString::fromStdString(ProgramDir() + TwoRowTemplate + ".TLT");
    const ExeResult r = Run({"--run", "--output=save", "--sort", "2:desc", "--template", file, Csv()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, Data(QStringLiteral("受講希望者.xlsx")).toStdString() + "\n");
    const ExeResult missing = Run({"--run", "--output=save", "--template", Data(QStringLiteral("無い.TLT")), Csv()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("無い.TLT"), std::string::npos) << missing.err;
}

// The settings window lists template names in upper case while each file keeps its own letter
// case: --template finds the file in any of them.
TEST_F(CommandLineRun, TemplateNameIsFoundInAnyLetterCase) {
    const QString folder = home.filePath(QStringLiteral("templates/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(ProgramDir() + TwoRowTemplate + ".TLT"), folder + "Meibo.TLT"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(ProgramDir() + MunicipalityCodes), folder + QString::fromStdString(MunicipalityCodes)));
    Settings({{"TemplateFolder", folder}, {"TemplateName", "Other"}});
    for (const char* name : {"MEIBO", "meibo", "Meibo"}) {
        SCOPED_TRACE(name);
        const ExeResult r = Run({"--run", "--output=save", "--template", name, Csv()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
    }
}

TEST_F(CommandLineRun, HeldLockEndsWithThree) {
    QLockFile lock(runtime.filePath(QStringLiteral("Quillo.lock")));
    ASSERT_TRUE(lock.tryLock(0));
    const ExeResult r = Run({QStringLiteral("--run"), QStringLiteral("--output=save"), Csv()});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("quillo: 既に起動しています"), std::string::npos) << r.err;
    EXPECT_FALSE(QFileInfo::exists(Data(QStringLiteral("受講希望者.xlsx"))));
}

TEST_F(CommandLineRun, WithoutADesktopTheWindowsSayInJapaneseThatTheCommandLineWorks) {
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("-h")}, QStringList{Csv()}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ExeResult r = Run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, ErrorLines(StringText(StringId::NoDesktop)));  // nothing of the toolkit's
    }
}

TEST_F(CommandLineRun, WithoutARuntimeFolderTheRunIsQuiet) {
    QProcess p;
    QProcessEnvironment env = Environment(false);
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    p.setProcessEnvironment(env);
    p.start(exe, {QStringLiteral("--run"), QStringLiteral("--output=save"), Csv()});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardError().toStdString(), "");  // no toolkit warning
}

TEST_F(CommandLineRun, HelpAndVersionNeedNoLockAndNoDisplay) {
    QLockFile lock(runtime.filePath(QStringLiteral("Quillo.lock")));
    ASSERT_TRUE(lock.tryLock(0));
    const ExeResult help = Run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("quillo --run [オプション] ファイル…"), std::string::npos);
    const ExeResult version = Run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("quillo (クイロ) ", 0), 0u) << version.out;
}

}  // namespace
}  // namespace quillo::test
