#include "manage/TemplateManagerDlg.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

#include "base/FileNames.h"
#include "base/Messenger.h"
#include "editor/TemplateEditorDlg.h"
#include "gui/AccessibleNames.h"
#include "gui/BalloonTips.h"
#include "gui/DialogUnits.h"
#include "gui/Images.h"
#include "manage/RulesPictureDlg.h"
#include "manage/TemplateList.h"
#include "template/TemplatePath.h"

namespace quillo {

namespace {

const char* kNewTip = "【注意】テンプレートを新規作成する場合、\n「見本となるＥｘｃｅｌファイル」が予め作成されている必要があります";
const char* kRulesTip = "見本となるＥｘｃｅｌファイルの作成ルールについては、\nここをクリックしてご覧ください";

std::string ChooseSampleFile(QWidget* parent) {
    // .ods samples are read as well as .xls and .xlsx, so the first choice offers them too.
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Select Excel File"), QString(),
        QStringLiteral("Excel File(xls, xlsx) (*.xls *.xlsx *.ods);;All File(*.*) (*)"));
    return path.isEmpty() ? std::string() : QFile::encodeName(path).toStdString();
}

}  // namespace

TemplateManager::TemplateManager(Messenger& messenger, std::string templateFolder, QWidget* parent)
    : QDialog(parent), messenger_(messenger), templateFolder_(std::move(templateFolder)) {
    setObjectName("TemplateManager");
    setWindowTitle(QStringLiteral("テンプレート管理"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 11));
    const DialogBaseUnits du = BaseUnitsOf(font());
    setFixedSize(DialogRectToPixels(du, 0, 0, 320, 244).size());

    // In dialog order, which is the tab order.
    auto* finish = PlaceControl(new QPushButton(QStringLiteral("終了(&C)"), this), du, 276, 2, 42, 19, IdFinish);
    list_ = PlaceControl(new QListWidget(this), du, 2, 26, 316, 215, IdTemplateList);
    list_->setSortingEnabled(true);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* create = PlaceControl(new QPushButton(QStringLiteral("新規作成(&N)"), this), du, 21, 2, 63, 19, IdNewTemplate);
    auto* change = PlaceControl(new QPushButton(QStringLiteral("修正(&U)"), this), du, 86, 2, 42, 19, IdChangeTemplate);
    auto* remove = PlaceControl(new QPushButton(QStringLiteral("削除(&D)"), this), du, 128, 2, 42, 19, IdDeleteTemplate);
    auto* toSettings = PlaceControl(new QPushButton(QStringLiteral("設定画面へ(&B)"), this), du, 206, 2, 70, 19, IdToSettings);
    auto* rules = PlaceControl(new QPushButton(this), du, 2, 2, 19, 19, IdShowRules);
    for (QPushButton* b : {finish, create, change, remove, toSettings, rules}) b->setAutoDefault(false);
    // Enter goes back to the settings window, Esc ends as "終了(&C)" does; Enter on the list
    // changes the selected template, as a double click does.
    toSettings->setDefault(true);
    list_->installEventFilter(this);
    list_->setFocus();  // what the window is for; Tab leads on to its buttons
    access::Name(list_, StringId::AccTemplateNames);
    access::Name(rules, StringId::AccRulesButton);

    Refill();
    change->setEnabled(false);
    remove->setEnabled(false);
    rules->setIcon(QIcon(QPixmap::fromImage(images::ButtonBitmap(images::BitmapInfo))));
    rules->setIconSize(QSize(16, 16));
    // These two tips are always on, whatever the settings window's tooltip setting says.
    tips_ = new BalloonTips(this);
    tips_->Add(create, QString::fromUtf8(kNewTip));
    tips_->Add(rules, QString::fromUtf8(kRulesTip));

    connect(finish, &QPushButton::clicked, this, &QDialog::reject);
    connect(toSettings, &QPushButton::clicked, this, &QDialog::accept);
    connect(create, &QPushButton::clicked, this, &TemplateManager::NewTemplate);
    connect(change, &QPushButton::clicked, this, &TemplateManager::ChangeTemplate);
    connect(list_, &QListWidget::itemDoubleClicked, this, &TemplateManager::ChangeTemplate);
    connect(remove, &QPushButton::clicked, this, &TemplateManager::DeleteTemplate);
    connect(rules, &QPushButton::clicked, this, &TemplateManager::ShowRules);
    connect(list_, &QListWidget::itemSelectionChanged, this, [this, change, remove] {
        // Once enabled they stay so, and answer a missing selection with a message.
        if (list_->count() > 0) {
            change->setEnabled(true);
            remove->setEnabled(true);
        }
    });
}

