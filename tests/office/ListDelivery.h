#pragma once
// A list run through GenerateList's two steps, delivered by a real delivery.
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "office/DeliveryTestSupport.h"
#include "list/GenerateList.h"
#include "list/ListDelivery.h"
#include "list/ListFixture.h"
#include "workbook/WorkbookDelivery.h"
#include "support/PrivateConfigHome.h"

namespace quillo::test {

struct DeliveredList {
    TemplateModel tpl;
    RecordTable records;
    RecordingProgress progress;
    ScriptedMessenger messenger;
    WorkbookModel model;  // the list as it was delivered
    ListDelivered delivered = ListDelivered::NotBuilt;
    TempFolder outputFolder;
    std::string heading = "list";
    int pageCount = 0;

    DeliveredList(TemplateModel t, int recordCount) : tpl(std::move(t)), records(SmallRecords(recordCount)) {
        pageCount = PageCount(recordCount, tpl.layout.tiersPerPage);
    }

    // Runs GenerateList with OutHouhou `method`, PrintSuu `copies` and the `more` settings.
    bool Run(std::shared_ptr<WorkbookDelivery> delivery, int method, int copies = 1, std::map<std::string, int> more = {}) {
        more["OutHouhou"] = method;
        more["PrintSuu"] = copies;
        UseSettings(more);
        ListJob job{tpl, records, pageCount, heading, outputFolder.Folder(), progress, messenger, delivery,
                    ReadListOutput()};
        delivered = ListDelivered::NotBuilt;
        struct Told {
            ListJob& job;
            ListDelivered& delivered;
            ~Told() { delivered = job.delivered; }
        } told{job, delivered};
        if (BuildList(job, model)) DeliverList(job, model);
        return job.delivered != ListDelivered::NotBuilt;
    }
};

// Entries of the temporary folder whose names start with `prefix`.
inline std::set<std::string> TempEntries(const std::string& prefix) {
    std::set<std::string> found;
    for (const QString& e : QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (e.startsWith(QString::fromStdString(prefix))) found.insert(e.toStdString());
    return found;
}

}  // namespace quillo::test
