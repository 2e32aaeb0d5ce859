#pragma once
// The program's string table: every text of the table by its name, and the table's lookup
// (base/StringTable.cpp). The texts themselves are data, compiled in from res/StringTable.cpp.
#include <cstddef>
#include <string>

namespace quillo {

enum class StringId : int {
    // System menu items of the settings window.
    MenuVersion = 101,  // "バージョン情報(&V)"
    MenuHelp = 103,     // "ヘルプ(&H)"
    // Version history of the version box, oldest first.
    History100 = 30200,
    History101 = 30201,
    History102 = 30202,
    History120 = 30203,  // 1.2.0, the first release for Linux desktops

    // Messages and texts.
    OutOfMemory = 34001,
    SpreadsheetNotStarted = 34002,
    TooManyRows = 34003,
    TooManyColumns = 34004,
    DropCsvHint = 34005,
    OneFileAtATime = 34006,
    NotCommaSeparated = 34007,
    OpenFailed = 34008,
    PaletteCancelHint = 34009,
    EnterTemplateName = 34010,
    UnassignedFieldCells = 34011,
    DuplicateFieldNumbers = 34012,
    OverwriteFile = 34013,
    WriteFailed = 34014,
    SelectALine = 34016,
    ConfirmDelete = 34017,
    DeleteFailed = 34018,
    AlreadyRunning = 34019,
    TooManyFiles = 34022,
    FileNotFound = 34023,
    InputOpenFailed = 34025,
    RecordLimitReached = 34026,
    FieldCountsDiffer = 34027,
    NoReadableData = 34028,
    NoHeading = 34029,
    TooManyFieldCells = 34030,
    StatusReading = 34031,
    StatusReadDone = 34032,
    StatusSorting = 34033,
    StatusSortDone = 34034,
    StatusBuildingFirstPage = 34035,
    NoTemplate = 34036,
    MethodSave = 34037,
    MethodShow = 34038,
    MethodPrint = 34039,
    PaletteFieldHint = 34040,
    PaletteNumberHint = 34041,
    PaletteCodeHint = 34042,
    PaletteCodeMarkNote = 34043,
    PaletteCodeFileNote = 34044,
    CancelCodeConversion = 34045,
    NothingToOutput = 34046,
    DateAndPageInOnePlace = 34049,
    ManualMissing = 34064,
    ManualName = 34065,
    NoSecondKey = 34066,
    SaveError = 34067,
    SaveNoSpace = 34068,
    SerialNoPlaceholder = 34069,
    StatusCopyingPages = 34070,
    StatusFilling = 34071,
    Unused = 34072,
    FolderMissing = 34073,
    FileManagerFailed = 34074,
    NoTemplateFolder = 34075,
    FolderNotWritable = 34076,
    CreateFailed = 34077,
    TemplateTruncated = 34078,
    TemplateTooManyCells = 34079,
    NoRedCell = 34085,
    NoTierInPrintArea = 34086,
    NoLibreOffice = 34090,
    ConversionTimedOut = 34091,
    ConversionFailed = 34092,
    NoDefaultPrinter = 34093,
    NoPrintService = 34094,
    JobRefused = 34095,
    CannotShow = 34096,
    NoTiersPerPage = 34097,
    // Template editor: names and code-file paths that cannot be kept as they are.
    TemplateNameNotFileName = 34100,
    TemplateNameNotCp932 = 34101,
    CodeFilePathTooLong = 34102,
    CodeFilePathNotCp932 = 34103,
    TemplateOutOfRange = 34130,
    ListTooLong = 34131,
    FirstRedRowWithoutText = 34132,
    NotARegularFile = 34133,
    // Files read in UTF-8: characters CP932 cannot hold, and files in UTF-16.
    NoCp932Form = 34140,
    Utf16NotRead = 34141,
    // Waits on the office suite, causes named, and settings that could not be kept.
    OutputStopped = 34160,
    ShowTimedOut = 34161,
    SaveNotPermitted = 34162,
    InputNotPermitted = 34163,
    TemplateNameTooLong = 34164,
    SettingsNotWritten = 34165,
    SampleConversionStopped = 34166,
    ConvertingSample = 34167,
    StatusDelivering = 34168,
    MethodPdf = 34180,             // output method 3: the list as a PDF next to the input files
    CliShowRefused = 34181,        // command line: showing needs a desktop
    CliAnsweredYes = 34182,        // command line: appended to a question answered by its rule
    CliUnknownOption = 34183,      // command line: prefix is the option
    CliMissingValue = 34184,       // command line: prefix is the option
    CliNoFiles = 34185,            // command line: --run without files
    CliTemplateNotFound = 34186,   // command line: prefix is the name
    CliBadSortKey = 34187,         // command line: prefix is the key
    CliBadOutput = 34188,          // command line: prefix is the value
    CliNeedsRun = 34189,           // command line: options or files without --run
    CliListNotMade = 34190,        // command line: the last line when no list was made
    CliTitleNotFileName = 34191,   // command line: prefix is the --title
    // Record selection: what the icon buttons do, as their tooltips say it.
    SelectAllTip = 34150,
    DeselectAllTip = 34151,
    InvertMarksTip = 34152,
    MoveRowUpTip = 34153,
    MoveRowDownTip = 34154,
    // The desktop notification after a list was saved, and its action.
    ListSavedNotice = 34155,
    OpenFolderAction = 34156,
    // Record selection: the questions before every mark is set or cleared.
    ConfirmAllOn = 34200,
    ConfirmAllOff = 34201,
    // What a new user met: causes named, the way out said.
    NoDesktop = 34210,              // the windows without a display; --run works without one
    InputIsFolder = 34211,          // prefix is the path
    TemplateFolderGone = 34212,     // prefix is the folder and a line break
    NoLibreOfficeForPdf = 34213,
    SaveElsewhere = 34214,          // question; prefix is the folder and the reason the save was refused
    SaveElsewhereTitle = 34215,     // title of the file dialog that saves the list elsewhere
    LostCharacterCode = 34216,      // "(U+%1)" after a character that has no Shift-JIS form
    // The desktop notification when the saved list's folder could not be opened.
    FolderNotOpened = 34230,
    // The settings window and template management: a template folder that cannot hold templates,
    // and settings that the save button could not store.
    FolderGoneChooseAnother = 34240,      // prefix is the folder and a line break
    SettingsNotSaved = 34241,             // the settings window stays open with the user's values
    NoTemplateFolderInManagement = 34242,
    FolderGoneInManagement = 34243,       // prefix is the folder and a line break
    // A broken contract inside the program (a bug): the one message the user is told, the
    // details going to stderr in English.
    InternalFault = 34250,
    // The list: a template value its sheet cannot take (prefix: the cell, column or row and a
    // line break), a record too long for a cell (prefix: the cell), and a page-setup value of the
    // template that the list goes without.
    TemplateValueUnusable = 34251,
    CellTextTooLong = 34252,
    PageSetupUnusable = 34253,
    // Template capture: a sample that could not be read, causes named; prefix is the sample (or
    // the temporary folder) and a line break. The user's stop is SampleConversionStopped.
    SampleNotReadable = 34270,
    SampleConverterMissing = 34271,
    SampleConversionTimedOut = 34272,
    SampleNotConverted = 34273,
    SampleNoConversionFolder = 34274,
    SampleTextNotCp932 = 34275,
    // The office suite and the system, in the user's words: what a failure's detail says.
    NoTemporaryFolder = 34290,      // prefix is the folder the run's files go to, and the reason
    OfficeExitCode = 34291,         // "%1": the exit status of the office program
    ReasonNoPermission = 34292,     // the reasons of the system (errno) above a failure's text
    ReasonReadOnly = 34293,
    ReasonNoSpace = 34294,
    ReasonNotFound = 34295,
    ReasonSystemError = 34296,      // "%1": the error number
    NoPrintClient = 34297,          // the CUPS client (lp) is not installed
    NoDisplayToShow = 34298,
    NoApplicationToShow = 34299,    // neither the office suite nor another program opens .xlsx files
    // The preview of the printed pages.
    PreviewButton = 34320,  // the heading dialog's and the editor's button
    PreviewTitle = 34321,
    PreviewPrint = 34322,
    PreviewSavePdf = 34323,
    PreviewClose = 34324,
    PreviewFitPage = 34325,
    PreviewFitWidth = 34326,
    PreviewPageOf = 34327,  // %1 the page shown, %2 the list's pages
    PreviewMakingFirst = 34328,
    PreviewMakingRest = 34329,  // %1 the pages ready
    PreviewStopRest = 34330,
    PreviewStopped = 34331,  // %1 the pages ready
    PreviewPagesName = 34332,  // accessible names of the preview's controls
    PreviewPrintName = 34333,
    PreviewSavePdfName = 34334,
    PreviewCloseName = 34335,
    PreviewButtonName = 34336,
    PreviewFitPageName = 34337,
    PreviewFitWidthName = 34338,
    PreviewStopRestName = 34339,
    CliGroupNeedsSort = 34300,      // command line: --group on a run that does not sort
    CliNoTemplateFolder = 34380,    // command line: no template folder set and no template file given
    // What a screen reader says of the controls: their names, and the editor's cell cursor.
    AccManualButton = 34340,
    AccVersionButton = 34341,
    AccNotesToggle = 34342,
    AccTemplateFolder = 34343,
    AccLastRun = 34344,
    AccCopies = 34345,
    AccRecordLimit = 34346,
    AccTemplate = 34347,
    AccSortKey1 = 34348,
    AccSortKey2 = 34349,
    AccChoiceInRow = 34350,
    AccHeaderFooterRow = 34351,
    AccPrintDateRow = 34352,
    AccPageNumbersRow = 34353,
    AccPlaceOf = 34354,
    AccHeader = 34355,
    AccFooter = 34356,
    AccPrintDate = 34357,
    AccPageNumbers = 34358,
    AccSortOrder = 34359,
    AccRulesButton = 34360,
    AccTemplateNames = 34361,
    AccHandMode = 34362,
    AccSheetPicture = 34363,
    AccFieldPalette = 34364,
    EditorOpenCsv = 34365,
    AccCell = 34366,
    AccCellRed = 34367,
    AccCellNotRed = 34368,
    AccCellNoField = 34369,
    AccRunningNumber = 34370,
    AccPaletteCancel = 34371,
    AccAllOn = 34372,
    AccAllOff = 34373,
    AccInvertMarks = 34374,
    AccRowUp = 34375,
    AccRowDown = 34376,
    AccRecordList = 34377,
    AccRecordBox = 34378,
    AccMarks = 34379,
    CliBadGroupNamePlace = 34301,   // command line: prefix is the value
    AccGroupNamePlace = 34302,      // read by a screen reader: the place of the group's name
};

// One text of the table, as res/StringTable.cpp lists them.
struct StringTableEntry {
    int id;
    const char* text;  // UTF-8
};
extern const StringTableEntry StringTableTexts[];
extern const size_t StringTableTextCount;

// The text of string `id` (UTF-8), or nullptr when the table has no such string.
const char* LoadStringText(StringId id);

// The same as a string; empty when the table has no such string.
std::string StringText(StringId id);

}  // namespace quillo