TemplateManager::~TemplateManager() = default;

void TemplateManager::Refill() {
    list_->clear();
    for (const std::string& name : ListTemplateNames(templateFolder_))
        list_->addItem(QString::fromStdString(name));
}

bool TemplateManager::Selected(std::string& name) const {
    const QList<QListWidgetItem*> items = list_->selectedItems();
    if (items.isEmpty()) return false;
    name = items.front()->text().toStdString();
    return true;
}

int TemplateManager::RunEditor(const std::string& samplePath, std::string& templateName) {
    if (runEditor) return runEditor(this, samplePath, templateName);
    TemplateEditor editor(messenger_, templateFolder_, this);
    editor.samplePath = samplePath;
    editor.templateName = templateName;
    const int result = editor.exec();
    if (result == QDialog::Accepted) templateName = editor.templateName;
    return result;
}

bool TemplateManager::TemplateFolderUsable() {
    // Without a folder nothing made in the editor could be saved: say so before any work is done.
    // The folder button is in the settings window, so the way back there is named.
    const std::string& folder = templateFolder_;
    if (folder.empty()) {
        messenger_.ShowMessage(this, "", StringId::NoTemplateFolderInManagement, StyleInformation);
        return false;
    }
    if (KindOf(folder) != FileKind::Folder) {
        messenger_.ShowMessage(this, folder + "\n", StringId::FolderGoneInManagement, StyleInformation);
        return false;
    }
    return true;
}

void TemplateManager::NewTemplate() {
    if (!TemplateFolderUsable()) return;
    const std::string sample = chooseSample ? chooseSample(this) : ChooseSampleFile(this);
    if (sample.empty()) return;
    // The proposed name: the file's name without its folder and extension.
    std::string name = QFile::encodeName(QFileInfo(QFile::decodeName(QByteArray::fromStdString(sample))).completeBaseName()).toStdString();
    if (RunEditor(sample, name) != QDialog::Accepted) return;
    templatesChanged = true;
    // The list is not read again: the new name is added unless it is there already, letter for
    // letter; the next refill shows it upper-cased like every other.
    const QString entry = QString::fromStdString(name);
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->text() == entry) return;
    list_->addItem(entry);
}

void TemplateManager::ChangeTemplate() {
    std::string name;
    if (!Selected(name)) {
        messenger_.ShowMessage(this, "", StringId::SelectALine, StyleInformation);
        return;
    }
    if (!TemplateFolderUsable()) return;
    if (RunEditor("", name) != QDialog::Accepted) return;
    templatesChanged = true;
    Refill();
}

void TemplateManager::DeleteTemplate() {
    std::string name;
    if (!Selected(name)) {
        messenger_.ShowMessage(this, "", StringId::SelectALine, StyleInformation);
        return;
    }
    if (messenger_.ShowMessage(this, "[" + name + "] ", StringId::ConfirmDelete, StyleYesNoQuestion) != AnswerYes)
        return;
    const std::string path = TemplatePath(templateFolder_, name);
    if (!DeleteTemplateFile(path)) {
        messenger_.ShowMessage(this, "", StringId::DeleteFailed, StyleStop);
        return;
    }
    delete list_->selectedItems().front();
    // No entry is selected afterwards (the list would otherwise move the selection on).
    list_->setCurrentRow(-1);
    list_->clearSelection();
    templatesChanged = true;
}

bool TemplateManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list_->currentItem()) {
            list_->currentItem()->setSelected(true);  // the entry the keys stand on is the one meant
            ChangeTemplate();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TemplateManager::ShowRules() {
    RulesPictureWindow rules(this);
    rules.exec();
}

}  // namespace quillo
