#pragma once
// The copy of a workbook that goes to paper (or into a PDF) carries the date and time of its
// printing as text. The header and footer codes "&D" and "&T" would be formatted by the office
// suite in the locale it runs with (the American order with seconds under most of them); written
// out here they read the Japanese way, "2026/12/16 22:23" (year/month/day hour:minutes, month,
// day and hour without a leading zero), whatever the user's locale. A saved workbook keeps the
// codes, so that it prints the date of its own printing.
#include <QDateTime>

#include <string>

#include "workbook/WorkbookModel.h"

namespace quillo {

// `when` in the form the list prints: "2026/12/16 22:23", "2026/1/5 9:05".
std::string PrintDateText(const QDateTime& when);
std::string PrintTimeText(const QDateTime& when);

// One header or footer text with every "&D" and "&T" replaced by the date or time of `when`;
// the other codes ("&P", "&N", "&&" for an ampersand, ...) are kept as they are.
std::string StampPrintTime(const std::string& text, const QDateTime& when);

// The same for all six header and footer texts of a page setup.
void StampPrintTime(PageSetupModel& page, const QDateTime& when);

// One header or footer text with every "&N" (the number of pages) replaced by `pages`: the first
// pages of a long list, converted on their own, then number their pages of the whole list.
std::string StampPageTotal(const std::string& text, int pages);
void StampPageTotal(PageSetupModel& page, int pages);

}  // namespace quillo
