/*
 * Test helpers that locate and build sample workbooks for the capture tests. `Sample` turns a file
 * name into a path inside one temporary folder. `OpenpyxlSamples` fills that folder once per test
 * program by running a Python script. `WriteZip` and `MinimalParts` are used together: a test
 * takes the minimal parts, replaces the XML part it is about, and writes the map out as an .xlsx
 * archive.
 */
#pragma once
// Sample workbooks for the capture tests: the ones a third-party writer (openpyxl) makes from
// make_samples.py, the office suite's conversions of the .fods fixtures, and small hand-made
// archives for the reader's corner cases.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <zip.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "base/Cp932.h"
#include "support/Sjis.h"

namespace quillo::test {

// QUILLO_SOURCE_DIR is a compile-time definition, so tests find their scripts and fixtures without
// depending on the working directory.
inline std::string SourceDir() { return QUILLO_SOURCE_DIR; }

// UTF-8 literal -> CP932 bytes, as the session hands texts out.

// The folder holding the openpyxl samples, written once per test program.
inline std::string OpenpyxlSamples() {
    // The folder lives in a function-local static for the rest of the test program, so the script
    // runs only on the first call. The folder is removed when the program exits.
    static std::unique_ptr<QTemporaryDir> dir;
    // `dir` is set before the script runs, so a failed generation is not retried. Every later call
    // returns the same, possibly incomplete, folder.
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        QProcess p;
        // The script receives the target folder as its only argument and writes the sample
        // workbooks into it.
        p.start(QStringLiteral("/usr/bin/python3"),
                {QString::fromStdString(SourceDir() + "/tests/capture/make_samples.py"), dir->path()});
        // Waits at most 60 seconds. A script that hangs is killed, and the timeout is reported
        // through the check below.
        const bool done = p.waitForFinished(60000);
        if (!done) p.kill();
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // yields a string. The failure is recorded with the script's stderr, and the path is still
        // returned.
        EXPECT_TRUE(done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            << p.readAllStandardError().toStdString();
    }
    return dir->path().toStdString();
}

// Only joins the folder and the name; it does not check that the script produced this file.
inline std::string Sample(const std::string& name) { return OpenpyxlSamples() + "/" + name; }

// Writes a zip archive with the given parts (name -> bytes) to `path`.
inline void WriteZip(const std::string& path, const std::map<std::string, std::string>& parts) {
    // ZIP_TRUNCATE replaces any archive already at `path`, so a test can rewrite the same file for
    // each case.
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : parts) {
        // With a free flag of 0, libzip does not take ownership of the bytes and reads them only
        // in zip_close. The `parts` map therefore has to stay alive until the close below, which
        // it does as a const reference parameter.
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        // ZIP_FL_OVERWRITE lets an entry replace one of the same name instead of failing.
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
    }
    // The archive is written to disk only here; a nonzero result means the file is incomplete.
    ASSERT_EQ(zip_close(z), 0);
}

// The parts of a minimal one-sheet workbook; tests replace the ones they are about.
inline std::map<std::string, std::string> MinimalParts(const std::string& sheetData,
                                                       const std::string& styles = "",
                                                       const std::string& sst = "") {
    // The namespace declarations shared by the workbook and worksheet root elements.
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    std::map<std::string, std::string> p;
    // An empty content-types part: present so the archive has the usual package layout, but
    // declaring no types.
    p["[Content_Types].xml"] = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
    // The package relationship that points to xl/workbook.xml as the main document.
    p["_rels/.rels"] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>";
    // rId1 must match the r:id of the single sheet in workbook.xml. rId2 to rId4 link the styles,
    // shared strings and theme parts written below.
    p["xl/_rels/workbook.xml.rels"] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme\" Target=\"theme/theme1.xml\"/>"
        "</Relationships>";
    // One sheet named "S"; `sheetData` is inserted verbatim inside the worksheet root, so callers
    // pass complete child elements.
    p["xl/workbook.xml"] = "<workbook " + ns + "><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    p["xl/worksheets/sheet1.xml"] = "<worksheet " + ns + ">" + sheetData + "</worksheet>";
    // With no styles given, the default has exactly one font (11-point ＭＳ Ｐゴシック), one fill, one
    // border and one cell format. Style index 0 is then the only valid index.
    p["xl/styles.xml"] = styles.empty()
        ? "<styleSheet " + ns + "><fonts><font><sz val=\"11\"/><name val=\"ＭＳ Ｐゴシック\"/></font></fonts>"
          "<fills><fill><patternFill patternType=\"none\"/></fill></fills><borders><border/></borders>"
          "<cellXfs><xf fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellXfs></styleSheet>"
        : styles;
    // `sst` holds the <si> items; the default empty string gives a shared-string table with no
    // entries.
    p["xl/sharedStrings.xml"] = "<sst " + ns + ">" + sst + "</sst>";
    // A theme whose colour scheme fills all twelve slots (dk1 to folHlink), so styles that refer
    // to theme colours have a scheme to look them up in.
    p["xl/theme/theme1.xml"] =
        "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements><a:clrScheme name=\"t\">"
        "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1><a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
        "<a:dk2><a:srgbClr val=\"FF0000\"/></a:dk2><a:lt2><a:srgbClr val=\"00FF00\"/></a:lt2>"
        "<a:accent1><a:srgbClr val=\"0000FF\"/></a:accent1><a:accent2><a:srgbClr val=\"C0504D\"/></a:accent2>"
        "<a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3><a:accent4><a:srgbClr val=\"8064A2\"/></a:accent4>"
        "<a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5><a:accent6><a:srgbClr val=\"F79646\"/></a:accent6>"
        "<a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink><a:folHlink><a:srgbClr val=\"800080\"/></a:folHlink>"
        "</a:clrScheme></a:themeElements></a:theme>";
    return p;
}

}  // namespace quillo::test
