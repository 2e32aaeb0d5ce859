// Template files: LoadTemplate on any bytes must refuse or load; a template it loads must give
// its field headings and build a list (of up to three records) without fault.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "base/Failure.h"
#include "batch/BatchRun.h"
#include "data/RecordTable.h"
#include "list/GenerateList.h"
#include "list/ListGeometry.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateFile.h"

using namespace quillo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        fuzz::WriteFile("in.TLT", std::string_view(reinterpret_cast<const char*>(data), size));
    static TemplateModel model;
    test::ScriptedMessenger messenger;
    if (!LoadTemplate(path, model, messenger)) return 0;
    model.FieldHeadings();

    // A page of many rows takes long to build without telling more: those stop here.
    const ListGeometry g = ListGeometry::Of(model.layout);
    if (g.tiersPerPage < 1 || g.rowsPerPage > 400) return 0;
    const int records = 1 + data[size - 1] % 3;
    RecordTable table(records);
    for (int r = 0; r < records; ++r)
        for (int k = 0; k < SlotsPerRecord; ++k) table.Slot(r, k) = k % 7 == 0 ? "[Serial No]" : std::to_string(r * k);
    test::RecordingProgress progress;
    ListOutput output;
    ListJob job{model, table, PageCountFor(records, g.tiersPerPage), "", fuzz::Folder() + "/",
                progress, messenger, nullptr, output};
    try {
        GenerateList(job);  // an empty heading is no file name: nothing is written
    } catch (const Failure&) {
        // What the user would be told (a sheet too small for the list, a save refused) is an
        // answer; an InternalFault is a bug and ends the run.
    }
    return 0;
}
