// A sample workbook the office suite must convert before capture, with a suite that never
// answers: the wait shows a small window whose stop button ends the suite at once, and the editor
// closes without a template, saying that the conversion was stopped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "base/StringTable.h"
#include "editor/TemplateEditorDlg.h"
#include "gui/WaitWindow.h"
#include "office/SampleConversion.h"
#include "support/HangingOffice.h"
#include "support/PrivateConfigHome.h"
#include "support/ScriptedMessenger.h"

namespace quillo {
namespace {

const bool kConfigHomeSet = !test::PrivateConfigHome().empty();

TEST(SampleWait, StopEndsTheConversionAndTheEditor) {
    ASSERT_TRUE(kConfigHomeSet);
    QTemporaryDir dir;
    const QString sample = dir.filePath(QStringLiteral("見本.xls"));
    QFile f(sample);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("an old workbook");
    f.close();
    test::HangingOffice office;
    test::ScriptedMessenger messenger;
    TemplateEditor dlg(messenger, dir.path().toStdString() + "/");
    dlg.samplePath = sample.toStdString();
    dlg.templateName = "見本";
    dlg.converter = std::make_shared<LibreOfficeConverter>();

    // One second after the suite has started, the user presses the wait window's stop button.
    QElapsedTimer sinceStop;
    bool waitShown = false;
    test::OneSecondAfterStart(office, &dlg, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* wait = qobject_cast<WaitWindow*>(w);
            if (!wait || !wait->isVisible()) continue;
            waitShown = true;
            sinceStop.start();
            wait->StopButton()->click();
        }
    });

    EXPECT_EQ(dlg.exec(), 0);
    ASSERT_TRUE(waitShown) << "no wait window while the suite converted";
    EXPECT_TRUE(test::WaitFor([&] { return office.AllGone(); }, sinceStop, test::StopDeadlineMs)) << "the suite was left running";
    EXPECT_TRUE(test::WaitFor([&] { return office.TempFolderEmpty(); }, sinceStop, test::StopDeadlineMs));
    ASSERT_EQ(messenger.shown.size(), 1u);
    EXPECT_EQ(messenger.shown[0].id, static_cast<int>(StringId::SampleConversionStopped));
    EXPECT_EQ(messenger.shown[0].style, StyleInformation);
}

}  // namespace
}  // namespace quillo
