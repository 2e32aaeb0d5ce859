/*
 * Checks that SettingsStore keeps its values in an INI file named after the executable, under the
 * private config home. Absent keys read as each caller's default and are not written back.
 * Integers across the whole int32 range and Japanese strings read back unchanged. Text that is not
 * a plain decimal int32 reads as the default. Every read reflects the file as it is now, not a
 * cached copy. The helpers below write that file directly, so tests can plant values the store
 * never wrote.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

#include "base/AppName.h"
#include "base/SettingsStore.h"
#include "support/PrivateConfigHome.h"

using namespace quillo;

namespace {

// Computed once at startup; tests that need the private home assert this before touching the
// store.
const bool kConfigHomeSet = !test::PrivateConfigHome().empty();

// The file the store is expected to use, built as <config home>/<folder>/<ApplicationName()>.conf.
QString SettingsFile() {
    return QString::fromStdString(test::PrivateConfigHome()) + "/Vantorel/" + ApplicationName() + ".conf";
}

// Creates the folder first, then appends the bytes verbatim. The ASSERT inside a void helper only
// returns from this helper.
void AppendRaw(const QByteArray& text) {
    QDir().mkpath(QFileInfo(SettingsFile()).path());
    QFile f(SettingsFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write(text);
}

}  // namespace

TEST(SettingsStore, LivesInTheVantorelIniFileNamedAfterTheExecutable) {
    ASSERT_TRUE(kConfigHomeSet);
    // The file name follows the binary's own base name, so a renamed executable gets its own
    // settings.
    EXPECT_EQ(ApplicationName(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    SettingsStore::WriteInt("Setting", "PrintSuu", 3);
    SettingsStore::WriteString("Last", "DspTime", "0h1m2s");
    QFile f(SettingsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << SettingsFile().toStdString();
    const QByteArray ini = f.readAll();
    EXPECT_TRUE(ini.contains("[Setting]")) << ini.constData();
    EXPECT_TRUE(ini.contains("PrintSuu=3")) << ini.constData();
    EXPECT_TRUE(ini.contains("[Last]")) << ini.constData();
}

TEST(SettingsStore, MissingValuesGiveTheCallersDefaultAndAreNeverWritten) {
    EXPECT_EQ(SettingsStore::ReadInt("Setting", "OutHouhou", 1), 1);
    EXPECT_EQ(SettingsStore::ReadInt("Setting", "OutHouhou", 2), 2);  // each reader its own default
    EXPECT_EQ(SettingsStore::ReadString("Last", "DspCntPage", "件数・ページ数とも不明"), "件数・ページ数とも不明");
    QFile f(SettingsFile());
    // If no earlier write created the file, there is nothing to inspect and the reads above were
    // enough.
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray ini = f.readAll();
        EXPECT_FALSE(ini.contains("OutHouhou"));
        EXPECT_FALSE(ini.contains("DspCntPage"));
    }
}

TEST(SettingsStore, SignedIntegersAndJapaneseStringsRoundTrip) {
    // The range ends check that the sign and full width survive. The default 77 must never come
    // back.
    for (int32_t v : {0, -1, 1000, 10000, INT32_MIN, INT32_MAX}) {
        SettingsStore::WriteInt("Setting", "Key1Cmb", v);
        EXPECT_EQ(SettingsStore::ReadInt("Setting", "Key1Cmb", 77), v);
    }
    // Backslashes, a comma, an empty string and a leading space are the values INI syntax could
    // quote or trim. Each must return exactly as written.
    for (const std::string s : {"C:\\テンプレート\\", "/home/u/テンプレート/", "12 件、3 ページ", "a,b", "", " lead"}) {
        SettingsStore::WriteString("Setting", "TemplateFolder", s);
        EXPECT_EQ(SettingsStore::ReadString("Setting", "TemplateFolder", "x"), s);
    }
}

TEST(SettingsStore, ValuesOfTheWrongTypeReadAsTheDefault) {
    // Huge is 2^32 and Below is INT32_MIN - 1, so both overflow int32.
    AppendRaw("\n[Broken]\nText=abc\nMixed=12abc\nHuge=4294967296\nBelow=-2147483649\nHex=0x10\n"
              "List=a,b\nSpaced= 42 \nNegative=-7\n");
    // Only Spaced and Negative parse: " 42 " is trimmed to 42 and -7 stays -7. Hex, a list,
    // trailing letters and out-of-range values all give the default 5.
    const struct {
        const char* name;
        int32_t expected;
    } cases[] = {
        {"Text", 5}, {"Mixed", 5}, {"Huge", 5}, {"Below", 5}, {"Hex", 5}, {"List", 5}, {"Spaced", 42}, {"Negative", -7},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsStore::ReadInt("Broken", c.name, 5), c.expected) << c.name;
    // "a,b" is not taken as one string, so the string read also falls back. The integer-looking -7
    // still reads as the text "-7".
    EXPECT_EQ(SettingsStore::ReadString("Broken", "List", "def"), "def");
    EXPECT_EQ(SettingsStore::ReadString("Broken", "Negative", "def"), "-7");
}

TEST(SettingsStore, NothingIsCachedBetweenCalls) {
    SettingsStore::WriteInt("Last", "ListH", 100);
    EXPECT_EQ(SettingsStore::ReadInt("Last", "ListH", 0), 100);
    // Another process changes the file: the next read sees it.
    QFile f(SettingsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray ini = f.readAll();
    f.close();
    // Edits the file behind the store's back, as another process would.
    ini.replace("ListH=100", "ListH=250");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(ini);
    // Another process writes later than this one did: within the same millisecond and at the
    // same size the change could not be told from the file.
    f.flush();
    f.setFileTime(QDateTime::currentDateTime().addSecs(2), QFileDevice::FileModificationTime);
    f.close();
    // Reading 250 here rather than 100 shows the store reopened the file.
    EXPECT_EQ(SettingsStore::ReadInt("Last", "ListH", 0), 250);
}
