#pragma once
// A list run through GenerateList and the in-process engine, delivered by a real delivery.
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "delivery/DeliveryTestSupport.h"
#include "excel/GenerateList.h"
#include "excel/ListFixture.h"
#include "excel/WorkbookDelivery.h"

namespace quillo::test {

// The settings file must be private to the test program: XDG_CONFIG_HOME is set before anything
// touches QSettings (a static initialiser in one test file calls this).
inline const std::string& PrivateConfigHome() {
    struct Home {
        std::string dir;
        Home() {
            char tmpl[] = "/tmp/quillo-delivery-config-XXXXXX";
            if (const char* d = mkdtemp(tmpl)) dir = d;
            if (!dir.empty()) setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        }
        ~Home() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    };
    static const Home home;
    return home.dir;
}

struct DeliveredList {
    TemplateModel tpl;
    RecordTable records;
    RecordingProgress progress;
    ScriptedMessenger messenger;
    Outcome out;
    TempFolder outputFolder;
    std::string heading = "list";
    int pageCount = 0;

    DeliveredList(TemplateModel t, int recordCount) : tpl(std::move(t)), records(SmallRecords(recordCount)) {
        pageCount = PageCount(recordCount, tpl.layout.tiersPerPage);
    }

    // Runs GenerateList with OutHouhou `method` and PrintSuu `copies`.
    bool Run(std::shared_ptr<WorkbookDelivery> delivery, int method, int copies = 1) {
        UseSettings({{"OutHouhou", method}, {"PrintSuu", copies}});
        ListJob job{tpl, records, pageCount, heading, outputFolder.Folder(), progress, messenger,
                    [this, delivery]() -> std::unique_ptr<ExcelSession> {
                        return std::make_unique<KeptEngine>(out, delivery);
                    }};
        return GenerateList(job);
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
