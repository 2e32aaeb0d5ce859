// Listing the templates of a real folder.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "manage/TemplateList.h"

namespace quillo {
namespace {

using ::testing::UnorderedElementsAre;

// The path is bytes decoded with QFile::decodeName, so names that are not text on this system can
// still be made; the ASSERT only leaves Touch, not the test.
void Touch(const QByteArray& path) {
    QFile f(QFile::decodeName(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.constData();
}

TEST(ListTemplateNames, NamesOfTheFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray d = QFile::encodeName(dir.path()) + "/";
    for (const char* name : {"Sample.tlt", "A.B.TLT", ".TLT", "名簿.TLT", "ａｂｃ.tlt", "notes.txt", "TLT", "x.tltx"})
        Touch(d + name);
    // A directory whose name ends in .TLT must not be listed.
    QDir(dir.path()).mkdir("X.TLT");
    Touch(d + "\x96\xbc\x95\xeb.TLT");  // a name in CP932 bytes: not text on this system

    // Names are upper-cased, full-width letters included; A.B.TLT, the directory and the CP932
    // name are left out, and .TLT lists as an empty name.
    EXPECT_THAT(ListTemplateNames(dir.path().toStdString()),
                UnorderedElementsAre("SAMPLE", "", "名簿", "ＡＢＣ"));
    EXPECT_THAT(ListTemplateNames(dir.path().toStdString() + "/"),
                UnorderedElementsAre("SAMPLE", "", "名簿", "ＡＢＣ"));
    // A folder that does not exist lists nothing rather than failing.
    EXPECT_TRUE(ListTemplateNames(dir.path().toStdString() + "/none").empty());
}

TEST(ListTemplateNames, EmptyFolderListsTheCurrentFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Touch(QFile::encodeName(dir.path()) + "/here.TLT");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const std::vector<std::string> names = ListTemplateNames("");
    // The current folder is restored before the check, so a failed expectation does not leave it
    // in the temporary folder.
    QDir::setCurrent(before);
    EXPECT_THAT(names, UnorderedElementsAre("HERE"));
}

}  // namespace
}  // namespace quillo
