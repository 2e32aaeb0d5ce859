// The manual the build puts beside the executable: a PDF under the name the program opens, with
// searchable Japanese text, every chapter of the source starting a page of its own, a table of
// contents whose page numbers are the chapters' real pages, and the pictures of the windows.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <map>

#include "base/StringTable.h"

namespace {

QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(2000);
        ADD_FAILURE() << program.toStdString() << " did not end";
        return {};
    }
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString ManualPath() {
    return QStringLiteral(QUILLO_BINARY_DIR "/") + QString::fromStdString(quillo::StringText(quillo::StringId::ManualName)) +
           QStringLiteral(".pdf");
}

int PageCount(const QString& pdf) {
    const auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                       .match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The lines of text shown on a page, top to bottom, words joined by one blank. Only what lies in
// the text area counts: a line of a block that runs on over a page break is also drawn, clipped
// away, in the margin of the neighbouring page.
QStringList ShownLines(const QString& pdf, int page) {
    const QString xml = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                          QString::number(page), QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"[-0-9.]+\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    constexpr double textTop = 50, textBottom = 781;  // points: the 18 mm top margin, the foot of the text
    std::map<int, std::map<double, QString>> rows;      // y (whole points) -> x -> word
    for (auto m = word.globalMatch(xml); m.hasNext();) {
        const auto w = m.next();
        const double y = w.captured(2).toDouble();
        if (y < textTop || w.captured(3).toDouble() > textBottom) continue;
        int key = static_cast<int>(y);
        if (!rows.count(key) && rows.count(key - 1)) key -= 1;  // the same line, a hair lower
        rows[key][w.captured(1).toDouble()] = w.captured(4);
    }
    QStringList lines;
    for (const auto& [y, words] : rows) {
        QStringList parts;
        for (const auto& [x, text] : words) parts << text;
        lines << parts.join(QLatin1Char(' '));
    }
    return lines;
}

// Text without its blanks: the PDF's text breaks words where the source has none.
QString Bare(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// The source's level-1 headings after the cover and the contents: the chapters.
QStringList Chapters() {
    QFile f(QStringLiteral(QUILLO_SOURCE_DIR "/manual/Manual.md"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList headings;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("# "))) headings << line.mid(2).trimmed();
    EXPECT_GT(headings.size(), 2);
    return headings.mid(2);
}

TEST(Manual, ChaptersStartTheirOwnPagesAsTheContentsSay) {
    const QString pdf = ManualPath();
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << pdf.toStdString();
    const int pages = PageCount(pdf);
    const QStringList chapters = Chapters();
    ASSERT_GE(pages, chapters.size() + 2);

    // Where each chapter's heading is the first line of a page.
    std::map<QString, int> startPage;
    for (int p = 1; p <= pages; ++p) {
        const QStringList lines = ShownLines(pdf, p);
        for (const QString& c : chapters)
            if (!lines.isEmpty() && Bare(lines.first()) == Bare(c)) startPage[c] = p;
    }
    // The contents (page 2): one line a chapter, its page number at the end.
    const QStringList contents = ShownLines(pdf, 2);
    int previous = 2;
    for (const QString& c : chapters) {
        SCOPED_TRACE(c.toStdString());
        ASSERT_TRUE(startPage.count(c)) << "no page starts with this chapter";
        EXPECT_GT(startPage[c], previous);
        previous = startPage[c];
        int listed = 0;
        for (const QString& line : contents)
            if (Bare(line).startsWith(Bare(c)) && Bare(line) != Bare(c)) listed = line.section(QLatin1Char(' '), -1).toInt();
        EXPECT_EQ(listed, startPage[c]) << "the contents give another page";
    }
}

TEST(Manual, ShowsThePicturesOfTheWindowsItNames) {
    QFile f(QStringLiteral(QUILLO_SOURCE_DIR "/manual/Manual.md"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const int named = QString::fromUtf8(f.readAll()).count(QStringLiteral("(window:"));
    ASSERT_GT(named, 0);
    // pdfimages -list: two heading lines, then one line an image.
    const QStringList lines = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), ManualPath()})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_GE(lines.size() - 2, named);
}

}  // namespace
