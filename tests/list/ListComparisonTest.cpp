// The saved list, part by part, against the digests of the list as it was saved when these cases
// were recorded: every part of the file (sheet, styles, shared strings, workbook, relations) must
// come out byte for byte the same, whatever the code that builds it becomes.
//
// QUILLO_RECORD_LISTS=1 writes the digests of the lists made now instead of comparing; do that
// only when a list is meant to change, and say why in the commit.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bench/BenchCase.h"
#include "tests/list/ListFixture.h"
#include "support/ShippedSamples.h"

namespace quillo {
namespace {

using test::ListRun;
using test::SmallTemplate;
using test::ThousandPageTemplate;
using test::TempFolder;
using test::UseSettings;

using PartDigests = std::map<std::string, std::string>;  // part name -> "size sha256"

// Opens the saved file read-only as a zip and digests every entry as its uncompressed size, a
// space and the lowercase hex SHA-256 of its bytes; a file that does not open is reported without
// stopping the test and gives an empty map.
PartDigests DigestsOfFile(const std::string& path) {
    PartDigests parts;
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!z) {
        ADD_FAILURE() << "not a zip file: " << path;
        return parts;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, i, 0, &st);
        // The buffer is sized from the entry's uncompressed size, so a full read must return
        // exactly that many bytes.
        std::string bytes(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, i, 0);
        // An entry that cannot be opened gives -1, which the following check reports, but its
        // all-zero buffer is still hashed.
        const zip_int64_t got = f ? zip_fread(f, bytes.data(), bytes.size()) : -1;
        if (f) zip_fclose(f);
        EXPECT_EQ(got, static_cast<zip_int64_t>(st.size)) << st.name;
        const QByteArray sha = QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256);
        // Keyed by part name, so the map is sorted by name, and the record file written from it is
        // too.
        parts[st.name] = std::to_string(st.size) + " " + sha.toHex().toStdString();
    }
    zip_close(z);
    return parts;
}

// Records live under the source tree, so recording rewrites the checked-in files rather than
// anything in the build folder.
std::filesystem::path RecordOf(const std::string& name) {
    return std::filesystem::path(QUILLO_SOURCE_DIR) / "tests/list/lists" / (name + ".parts");
}

// Compares the saved list with its record, or records it when asked to.
void ExpectSameList(const std::string& name, const std::string& savedFile) {
    const PartDigests now = DigestsOfFile(savedFile);
    // An empty map stops the test here, before an empty record could be written or compared.
    ASSERT_FALSE(now.empty()) << name;
    const auto record = RecordOf(name);
    // Only the first character is checked, so any value starting with '1' switches to recording.
    if (const char* r = std::getenv("QUILLO_RECORD_LISTS"); r && *r == '1') {
        std::filesystem::create_directories(record.parent_path());
        // The record is overwritten whole, one "part size sha256" line per part.
        std::ofstream out(record);
        for (const auto& [part, digest] : now) out << part << ' ' << digest << '\n';
        return;
    }
    std::ifstream in(record);
    ASSERT_TRUE(in) << "no record of this list: " << record;
    PartDigests then;
    for (std::string line; std::getline(in, line);) {
        // Splitting at the first space leaves the digest with its own inner space, matching the
        // value stored in the map; lines without a space are skipped.
        const size_t space = line.find(' ');
        if (space != std::string::npos) then[line.substr(0, space)] = line.substr(space + 1);
    }
    // Every recorded part must still exist with the same size and hash; the loop after this one
    // catches parts present now but not in the record.
    for (const auto& [part, digest] : then) {
        const auto it = now.find(part);
        if (it == now.end())
            ADD_FAILURE() << name << ": the list no longer has " << part;
        else
            EXPECT_EQ(it->second, digest) << name << ": " << part << " differs (size and sha256)";
    }
    for (const auto& [part, digest] : now)
        EXPECT_TRUE(then.count(part)) << name << ": the list has a new part " << part;
}

// The template is built by a function, so each case gets a fresh model; settings go through
// UseSettings, which blanks every key a case does not list.
struct FixtureCase {
    const char* name;
    TemplateModel (*tpl)();
    int records;
    std::map<std::string, int> settings;
};

TemplateModel SmallOfThree() { return SmallTemplate(3); }
TemplateModel SmallOfOne() { return SmallTemplate(1); }
// Four tiers, with zoom set to 0 instead of the small template's 85.
TemplateModel SmallFittedToPage() {
    TemplateModel t = SmallTemplate(4);
    t.layout.zoom = 0;
    return t;
}

TEST(ListComparisonTest, ListsOfTheTestTemplatesAreSavedAsBefore) {
    const FixtureCase cases[] = {
        {"small-3-tiers", SmallOfThree, 8, {{"OutHouhou", 1}}},
        {"small-header-footer", SmallOfThree, 7,
         {{"OutHouhou", 1}, {"HeaderFooter", 1}, {"InsatuNichijiSet", 1}, {"InsatuPageSet", 1},
          {"InsatuNichijiPos", 2}, {"InsatuPagePos", 4}}},
        {"small-1-tier", SmallOfOne, 3, {{"OutHouhou", 1}, {"HeaderFooter", 1}, {"InsatuPageSet", 1}}},
        {"small-fitted", SmallFittedToPage, 9, {{"OutHouhou", 1}}},
        {"one-record", SmallOfThree, 1, {{"OutHouhou", 1}}},
        {"thousand-page-template", ThousandPageTemplate, 123, {{"OutHouhou", 1}, {"HeaderFooter", 1}, {"InsatuPageSet", 1}}},
    };
    // Each case gets its own folder and settings, so nothing written by one case carries over to
    // the next.
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        UseSettings(c.settings);
        ListRun run(c.tpl(), c.records);
        run.folder = folder.Folder();
        run.heading = c.name;
        // The digests are compared only after the run succeeds, shows no message and reports
        // exactly one saved file.
        ASSERT_TRUE(run.Run());
        ASSERT_TRUE(run.messenger.shown.empty());
        ASSERT_EQ(run.saved.size(), 1u);
        ExpectSameList(c.name, run.saved[0]);
    }
}

TEST(ListComparisonTest, TheTenThousandRecordListIsSavedAsBefore) {
    TempFolder folder;
    bench::WriteBenchSettings();
    const TemplateModel tpl = bench::BenchTemplate();
    RecordTable records = bench::BenchRecords();
    test::RecordingProgress progress;
    test::ScriptedMessenger messenger;
    // The page count follows PageCount, (records - 1) / tiersPerPage + 1; the delivery is null, so
    // the job can only save.
    ListJob job{tpl, records, test::PageCount(bench::RecordCount, tpl.layout.tiersPerPage), "bench", folder.Folder(),
                progress, messenger, nullptr, ReadListOutput()};
    GenerateList(job);
    ASSERT_EQ(job.delivered, ListDelivered::Saved);
    ExpectSameList("ten-thousand-records", job.savedFile);
}

class SampleListComparisonTest : public test::SampleWorld {};

TEST_F(SampleListComparisonTest, TheSampleListsAreSavedAsBefore) {
    // Each pair is a template and the record name its list is compared under.
    for (const auto& [tpl, name] : {std::pair{test::TwoRowTemplate, "sample-two-rows"}, std::pair{test::ThreeRowTemplate, "sample-three-rows"}}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Run(tpl), BatchEnd::Generated);
        ExpectSameList(name, SavedList("受講希望者"));
    }
}

}  // namespace
}  // namespace quillo
