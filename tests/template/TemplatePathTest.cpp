// Template names against the files of the template folder: the names are shown upper-cased, the
// files keep their own letter case.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "template/TemplatePath.h"

namespace quillo {
namespace {

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(TemplatePath, UpperCaseNamesAsTheListsShowThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"Sample.tlt", "SAMPLE.TLT"}, {"ａｂｃ", "ＡＢＣ"}, {"名簿abc", "名簿ABC"},
        {"αβ", "ΑΒ"},                 {"ß", "ß"},        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(UpperCaseName(in), out) << in;
}

TEST(TemplatePath, FindsTheFileWhateverItsLetterCase) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    EXPECT_EQ(TemplatePath(folder + "/", "a"), folder + "/a.TLT");  // none yet: the path as built
    EXPECT_EQ(TemplatePath(folder, "a"), folder + "/a.TLT");

    Touch(dir.path() + "/Sample.tlt");
    Touch(dir.path() + "/ａｂｃ.TLT");
    EXPECT_EQ(TemplatePath(folder, "SAMPLE"), folder + "/Sample.tlt");
    EXPECT_EQ(TemplatePath(folder, "ＡＢＣ"), folder + "/ａｂｃ.TLT");

    // The exact name wins over another letter case.
    Touch(dir.path() + "/SAMPLE.TLT");
    EXPECT_EQ(TemplatePath(folder, "SAMPLE"), folder + "/SAMPLE.TLT");
    EXPECT_EQ(TemplatePath(folder, "Sample"), folder + "/Sample.tlt");

    // A folder of the name is not a template file.
    QDir(dir.path()).mkdir("X.TLT");
    EXPECT_EQ(TemplatePath(folder, "x"), folder + "/x.TLT");
}

}  // namespace
}  // namespace quillo
