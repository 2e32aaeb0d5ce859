// Install tool: writes a copy of a template whose code files are looked up in another folder.
//
//   relocate_template IN.TLT OUT.TLT FOLDER
//
// The sample templates are made in the build folder and name their code file there; the copy
// that is installed must name the code file beside the installed program instead, or it would
// read a build folder that may be gone (or worse, still there). Every cell that names a code file
// keeps the file's name and gets FOLDER (UTF-8, the installed program's folder) as its folder.
// Nothing else of the template changes. OUT.TLT is replaced only when complete.
#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <string>

#include "base/Cp932.h"
#include "base/Messenger.h"
#include "base/StringTable.h"
#include "data/CodeConversion.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"
#include "tools/ConsoleMessenger.h"

namespace {

using namespace quillo;

int Relocate(const std::string& in, const std::string& out, std::string folder) {
    ConsoleMessenger messenger("relocate_template");
    auto model = std::make_unique<TemplateModel>();
    if (!LoadTemplate(in, *model, messenger)) return 1;
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    const std::optional<std::string> storedFolder = cp932::FromUtf8(folder);
    if (!storedFolder) {
        std::fprintf(stderr, "relocate_template: %s has no CP932 form\n", folder.c_str());
        return 1;
    }
    for (int i = 0; i < model->CellCount(); ++i) {
        TemplateCell& c = model->cells[i];
        const std::string stored = FixedString(c.codeFilePath);
        if (stored.empty()) continue;
        const std::string moved = *storedFolder + CodeFileName(stored);
        if (moved.size() >= static_cast<size_t>(CodeFilePathSize)) {
            std::fprintf(stderr, "relocate_template: %s%s is too long for a template\n", folder.c_str(),
                         cp932::ToUtf8Lossy(CodeFileName(stored)).c_str());
            return 1;
        }
        c.codeFilePath = {};
        SetFixedString(c.codeFilePath, moved);
    }
    return WriteTemplate(out, *model, messenger) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: relocate_template IN.TLT OUT.TLT FOLDER\n");
        return 2;
    }
    return Relocate(argv[1], argv[2], argv[3]);
}
