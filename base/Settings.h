#pragma once
// Every setting of the program, named once with its section, key and default. The values live
// in the SettingsStore and are read at the moment they are needed, written at once; nothing is
// kept in memory.
#include <cstdint>
#include <string>

namespace quillo {

// An integer setting. `def` is what a reader gets when the value is missing or unreadable;
// a few settings show another default in the settings window (`windowDef`).
struct IntSetting {
    const char* section;
    const char* key;
    int32_t def;
    int32_t windowDef = def;

    int32_t Read() const;
    int32_t ReadInWindow() const;  // with the settings window's default
    void Write(int32_t value) const;
};

struct StringSetting {
    const char* section;
    const char* key;
    const char* def;

    std::string Read() const;  // UTF-8
    void Write(const std::string& value) const;
};

// How a finished list leaves the program (OutHouhou). A stored value outside the four shows
// the list and neither prints nor saves it.
enum class OutputMethod : int32_t { PrintOnly = 0, SaveAsFile = 1, Show = 2, SaveAsPdf = 3 };

// Header and footer places of the print date and the page numbers (InsatuNichijiPos,
// InsatuPagePos): header left, centre, right, footer left, centre, right.
inline constexpr int32_t PositionCount = 6;

namespace settings {

inline constexpr const char* SectionSetting = "Setting";
inline constexpr const char* SectionLast = "Last";

// The output settings chosen in the settings window.
inline constexpr StringSetting TemplateName{SectionSetting, "TemplateName", ""};
inline constexpr StringSetting TemplateFolder{SectionSetting, "TemplateFolder", ""};
inline constexpr IntSetting FirstSortKey{SectionSetting, "Key1Cmb", 0};
inline constexpr IntSetting SecondSortKey{SectionSetting, "Key2Cmb", 0};
inline constexpr IntSetting Sort{SectionSetting, "Sort", 0};
inline constexpr IntSetting SortDescending{SectionSetting, "SortJun", 0};
// A sorted list starts a new page whenever the first key's value changes; settings saved before
// these keys existed read as off.
inline constexpr IntSetting NewPagePerGroup{SectionSetting, "Key1KaiPage", 0};
inline constexpr IntSetting NumberPerGroup{SectionSetting, "GroupRenban", 0};
// Where a grouped list prints its group's value (a header/footer position code); settings saved
// before this key existed, and -1, print it nowhere.
inline constexpr IntSetting GroupNamePlace{SectionSetting, "GroupMeiPos", -1};
inline constexpr IntSetting PrintCopies{SectionSetting, "PrintSuu", 1};
// A batch run made before the settings were ever saved saves the list; the settings window
// proposes showing it.
inline constexpr IntSetting ListOutputMethod{SectionSetting, "OutHouhou", static_cast<int32_t>(OutputMethod::SaveAsFile),
                                            static_cast<int32_t>(OutputMethod::Show)};
inline constexpr IntSetting HeaderFooter{SectionSetting, "HeaderFooter", 0};
inline constexpr IntSetting PrintDateOn{SectionSetting, "InsatuNichijiSet", 0};
inline constexpr IntSetting PageNumbersOn{SectionSetting, "InsatuPageSet", 0};
inline constexpr IntSetting PrintDatePlace{SectionSetting, "InsatuNichijiPos", 1};
// Header centre for a list made before the first save; footer centre in the settings window.
inline constexpr IntSetting PageNumberPlace{SectionSetting, "InsatuPagePos", 1, 4};
inline constexpr IntSetting RecordLimit{SectionSetting, "TblMax", 1000};
inline constexpr IntSetting TooltipsOn{SectionSetting, "DspTip", 1};

// What the program remembers between runs.
inline constexpr StringSetting LastCountAndPages{SectionLast, "DspCntPage", "件数・ページ数とも不明"};
inline constexpr StringSetting LastRunTime{SectionLast, "DspTime", "不明"};
inline constexpr IntSetting RecordSelectionPX{SectionLast, "SelDlgPX", 0};
inline constexpr IntSetting RecordSelectionPY{SectionLast, "SelDlgPY", 0};
inline constexpr IntSetting RecordSelectionSX{SectionLast, "SelDlgSX", 640};
inline constexpr IntSetting RecordSelectionSY{SectionLast, "SelDlgSY", 480};
// The record list's height as the user last set it with the splitter; until then the list fills
// the window.
inline constexpr int32_t ListHeightNotSet = 0;
inline constexpr IntSetting ListH{SectionLast, "ListH", ListHeightNotSet};
inline constexpr IntSetting IsZoomed{SectionLast, "IsZoomed", 0};
inline constexpr IntSetting TemplateEditorPX{SectionLast, "TemplateDlgPX", 0};
inline constexpr IntSetting TemplateEditorPY{SectionLast, "TemplateDlgPY", 0};
inline constexpr IntSetting TemplateEditorSX{SectionLast, "TemplateDlgSX", 640};
inline constexpr IntSetting TemplateEditorSY{SectionLast, "TemplateDlgSY", 480};
inline constexpr IntSetting PreviewPX{SectionLast, "PreviewDlgPX", 0};
inline constexpr IntSetting PreviewPY{SectionLast, "PreviewDlgPY", 0};
inline constexpr IntSetting PreviewSX{SectionLast, "PreviewDlgSX", 640};
inline constexpr IntSetting PreviewSY{SectionLast, "PreviewDlgSY", 480};

}  // namespace settings
}  // namespace quillo
