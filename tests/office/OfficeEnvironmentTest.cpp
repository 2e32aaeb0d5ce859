// What every office-suite child is given: a locale it can use, file URLs that hold any name, and
// a font configuration of the program's own; and conversions of Japanese and CP932 names under
// the locales a user may have.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>

#include <sys/stat.h>

#include "base/Cp932.h"
#include "base/FontAliases.h"
#include "office/DeliveryTestSupport.h"
#include "office/LibreOfficeRunner.h"
#include "office/OfficeEnvironment.h"
#include "support/Sjis.h"

using namespace quillo;
using namespace quillo::test;

namespace {

QProcessEnvironment Env(std::initializer_list<std::pair<const char*, const char*>> vars) {
    QProcessEnvironment env;
    for (const auto& [k, v] : vars) env.insert(QString::fromLatin1(k), QString::fromLatin1(v));
    return env;
}

}  // namespace

TEST(OfficeEnvironment, ALocaleTheMachineLacksOrThatIsNotUtf8IsReplaced) {
    const struct {
        QProcessEnvironment env;
        bool usable;
    } cases[] = {
        {Env({{"LANG", "C.UTF-8"}}), true},
        {Env({{"LC_ALL", "C.UTF-8"}, {"LANG", "xx_YY.UTF-8"}}), true},  // LC_ALL decides alone
        {Env({{"LANG", "C"}}), false},
        {Env({}), false},                                              // the C locale
        {Env({{"LANG", "xx_YY.UTF-8"}}), false},                        // not generated here
        {Env({{"LANG", "C.UTF-8"}, {"LC_MESSAGES", "xx_YY.UTF-8"}}), false},
        {Env({{"LC_ALL", "POSIX"}}), false},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env.toStringList().join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(UsableUtf8Locale(c.env), c.usable);
        const QProcessEnvironment child = OfficeEnvironment(c.env, dir.path());
        EXPECT_TRUE(UsableUtf8Locale(child));
        if (c.usable) {
            EXPECT_EQ(child.value("LC_ALL"), c.env.value("LC_ALL"));
        }
    }
}

TEST(OfficeEnvironment, FileUrlsHoldEveryByteOfAName) {
    EXPECT_EQ(FileUrl("/tmp/a b/日本.xlsx"), "file:///tmp/a%20b/%E6%97%A5%E6%9C%AC.xlsx");
    EXPECT_EQ(FileUrl("/x/" + Sjis("日本") + "\"),%.xls"), "file:///x/%93%FA%96%7B%22%29%2C%25.xls");
}

TEST(OfficeEnvironment, TheFontConfigurationIncludesTheInheritedOneAndTheAliases) {
    QTemporaryDir dir;
    const QProcessEnvironment child =
        OfficeEnvironment(Env({{"LANG", "C.UTF-8"}, {"FONTCONFIG_FILE", "/opt/x&y/fonts.conf"}}), dir.path());
    const QString file = child.value("FONTCONFIG_FILE");
    EXPECT_EQ(file, dir.path() + "/fonts.conf");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string text = f.readAll().toStdString();
    EXPECT_NE(text.find("<include ignore_missing=\"yes\">/opt/x&amp;y/fonts.conf</include>"), std::string::npos) << text;
    EXPECT_NE(text.find("<family>ＭＳ Ｐゴシック</family><prefer><family>IPAPGothic</family>"), std::string::npos) << text;
    EXPECT_NE(std::string(FontAliasesConf()).find("MS UI Gothic"), std::string::npos);

    // Without a file of the user's, the system's own configuration is the one included.
    const QProcessEnvironment plain = OfficeEnvironment(Env({{"LANG", "C.UTF-8"}}), dir.path());
    QFile g(plain.value("FONTCONFIG_FILE"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_TRUE(g.readAll().contains("<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"));
    g.close();

    // Started from a child that reads ours already, the file never includes itself.
    const QProcessEnvironment again = OfficeEnvironment(child, dir.path());
    QFile h(again.value("FONTCONFIG_FILE"));
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    EXPECT_FALSE(h.readAll().contains((">" + dir.path() + "/fonts.conf</include>").toUtf8()));

    // A PDF only draws the fonts: its child reads the configuration it would read anyway.
    EXPECT_FALSE(OfficeEnvironment(Env({{"LANG", "C.UTF-8"}}), dir.path(), FontNames::DrawnOnly).contains("FONTCONFIG_FILE"));
}

TEST(OfficeEnvironment, JapaneseAndCp932NamesConvertUnderEveryLocale) {
    ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
    QTemporaryDir tmp;
    const std::string fods = std::string(QUILLO_SOURCE_DIR) + "/tests/capture/fixtures/lo_standard.fods";
    const std::string utf8Folder = tmp.path().toStdString() + "/見本 フォルダ";
    const std::string sjisFolder = tmp.path().toStdString() + "/" + Sjis("見本");
    ASSERT_EQ(::mkdir(utf8Folder.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(sjisFolder.c_str(), 0700), 0);
    const std::string inputs[] = {utf8Folder + "/講習 一覧表.fods", sjisFolder + "/" + Sjis("講習一覧表") + ".fods"};
    for (const std::string& in : inputs) {
        std::ifstream from(fods, std::ios::binary);
        std::ofstream(in, std::ios::binary) << from.rdbuf();
    }
    for (const char* lang : {"C", "ja_JP.UTF-8", "C.UTF-8"}) {
        ScopedEnv langVar("LANG", std::string(lang)), all("LC_ALL", std::nullopt), ctype("LC_CTYPE", std::nullopt);
        for (const std::string& in : inputs) {
            SCOPED_TRACE(std::string(lang) + " " + in);
            std::string out;
            try {
                out = LibreOfficeRunner::Convert(in, utf8Folder + "/出力 " + lang, "xlsx");
            } catch (const LibreOfficeError& e) {
                ADD_FAILURE() << e.what();
                continue;
            }
            // The result is named after the input, byte for byte.
            const std::string name = in.substr(in.rfind('/') + 1);
            EXPECT_EQ(out, utf8Folder + "/出力 " + lang + "/" + name.substr(0, name.size() - 5) + ".xlsx");
            struct stat st;
            EXPECT_EQ(::stat(out.c_str(), &st), 0);
        }
    }
}
