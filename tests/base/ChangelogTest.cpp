// The changelog the package installs and the version box's history tell the same releases, newest
// first: each entry's version, date and first item (the box's text, with a translation below it).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/StringTable.h"

using namespace quillo;

namespace {

struct Release {
    std::string version;  // "1.02"
    std::string date;     // "2011-10-29"
    std::string text;     // the release's items, each line trimmed, joined by '\n'
};

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    const size_t e = s.find_last_not_of(" \r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// "Sat, 29 Oct 2011 12:00:00 +0900" -> "2011-10-29"; empty when it is not such a date.
std::string IsoDate(const std::string& rfc) {
    static const std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char weekday[4] = {}, month[4] = {};
    int day = 0, year = 0;
    if (std::sscanf(rfc.c_str(), "%3s, %d %3s %d", weekday, &day, month, &year) != 4) return {};
    for (size_t m = 0; m < months.size(); ++m) {
        if (month == std::string(months[m])) {
            char iso[16];
            std::snprintf(iso, sizeof iso, "%04d-%02zu-%02d", year, m + 1, day);
            return iso;
        }
    }
    return {};
}

// The entries of a Debian changelog, as written: "quillo (V) ...", items, " -- who  date".
std::vector<Release> ReadChangelog(const std::string& path) {
    std::ifstream in(path);
    std::vector<Release> releases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("quillo (", 0) == 0) {
            releases.push_back({line.substr(8, line.find(')') - 8), {}, {}});
        } else if (line.rfind(" -- ", 0) == 0 && !releases.empty()) {
            const size_t at = line.find(">  ");
            releases.back().date = at == std::string::npos ? std::string() : IsoDate(line.substr(at + 3));
        } else if (!Trimmed(line).empty() && !releases.empty()) {
            std::string& text = releases.back().text;
            text += (text.empty() ? "" : "\n") + Trimmed(line);
        }
    }
    return releases;
}

// The version box's history, oldest first: "Ver. 1.00 2010.06.12 新規作成\r\n" each.
std::vector<Release> VersionBoxHistory() {
    std::vector<Release> history;
    for (int id = static_cast<int>(StringId::History100);; ++id) {
        const char* text = LoadStringText(StringId{id});
        if (!text) break;
        std::istringstream fields(text);
        std::string ver, version, date;
        fields >> ver >> version >> date;
        std::string rest;
        std::getline(fields, rest);
        for (char& c : date)
            if (c == '.') c = '-';
        history.push_back({version, date, Trimmed(rest)});
    }
    return history;
}

}  // namespace

TEST(Changelog, HoldsEveryReleaseOfTheVersionBoxNewestFirst) {
    const std::vector<Release> releases = ReadChangelog(QUILLO_SOURCE_DIR "/res/debian/changelog");
    const std::vector<Release> history = VersionBoxHistory();
    ASSERT_GE(history.size(), 4u) << "the three first releases and this platform's";
    ASSERT_EQ(releases.size(), history.size()) << "a release in one and not in the other";

    for (size_t i = 0; i < history.size(); ++i) {
        const Release& entry = releases[i];
        const Release& box = history[history.size() - 1 - i];
        EXPECT_EQ(entry.version, box.version);
        EXPECT_EQ(entry.date, box.date) << box.version;
        EXPECT_EQ(entry.text.rfind("* " + box.text + "\n", 0), 0u) << box.version << ": " << entry.text;
    }
    // Newest first throughout, every entry dated.
    for (size_t i = 0; i < releases.size(); ++i) {
        ASSERT_FALSE(releases[i].date.empty()) << releases[i].version;
        if (i > 0) {
            EXPECT_GE(releases[i - 1].date, releases[i].date) << releases[i].version;
        }
    }
}
