// The PDF output method in the windowed run of the real executable: the applicants CSV dropped
// with OutHouhou 3 gives a PDF beside it; when the folder refuses the new file, the older PDF of
// that name stays and the user is told.
#include "base/StringTable.h"
#include "support/ReadOnlyFolder.h"
#include "tests/app/ExecutableWorld.h"
#include "tests/office/DeliveryTestSupport.h"

namespace quillo::test {
namespace {

class PdfDrop : public ExecutableWorld {
protected:
    QString Messages() const {
        QFile f(MessageLog());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(PdfDrop, ListBesideTheCsvAndAnOlderPdfKeptWhenTheNewCannotBeWritten) {
    Settings({{"OutHouhou", static_cast<int>(OutputMethod::SaveAsPdf)}});
    const QString pdf = Data(QStringLiteral("受講希望者.pdf"));
    ASSERT_EQ(Run({Csv()}, true).exitCode, 0);
    EXPECT_EQ(Messages(), QString());
    ASSERT_EQ(PdfInfo(pdf.toStdString()).pages, 3);
    EXPECT_NE(PageText(pdf.toStdString(), 1).find("1 / 3"), std::string::npos);

    const QByteArray older = [&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ReadOnlyFolder readOnly(Data({}).toStdString());
    if (!readOnly.Usable()) GTEST_SKIP() << "the folder cannot be made read-only here";
    // Overwrite: yes; save it elsewhere: no.
    qputenv("QUILLO_MESSAGE_ANSWERS", "6,7");
    Run({Csv()}, true);
    qunsetenv("QUILLO_MESSAGE_ANSWERS");
    // The overwrite question, then the failed save, named for what it is (the folder, which may
    // not be written) with the offer to save the list elsewhere.
    EXPECT_TRUE(Messages().startsWith(QStringLiteral("34013|36|"))) << Messages().toStdString();
    const QString refused = QString::fromStdString(StringText(StringId::SaveNotPermitted)).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    EXPECT_TRUE(Messages().contains(QStringLiteral("\n%1|36|%2\\n%3\\n\\n")
                                        .arg(static_cast<int>(StringId::SaveElsewhere))
                                        .arg(Data({}), refused)))
        << Messages().toStdString();
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll() == older);
}

}  // namespace
}  // namespace quillo::test
