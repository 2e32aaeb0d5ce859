/*
 * Tests the binary template file against byte offsets worked out independently of the code under
 * test. The file is a 3892-byte header followed by one 536-byte record per cell. The record count
 * is read from a big-endian field at 3888, not from the little-endian count in the first two
 * bytes. The tests check exact round trips, out-of-range values refused with a message while the
 * model is left unchanged, loading at the limits, and saves that fail without harming the existing
 * file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <bit>
#include <csignal>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

#include "base/Cp932.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateFile.h"
#include "support/Sjis.h"

using namespace quillo;
using quillo::test::ScriptedMessenger;

namespace {

using test::Sjis;

// Little-endian readers of the file image, independent of the code under test.
uint64_t Le(const QByteArray& b, int at, int size) {
    // Builds the value from the highest byte down, so the byte at `at` ends up least significant.
    uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
double F64(const QByteArray& b, int at) { return std::bit_cast<double>(Le(b, at, 8)); }
// Reads up to the first NUL, so the string field must hold a terminator inside the image.
std::string Str(const QByteArray& b, int at) { return std::string(b.constData() + at); }

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // ASSERT in a void helper only leaves this helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TemplateModel KnownModel() {
    // Every field gets a non-default value, padding included, so a field written at the wrong
    // offset or left out shows up as a mismatch.
    TemplateModel m;
    TemplateLayout& l = m.layout;
    l.cellCount = 2;
    l.columnCount = 7;
    l.rowCount = 12;
    // Padding bytes are kept as well: the file must reproduce them, not zero them.
    l.pad6 = {0xAA, 0xBB};
    l.columnEdge[0] = 64.5;
    l.columnEdge[99] = -1.25;
    l.rowEdge[0] = 18.0;
    l.columnWidth[0] = 8.38;
    l.rowHeight[99] = 13.5;
    l.headingRows = 3;
    l.tiersPerPage = 20;
    l.rowsPerTier = 2;
    l.pad3214 = {0x11, 0x22};
    l.paperSize = 9;
    l.orientation = 2;
    l.leftMargin = 1.5;
    l.rightMargin = 2.5;
    l.topMargin = 3.5;
    l.bottomMargin = 4.5;
    // Negative values here, and in centerVertically and the borders, check that signed fields keep
    // their sign through the little-endian bytes.
    l.zoom = -100;
    l.pad3258 = {1, 2, 3, 4, 5, 6};
    l.headerMargin = 0.75;
    l.footerMargin = 0.8;
    l.centerHorizontally = 1;
    l.centerVertically = -1;
    SetFixedString(l.leftHeader, Sjis("&D 左"));
    SetFixedString(l.rightFooter, Sjis("表"));
    // Only the second record is filled; the first stays a default cell, so record offsets are
    // checked at 3892 + 536.
    TemplateCell& c = m.cells[1];
    c.left = -3;
    // A value over 16 bits shows that top is stored in four bytes.
    c.top = 70000;
    c.right = 100;
    c.bottom = 120;
    c.column = 5;
    c.row = 4;
    c.columnSpan = 2;
    c.rowSpan = 3;
    c.bold = 1;
    c.fontSize = 11;
    SetFixedString(c.fontName, Sjis("ＭＳ Ｐゴシック"));
    c.textFormat = FormatCenter | FormatVCenter | FormatSingleLine;
    c.border = {1, 2, -4138, 4, 0, -1};
    c.wrapText = 1;
    c.shrinkToFit = 0;
    c.interiorColor = -4142;
    SetFixedString(c.text, Sjis("*F12"));
    c.pad262 = {0xCD, 0xEF};
    c.isFieldCell = 1;
    c.fieldNumber = RunningNumberField;
    SetFixedString(c.codeFilePath, Sjis("/data/青森県内市町村コード.csv"));
    c.pad530 = {0x5A, 0xA5};
    c.codeConversion = 1;
    return m;
}

// The image with `size` little-endian bytes at `at` set to v.
QByteArray Patched(QByteArray b, int at, int size, uint32_t v) {
    // Writes only the low `size` bytes of v, so the record fields can be patched with 4 bytes and
    // the layout counts with 2.
    for (int i = 0; i < size; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    return b;
}

// A template of n field cells, one per column of the first rows.
TemplateModel FieldCells(int n) {
    TemplateModel m;
    m.layout.cellCount = static_cast<uint16_t>(n);
    // 100 columns make every cell land in row 0 for n up to 100, and row 1 beyond that; two rows
    // per tier keep row 1 inside the sheet.
    m.layout.columnCount = 100;
    m.layout.rowCount = 2;
    m.layout.rowsPerTier = 2;
    m.layout.tiersPerPage = 1;
    for (int i = 0; i < n; ++i) {
        m.cells[i].column = i % 100;
        m.cells[i].row = i / 100;
        m.cells[i].isFieldCell = 1;
    }
    return m;
}

}  // namespace

TEST(TemplateFile, WritesEveryFieldAtItsOffset) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/名簿.TLT";
    ScriptedMessenger msg;
    ASSERT_TRUE(WriteTemplate(path, KnownModel(), msg));
    EXPECT_TRUE(msg.shown.empty());
    const QByteArray b = ReadAll(QString::fromStdString(path));
    // Header plus two records: 3892 + 1072 = 4964 bytes.
    ASSERT_EQ(b.size(), 3892 + 2 * 536);

    EXPECT_EQ(Le(b, 0, 2), 2u);
    EXPECT_EQ(Le(b, 2, 2), 7u);
    EXPECT_EQ(Le(b, 4, 2), 12u);
    // pad6 = {0xAA, 0xBB} read little-endian gives 0xBBAA.
    EXPECT_EQ(Le(b, 6, 2), 0xBBAAu);
    EXPECT_EQ(F64(b, 8), 64.5);
    EXPECT_EQ(F64(b, 8 + 99 * 8), -1.25);
    // Each edge or size array holds 100 doubles (800 bytes), so the arrays start at 8, 808, 1608
    // and 2408, and the counts after them at 3208.
    EXPECT_EQ(F64(b, 808), 18.0);
    EXPECT_EQ(F64(b, 1608), 8.38);
    EXPECT_EQ(F64(b, 2408 + 99 * 8), 13.5);
    EXPECT_EQ(Le(b, 3208, 2), 3u);
    EXPECT_EQ(Le(b, 3210, 2), 20u);
    EXPECT_EQ(Le(b, 3212, 2), 2u);
    EXPECT_EQ(Le(b, 3214, 2), 0x2211u);
    EXPECT_EQ(Le(b, 3216, 4), 9u);
    EXPECT_EQ(Le(b, 3220, 4), 2u);
    EXPECT_EQ(F64(b, 3224), 1.5);
    EXPECT_EQ(F64(b, 3232), 2.5);
    EXPECT_EQ(F64(b, 3240), 3.5);
    EXPECT_EQ(F64(b, 3248), 4.5);
    EXPECT_EQ(static_cast<int16_t>(Le(b, 3256, 2)), -100);
    EXPECT_EQ(Le(b, 3258, 6), 0x060504030201u);
    EXPECT_EQ(F64(b, 3264), 0.75);
    EXPECT_EQ(F64(b, 3272), 0.8);
    EXPECT_EQ(Le(b, 3280, 4), 1u);
    EXPECT_EQ(static_cast<int32_t>(Le(b, 3284, 4)), -1);
    // The header and footer texts take 100 bytes each: rightFooter sits 500 bytes after leftHeader
    // and ends at the count field at 3888.
    EXPECT_EQ(Str(b, 3288), Sjis("&D 左"));
    EXPECT_EQ(Str(b, 3788), Sjis("表"));
    // The governing count: big-endian.
    EXPECT_EQ(b.mid(3888, 4), QByteArray("\x00\x00\x00\x02", 4));

    const int r = 3892 + 536;  // the second record
    EXPECT_EQ(static_cast<int32_t>(Le(b, r + 0, 4)), -3);
    EXPECT_EQ(Le(b, r + 4, 4), 70000u);
    EXPECT_EQ(Le(b, r + 12, 4), 120u);
    EXPECT_EQ(Le(b, r + 16, 4), 5u);
    EXPECT_EQ(Le(b, r + 20, 4), 4u);
    EXPECT_EQ(Le(b, r + 24, 4), 2u);
    EXPECT_EQ(Le(b, r + 28, 4), 3u);
    EXPECT_EQ(Le(b, r + 32, 4), 1u);
    EXPECT_EQ(Le(b, r + 36, 2), 11u);
    EXPECT_EQ(Str(b, r + 38), Sjis("ＭＳ Ｐゴシック"));
    // FormatCenter, FormatVCenter and FormatSingleLine together make 0x25 here.
    EXPECT_EQ(Le(b, r + 138, 2), 0x25u);
    EXPECT_EQ(Le(b, r + 140, 2), 1u);
    // The six border values take two bytes each from r + 140, so the third is at r + 144 and the
    // last at r + 150.
    EXPECT_EQ(static_cast<int16_t>(Le(b, r + 144, 2)), -4138);
    EXPECT_EQ(static_cast<int16_t>(Le(b, r + 150, 2)), -1);
    EXPECT_EQ(Le(b, r + 152, 4), 1u);
    EXPECT_EQ(Le(b, r + 156, 4), 0u);
    EXPECT_EQ(static_cast<int16_t>(Le(b, r + 160, 2)), -4142);
    EXPECT_EQ(Str(b, r + 162), "*F12");
    EXPECT_EQ(Le(b, r + 262, 2), 0xEFCDu);
    EXPECT_EQ(Le(b, r + 264, 4), 1u);
    // RunningNumberField is stored as 1001.
    EXPECT_EQ(Le(b, r + 268, 2), 1001u);
    EXPECT_EQ(Str(b, r + 270), Sjis("/data/青森県内市町村コード.csv"));
    EXPECT_EQ(Le(b, r + 530, 2), 0xA55Au);
    EXPECT_EQ(Le(b, r + 532, 4), 1u);

    // And back: the model read from the file equals the one written.
    TemplateModel loaded;
    ASSERT_TRUE(LoadTemplate(path, loaded, msg));
    // Comparing the re-encoded bytes checks every field of the loaded model at once, padding
    // included.
    EXPECT_EQ(EncodeTemplate(loaded), b);
    EXPECT_EQ(FixedString(loaded.cells[1].codeFilePath), Sjis("/data/青森県内市町村コード.csv"));
}

TEST(TemplateFile, CountIsBigEndianAndAnEmptyTemplateIs3892Bytes) {
    TemplateModel m;
    m.layout.cellCount = 300;
    QByteArray b = EncodeTemplate(m);
    ASSERT_EQ(b.size(), 3892 + 300 * 536);
    // 300 is 0x012C: its low byte comes first at the start, and its high byte first in the count
    // at 3888.
    EXPECT_EQ(b.left(2), QByteArray("\x2C\x01", 2));
    EXPECT_EQ(b.mid(3888, 4), QByteArray("\x00\x00\x01\x2C", 4));

    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/empty.TLT";
    TemplateModel empty;
    ScriptedMessenger msg;
    ASSERT_TRUE(WriteTemplate(path, empty, msg));
    EXPECT_EQ(ReadAll(QString::fromStdString(path)).size(), 3892);
    // The loaded-into model starts full, so this shows that a load replaces the layout rather than
    // merging with it.
    TemplateModel loaded = KnownModel();
    ASSERT_TRUE(LoadTemplate(path, loaded, msg));
    EXPECT_EQ(loaded.CellCount(), 0);
    EXPECT_EQ(loaded.layout.columnCount, 0);
}

TEST(TemplateFile, ArbitraryBytesRoundTripExactlyAndTheBigEndianCountGoverns) {
    // Every byte random: strings with garbage after their terminator, padding, NaN payloads.
    std::mt19937 rng(20240601);
    QByteArray image(3892 + 3 * 536, '\0');
    for (char& ch : image) ch = static_cast<char>(rng() & 0xFF);
    // Both counts agree on three records here; only the bytes a load checks against the sheet's
    // limits are set, and the rest stays random.
    image[0] = 3;
    image[1] = 0;
    image.replace(3888, 4, QByteArray("\x00\x00\x00\x03", 4));
    // Counts and cell places within what a sheet can have; everything else stays random.
    auto put32 = [&](int at, uint32_t v) { for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>(v >> (8 * i)); };
    // 40 columns and 60 rows; each record below sits at column 10 + k, row 20 + k, spanning 2
    // columns and 1 row, inside that sheet.
    image[2] = 40, image[3] = 0, image[4] = 60, image[5] = 0;            // columns, rows
    image[3208] = 5, image[3209] = 0, image[3212] = 3, image[3213] = 0;  // heading rows, rows per tier
    for (int k = 0; k < 3; ++k) {
        const int r = 3892 + k * 536;
        put32(r + 16, 10 + k), put32(r + 20, 20 + k), put32(r + 24, 2), put32(r + 28, 1);
    }

    QTemporaryDir dir;
    const QString in = dir.path() + "/in.TLT";
    const QString out = dir.path() + "/out.TLT";
    WriteAll(in, image);
    ScriptedMessenger msg;
    TemplateModel m;
    ASSERT_TRUE(LoadTemplate(in.toStdString(), m, msg));
    EXPECT_EQ(m.CellCount(), 3);
    ASSERT_TRUE(WriteTemplate(out.toStdString(), m, msg));
    // A byte-exact match shows that garbage after string terminators, padding and NaN bit patterns
    // all survive a load and a save.
    EXPECT_EQ(ReadAll(out), image);

    // First two bytes saying 5 while the count says 1: one record is loaded, the others stay.
    const TemplateCell thirdBefore = m.cells[2];
    // A file one record long whose first two bytes claim 5 records: only the big-endian count of 1
    // may decide how much is read.
    QByteArray one = image.left(3892 + 536);
    one[0] = 5;
    one.replace(3888, 4, QByteArray("\x00\x00\x00\x01", 4));
    // Only the low byte of record 0's left changes, so it shows that record 0 really was read
    // again.
    one[3892] = 0x7F;  // left of record 0 changes
    WriteAll(in, one);
    ASSERT_TRUE(LoadTemplate(in.toStdString(), m, msg));
    EXPECT_EQ(m.CellCount(), 1);
    EXPECT_EQ(m.cells[0].left & 0xFF, 0x7F);
    // Records past the new count are not cleared by a load; the third cell keeps its text from the
    // earlier load.
    EXPECT_EQ(std::memcmp(&m.cells[2].text, &thirdBefore.text, sizeof thirdBefore.text), 0);
    EXPECT_TRUE(msg.shown.empty());
}

TEST(TemplateFile, BrokenFilesAreRefusedAndLeaveTheModelAlone) {
    QTemporaryDir dir;
    // Every case changes this valid image in one place, so the listed fault is the only reason for
    // refusal.
    const QByteArray good = EncodeTemplate(KnownModel());
    auto withCount = [&](QByteArray b, QByteArray count) { return b.replace(3888, 4, count); };
    const struct {
        const char* what;
        QByteArray bytes;
        int id;
    } cases[] = {
        {"one byte short", good.left(good.size() - 1), 34078},
        {"header only", good.left(3892), 34078},
        {"shorter than the header", good.left(3000), 34078},
        {"empty", QByteArray(), 34078},
        {"count 1001", withCount(good, QByteArray("\x00\x00\x03\xE9", 4)) + QByteArray(999 * 536, 'x'), 34079},
        {"count in the high half", withCount(good, QByteArray("\x00\x01\x00\x02", 4)), 34079},
        // Values no captured sheet has: the list would read past the 100-entry arrays or
        // address rows outside the sheet.
        {"101 columns", Patched(good, 2, 2, 101), 34130},
        {"60000 rows", Patched(good, 4, 2, 60000), 34130},
        {"31 rows per tier", Patched(good, 3212, 2, 31), 34130},
        {"tier below row 100", Patched(Patched(good, 3208, 2, 98), 3212, 2, 3), 34130},
        {"cell in column 100", Patched(good, 3892 + 536 + 16, 4, 99), 34130},  // spans 2 columns
        {"negative row", Patched(good, 3892 + 20, 4, 0xFFFFFFFF), 34130},
        {"row span 0", Patched(good, 3892 + 28, 4, 0), 34130},
        {"row near the 32-bit end", Patched(good, 3892 + 536 + 20, 4, 0x7FFFFFFF), 34130},
        {"101 field cells", EncodeTemplate(FieldCells(101)), 34130},
    };
    for (const auto& c : cases) {
        const std::string path = dir.path().toStdString() + "/broken.TLT";
        WriteAll(QString::fromStdString(path), c.bytes);
        TemplateModel m = KnownModel();
        // With the count at 1 the encoding covers the header and one record, enough to show that a
        // refused load changed nothing.
        m.layout.cellCount = 1;
        const QByteArray before = EncodeTemplate(m);
        ScriptedMessenger msg;
        EXPECT_FALSE(LoadTemplate(path, m, msg)) << c.what;
        EXPECT_EQ(EncodeTemplate(m), before) << c.what;
        ASSERT_EQ(msg.Ids(), std::vector<int>{c.id}) << c.what;
        // Style 16 is used for the refusal messages, and the prefix is the path with a line break,
        // ahead of the message text.
        EXPECT_EQ(msg.shown[0].style, 16);
        EXPECT_EQ(msg.shown[0].prefix, path + "\n");
    }

    TemplateModel m = KnownModel();
    const QByteArray before = EncodeTemplate(m);
    ScriptedMessenger msg;
    const std::string missing = dir.path().toStdString() + "/無い.TLT";
    EXPECT_FALSE(LoadTemplate(missing, m, msg));
    EXPECT_EQ(EncodeTemplate(m), before);
    ASSERT_EQ(msg.Ids(), std::vector<int>{34008});
    // The shown text is the prefix followed by the message text for id 34008.
    EXPECT_EQ(msg.shown[0].text, missing + "\nファイルのオープンに失敗");
    EXPECT_EQ(msg.shown[0].style, 16);

    // A FIFO in the template's place is not waited on, and a name in CP932 bytes is shown decoded.
    const std::string fifo = dir.path().toStdString() + "/" + Sjis("名簿.TLT");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ScriptedMessenger msg2;
    // Opening a FIFO to read would block until a writer appears, so this returning at all shows
    // the FIFO is never waited on.
    EXPECT_FALSE(LoadTemplate(fifo, m, msg2));
    EXPECT_EQ(EncodeTemplate(m), before);
    ASSERT_EQ(msg2.Ids(), std::vector<int>{34008});
    EXPECT_EQ(msg2.shown[0].prefix, dir.path().toStdString() + "/名簿.TLT\n");
}

TEST(TemplateFile, ValuesAtTheLimitsLoad) {
    QTemporaryDir dir;
    const QByteArray good = EncodeTemplate(KnownModel());
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"100 columns and rows", Patched(Patched(good, 2, 2, 100), 4, 2, 100)},
        {"30 rows per tier under 70 heading rows", Patched(Patched(good, 3208, 2, 70), 3212, 2, 30)},
        {"a cell in the last column and row", Patched(Patched(good, 3892 + 16, 4, 99), 3892 + 20, 4, 99)},
        {"65535 tiers per page", Patched(good, 3210, 2, 65535)},
        {"100 field cells", EncodeTemplate(FieldCells(100))},
    };
    for (const auto& c : cases) {
        const std::string path = dir.path().toStdString() + "/limit.TLT";
        WriteAll(QString::fromStdString(path), c.bytes);
        TemplateModel m;
        ScriptedMessenger msg;
        EXPECT_TRUE(LoadTemplate(path, m, msg)) << c.what;
        EXPECT_EQ(EncodeTemplate(m), c.bytes) << c.what;
        EXPECT_TRUE(msg.shown.empty()) << c.what;
    }
}

TEST(TemplateFile, AFailedSaveNeverDestroysTheOldFile) {
    QTemporaryDir dir;
    const QString target = dir.path() + "/old.TLT";
    TemplateModel empty;
    const QByteArray old = EncodeTemplate(empty);
    WriteAll(target, old);

    // The file system refuses bytes past 4000 (a full disk, as far as the writer can tell).
    TemplateModel bigger = KnownModel();
    bigger.layout.cellCount = 3;
    ScriptedMessenger msg;
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the test
    // process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = WriteTemplate(target.toStdString(), bigger, msg);
    // The limit and handler are restored before any check, so a failing assertion cannot leave
    // later tests unable to write.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(msg.Ids(), std::vector<int>{34014});
    EXPECT_EQ(msg.shown.at(0).style, 16);
    EXPECT_EQ(ReadAll(target), old);
    // A single entry shows that the failed save left no other file behind in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.TLT"}) << "no temporary file left";

    // A folder that does not exist: the file cannot be created.
    ScriptedMessenger msg2;
    EXPECT_FALSE(WriteTemplate(dir.path().toStdString() + "/none/x.TLT", bigger, msg2));
    ASSERT_EQ(msg2.Ids(), std::vector<int>{34077});
    EXPECT_EQ(msg2.shown[0].style, 64);
    // Unlike the load messages, this one has style 64 and no path in front of its text.
    EXPECT_EQ(msg2.shown[0].text, "ファイルのオープンに失敗\nフォルダに書き込みアクセス権がない可能性があります");

    // A target that is a folder stays a folder, and the failure is reported.
    QDir(dir.path()).mkdir("folder.TLT");
    ScriptedMessenger msg3;
    EXPECT_FALSE(WriteTemplate(dir.path().toStdString() + "/folder.TLT", bigger, msg3));
    EXPECT_EQ(msg3.shown.size(), 1u);
    EXPECT_TRUE(QFileInfo(dir.path() + "/folder.TLT").isDir());

    // The successful save replaces the file completely.
    ScriptedMessenger msg4;
    ASSERT_TRUE(WriteTemplate(target.toStdString(), bigger, msg4));
    // The larger model overwrites the 3892-byte file entirely, so nothing of the old one remains.
    EXPECT_EQ(ReadAll(target), EncodeTemplate(bigger));
}
