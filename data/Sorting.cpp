#include "data/Sorting.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "base/Cp932.h"
#include "base/Messenger.h"
#include "base/Progress.h"
#include "base/StringTable.h"
#include "data/RecordTable.h"

namespace quillo {

namespace {

const std::string& SlotOrEmpty(const RecordTable& table, int row, int k) {
    static const std::string empty;
    if (k < 0 || k >= SlotsPerRecord) return empty;
    return table.Slot(row, k);
}

// Re-encodes a key so that plain byte comparison gives the CP932 character order: every
// character becomes two bytes, a double-byte character its lead and trail, a single byte 0 and
// its value. A lead byte with nothing after it counts as a single byte.
std::string CharacterCodes(std::string_view key) {
    std::string out;
    out.reserve(key.size() * 2);
    size_t i = 0;
    while (i < key.size()) {
        const auto b = static_cast<unsigned char>(key[i]);
        if (cp932::IsLeadByte(b) && i + 1 < key.size()) {
            out += key[i];
            out += key[i + 1];
            i += 2;
        } else {
            out += '\0';
            out += key[i];
            ++i;
        }
    }
    return out;
}

}  // namespace

int CompareCp932(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        unsigned ca = static_cast<unsigned char>(a[i]);
        unsigned cb = static_cast<unsigned char>(b[j]);
        if (cp932::IsLeadByte(ca) && i + 1 < a.size()) ca = ca * 256 + static_cast<unsigned char>(a[++i]);
        if (cp932::IsLeadByte(cb) && j + 1 < b.size()) cb = cb * 256 + static_cast<unsigned char>(b[++j]);
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::string BuildSortKey(const RecordTable& table, int row, int first, int second, size_t width) {
    const std::string& k1 = SlotOrEmpty(table, row, first);
    if (second < 0) return k1;
    std::string key = k1;
    if (key.size() < width) key.append(width - key.size(), ' ');
    key += SlotOrEmpty(table, row, second);
    return key;
}

bool SortRecords(RecordTable& table, int first, int second, bool descending, Progress& progress,
                 Messenger& messenger) {
    const int n = table.RecordCount();
    if (first < 0) {
        // No key names a slot: nothing to order by, the reading order stays.
        for (int p = 0; p < n; ++p) progress.SetPosition(p + 1);
        return true;
    }
    if (second < 0) second = -1;
    try {
        size_t width = 0;
        if (second >= 0)
            for (int i = 0; i < n; ++i) width = std::max(width, SlotOrEmpty(table, i, first).size());

        std::vector<std::string> keys(n);
        for (int i = 0; i < n; ++i) keys[i] = CharacterCodes(BuildSortKey(table, i, first, second, width));

        // Equal keys come out last-read first in either direction, so the rows start in reverse
        // order and the sort keeps equal keys where they are.
        std::vector<int> order(n);
        std::iota(order.rbegin(), order.rend(), 0);
        if (descending)
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[b] < keys[a]; });
        else
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
        keys.clear();
        keys.shrink_to_fit();

        // Apply the order cycle by cycle: each row is moved once, plus one spare row per cycle.
        std::vector<std::string> spare(SlotsPerRecord);
        std::vector<char> done(n, 0);
        // Nothing can fail from here on: the table changes only by moves.
        for (int start = 0; start < n; ++start) {
            if (done[start] || order[start] == start) continue;
            for (int k = 0; k < SlotsPerRecord; ++k) spare[k] = std::move(table.Slot(start, k));
            int p = start;
            while (order[p] != start) {
                const int from = order[p];
                for (int k = 0; k < SlotsPerRecord; ++k) table.Slot(p, k) = std::move(table.Slot(from, k));
                done[p] = 1;
                p = from;
            }
            for (int k = 0; k < SlotsPerRecord; ++k) table.Slot(p, k) = std::move(spare[k]);
            done[p] = 1;
        }
        for (int p = 0; p < n; ++p) progress.SetPosition(p + 1);
    } catch (const std::bad_alloc&) {
        messenger.ShowMessage(progress.Owner(), "", StringId::OutOfMemory, StyleStop);
        return false;
    }
    return true;
}

std::string SortKeyDescription(const std::vector<std::string>& headings, int first, int second) {
    auto name = [&](int k) {
        if (k < 0 || k >= static_cast<int>(headings.size())) return std::string();
        return cp932::ToUtf8Lossy(headings[k]);
    };
    return "第１キー：" + name(first) + "，第２キー：" + (second < 0 ? StringText(StringId::NoSecondKey) : name(second));
}

bool SortStep(RecordTable& table, const std::vector<std::string>& headings, int key1Cmb, int key2Cmb,
              int sortJun, Progress& progress, Messenger& messenger) {
    const int first = key1Cmb;
    const int second = key2Cmb - 1;
    const std::string description = SortKeyDescription(headings, first, second);
    progress.SetStatus(StringText(StringId::StatusSorting) + "[" + description + "]");
    progress.SetPosition(0);
    if (!SortRecords(table, first, second, sortJun != 0, progress, messenger)) return false;
    progress.SetStatus(StringText(StringId::StatusSortDone) + "[" + description + "]");
    return true;
}

}  // namespace quillo
