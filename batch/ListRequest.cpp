/*
 * Builds a ListRequest from the stored settings and checks that it can run. It checks the template
 * name and folder first, then loads the template, then checks its tiers per page. Each failure
 * shows its own message, sets `end` and yields nullopt.
 */
#include "batch/ListRequest.h"

#include "base/FileNames.h"
#include "base/Messenger.h"
#include "base/Settings.h"
#include "base/StringTable.h"
#include "template/TemplateFile.h"
#include "template/TemplatePath.h"

namespace quillo {

ListChoices ChoicesFromSettings() {
    ListChoices c;
    c.templateName = settings::TemplateName.Read();
    c.output = ReadListOutput();
    // Sort and the two group flags are stored as numbers; any non-zero value counts as on.
    c.sort.on = settings::Sort.Read() != 0;
    c.sort.key1Cmb = settings::FirstSortKey.Read();
    c.sort.key2Cmb = settings::SecondSortKey.Read();
    c.sort.sortJun = settings::SortDescending.Read();
    c.group.newPagePerGroup = settings::NewPagePerGroup.Read() != 0;
    c.group.numberPerGroup = settings::NumberPerGroup.Read() != 0;
    c.recordLimit = settings::RecordLimit.Read();
    return c;
}

bool TemplateChoiceUsable(const std::string& name, const std::string& folder, Messenger& messenger, QObject* owner,
                          BatchEnd& end) {
    // A missing name is only information; the folder and tier failures stop.
    if (name.empty()) {
        messenger.ShowMessage(owner, "", StringId::NoTemplate, StyleInformation);
        end = BatchEnd::NoTemplateName;
        return false;
    }
    // A folder that is not set, or was moved away, is named as the cause rather than the template
    // file it would hold.
    if (folder.empty() || KindOf(folder) != FileKind::Folder) {
        if (folder.empty())
            messenger.ShowMessage(owner, "", StringId::NoTemplateFolder, StyleStop);
        else
            messenger.ShowMessage(owner, DisplayName(folder) + "\n", StringId::TemplateFolderGone, StyleStop);
        end = BatchEnd::TemplateNotLoaded;
        return false;
    }
    return true;
}

bool TemplateHasTiers(const TemplateModel& tpl, Messenger& messenger, QObject* owner, BatchEnd& end) {
    // A template with 0 records per page would leave no page for any record.
    if (tpl.layout.tiersPerPage != 0) return true;
    messenger.ShowMessage(owner, "", StringId::NoTiersPerPage, StyleStop);
    end = BatchEnd::NoTiersPerPage;
    return false;
}

std::optional<ListRequest> RequestFromSettings(RunInput input, BatchHooks hooks, Messenger& messenger, QObject* owner,
                                               BatchEnd& end) {
    // The request is built in place so the template loads straight into it; `name` and `folder`
    // refer into it.
    std::optional<ListRequest> request(std::in_place);
    request->input = std::move(input);
    request->hooks = std::move(hooks);
    request->choices = ChoicesFromSettings();
    request->templateFolder = settings::TemplateFolder.Read();
    const std::string& name = request->choices.templateName;
    const std::string& folder = request->templateFolder;
    if (!TemplateChoiceUsable(name, folder, messenger, owner, end)) return std::nullopt;
    if (!LoadTemplate(TemplatePath(folder, name), request->tpl, messenger, owner)) {
        // The loader has already shown its message; only the end is recorded here.
        end = BatchEnd::TemplateNotLoaded;
        return std::nullopt;
    }
    if (!TemplateHasTiers(request->tpl, messenger, owner, end)) return std::nullopt;
    return request;
}

}  // namespace quillo
