#pragma once
// The settings window (dialog 102), the main window of a start without files. It shows the
// output settings and stores them only through "保存終了(&S)"; it lists the templates of the
// template folder, offers the selected template's field headings as sort keys, and leads to
// template management, the template folder, the manual and the version box. The notes panel on
// its right is hidden at opening and shown by a toggle button.
//
// Two items that sit in the window's system menu elsewhere, "ヘルプ(&H)" and
// "バージョン情報(&V)", are in the window's context menu (a right click on the window).
#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include "base/ProgramPaths.h"
#include "base/SettingsWriteWatch.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace quillo {

class BalloonTips;
class DigitSpinBox;
class Messenger;
struct WindowChoices;

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int DialogId = 102;

    // The controls' ids: each control is named after its id, and the tooltips are listed by it.
    enum ControlId : int {
        IdSaveAndClose = 1,
        IdTemplateFolder = 109,
        IdManageTemplates = 1000,
        IdManual = 1001,
        IdCopiesEdit = 1002,       // the edit inside IdCopies
        IdRecordLimitEdit = 1003,  // the edit inside IdRecordLimit
        IdVersion = 1004,
        IdOpenFolder = 1005,
        IdChangeFolder = 1006,
        IdNoSort = 1011,
        IdSort = 1012,
        IdSortKey1 = 1013,
        IdSortKey2 = 1014,
        IdPrintOnly = 1015,
        IdSaveAsFile = 1016,
        IdShowList = 1017,
        IdCopies = 1018,
        IdLastRun = 1019,
        IdTemplateList = 1020,
        IdNoPrintDate = 1021,
        IdPrintDate = 1022,
        IdNoPageNumbers = 1023,
        IdPageNumbers = 1024,
        IdNoHeaderFooter = 1025,
        IdHeaderFooter = 1026,
        IdRecordLimit = 1027,
        // The places of the print date, then of the page numbers, each in position-code order
        // (0-5), so that a place's id is the first one's plus its code.
        IdDateHeaderLeft = 1028,
        IdDateHeaderCentre = 1029,
        IdDateHeaderRight = 1030,
        IdDateFooterLeft = 1031,
        IdDateFooterCentre = 1032,
        IdDateFooterRight = 1033,
        IdPageHeaderLeft = 1034,
        IdPageHeaderCentre = 1035,
        IdPageHeaderRight = 1036,
        IdPageFooterLeft = 1037,
        IdPageFooterCentre = 1038,
        IdPageFooterRight = 1039,
        IdAscending = 1040,
        IdDescending = 1041,
        IdNotesToggle = 1043,
        IdShowTooltips = 1044,
        IdSaveAsPdf = 1045,
        IdNewPagePerGroup = 1046,
        IdNumberPerGroup = 1047,
        IdGroupNamePlace = 1048,
    };

    // programFolder: the executable's folder (the manual, the sample files, the first template
    // folder).
    SettingsWindow(Messenger& messenger, std::string programFolder, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // Runs template management; `templatesChanged` is cleared before and set by it. Returns
    // QDialog::Accepted for "設定画面へ(&B)", Rejected for "終了(&C)". Unset: the real window.
    std::function<int(QWidget* parent, bool& templatesChanged)> runManagement;
    // The folder dialog "フォルダの指定" starting at `start`; the chosen folder (UTF-8), empty
    // when cancelled. Unset: the real dialog.
    std::function<std::string(QWidget* parent, const std::string& start)> chooseFolder;
    // Starts the desktop's file manager on a folder; false when it cannot be started. Unset:
    // the desktop's handler.
    std::function<bool(const std::string& folder)> openFolder;

    // The opening: the template folder, the template list and its keys, every stored choice,
    // template management when the folder holds no template yet (a folder not set or gone is told
    // instead, and the window opens so that "変更(&H)" can choose one), the tooltips and the
    // narrow width.
    // False when the window was closed during it (template management ended with "終了(&C)").
    // exec() runs it first when nobody has.
    bool Open();
    int exec() override;

    // The control of an id (the number boxes IdCopies and IdRecordLimit hold the edits
    // IdCopiesEdit and IdRecordLimitEdit); null for an id the window does not have.
    QWidget* Control(int id) const;
    template <class T>
    T* Control(int id) const { return qobject_cast<T*>(Control(id)); }
    const BalloonTips* Tips() const { return tips_; }
    // The context menu that holds the help and version items.
    QMenu* WindowMenu() const { return windowMenu_; }
    int NarrowWidthPixels() const { return narrowWidth_; }
    int OpenHeightPixels() const { return openHeight_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildControls();
    void BuildTips();
    void Connect();

    // Fills the template list from the template folder; a stored folder that is gone is told
    // once (TellFolderGoneOnce).
    void FillTemplateList();
    void TellFolderGoneOnce();
    // Fills the template list again and makes the key lists follow its selection.
    void RefillTemplates();
    bool LoadKeyLists();
    void ShowChoices(const WindowChoices& choices);
    WindowChoices TakeChoices() const;
    void UpdateHeaderFooterControls();
    // The group boxes take part only while the list is sorted by a first key, the numbering only
    // with a new page for each group; enabling never changes a check.
    void UpdateGroupControls();
    void EnablePositions(QButtonGroup* group, bool enable);

    // Stores the choices and closes; when a write fails the window stays open with them.
    void Save();
    // True when the window stays open (management ended with "設定画面へ(&B)").
    bool ManageTemplates();
    void ChangeFolder();
    void OpenFolder();
    void ToggleNotes(bool shown);
    void ShowNotesControls(bool shown);  // the notes panel's check box takes part only while shown
    void ToggleTips(bool on);
    void ShowManual();
    void ShowVersion();

    Messenger& messenger_;
    SettingsWriteWatch settingsWatch_;
    ProgramPaths paths_;  // the template folder as decided at the opening and changed here
    bool opened_ = false;
    bool closedAtOpening_ = false;
    std::string folderToldGone_;  // the gone folder already told, so that a refill does not repeat it
    int narrowWidth_ = 0;
    int openHeight_ = 0;
    // The template whose headings the key lists hold: its folder and its name. A template of the
    // same name in another folder is another template, with other headings.
    struct KeysSource {
        std::string folder, name;
    };
    std::optional<KeysSource> keysOf_;
    BalloonTips* tips_ = nullptr;
    QMenu* windowMenu_ = nullptr;

    QLineEdit* folderLine_ = nullptr;
    QComboBox* templates_ = nullptr;
    QComboBox* key1_ = nullptr;
    QComboBox* key2_ = nullptr;
    QCheckBox* newPagePerGroup_ = nullptr;
    QCheckBox* numberPerGroup_ = nullptr;
    QLabel* groupNameLabel_ = nullptr;
    QComboBox* groupNamePlace_ = nullptr;  // "印刷しない", then the six places in position-code order
    QButtonGroup* sortGroup_ = nullptr;
    QButtonGroup* orderGroup_ = nullptr;
    QButtonGroup* methodGroup_ = nullptr;
    QButtonGroup* headerFooterGroup_ = nullptr;
    QButtonGroup* dateGroup_ = nullptr;
    QButtonGroup* datePositions_ = nullptr;
    QButtonGroup* pageGroup_ = nullptr;
    QButtonGroup* pagePositions_ = nullptr;
    DigitSpinBox* copies_ = nullptr;
    DigitSpinBox* recordLimit_ = nullptr;
    QLineEdit* lastRun_ = nullptr;
    QPushButton* notesToggle_ = nullptr;
    QAbstractButton* tipsBox_ = nullptr;
};

}  // namespace quillo
