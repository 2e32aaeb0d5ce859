#pragma once
// Template management (dialog 130): lists the templates of the template folder and creates a new
// one from a sample workbook, changes one in the template editor, or deletes one. The settings
// window runs it and reads templatesChanged afterwards.
#include <QDialog>
#include <functional>
#include <string>

class QListWidget;

namespace quillo {

class BalloonTips;
class Messenger;

class TemplateManager : public QDialog {
    Q_OBJECT
public:
    static constexpr int DialogId = 130;

    // The controls' ids, which are also their object names.
    enum ControlId : int {
        IdToSettings = 1,
        IdFinish = 2,
        IdNewTemplate = 1000,
        IdTemplateList = 1001,
        IdChangeTemplate = 1002,
        IdDeleteTemplate = 1003,
        IdShowRules = 1004,
    };

    // templateFolder: the folder whose templates are listed, made and changed (ends with '/';
    // empty when none is set).
    TemplateManager(Messenger& messenger, std::string templateFolder, QWidget* parent = nullptr);
    ~TemplateManager() override;

    // Set when a template was saved or deleted; only ever goes from false to true.
    bool templatesChanged = false;

    // The sample workbook chosen for a new template (UTF-8 path), empty when cancelled.
    // Unset: the file dialog "Select Excel File".
    std::function<std::string(QWidget* parent)> chooseSample;
    // Runs the template editor: capture mode with a sample path, edit mode without one.
    // templateName holds the proposed or existing name and, after a save, the saved one; the
    // result is QDialog::Accepted only when the editor saved. Unset: the real editor.
    std::function<int(QWidget* parent, const std::string& samplePath, std::string& templateName)> runEditor;

    QListWidget* List() const { return list_; }
    const BalloonTips* Tips() const { return tips_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refill();
    // False, after saying why and that the settings window's "変更(&H)" mends it, when no
    // template folder is set or the set one is gone.
    bool TemplateFolderUsable();
    void NewTemplate();
    void ChangeTemplate();
    void DeleteTemplate();
    void ShowRules();
    // The selected entry's text, or false when nothing is selected.
    bool Selected(std::string& name) const;
    int RunEditor(const std::string& samplePath, std::string& templateName);

    Messenger& messenger_;
    std::string templateFolder_;
    QListWidget* list_ = nullptr;
    BalloonTips* tips_ = nullptr;
};

}  // namespace quillo
