#include "office/LibreOfficeDelivery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <cmath>
#include <optional>

#include <unistd.h>

#include "base/RunFolder.h"
#include "base/StringTable.h"
#include "base/Failure.h"
#include "base/FileNames.h"
#include "office/ChildProcess.h"
#include "office/LibreOfficeRunner.h"

namespace quillo {

namespace {

// What the user is told of an office run that failed (not one that was stopped): the message of
// `failed`, with the suite's exit status or the system's reason when they are known.
Failure OfficeFailure(const LibreOfficeError& e, StringId failed) {
    if (e.kind() == LibreOfficeError::Kind::NoTemporaryFolder)
        return Failure(StringId::NoTemporaryFolder, DisplayName(TempFolder()), e.error());
    std::string detail;
    if (e.exitCode() >= 0) {
        detail = StringText(StringId::OfficeExitCode);
        if (const size_t at = detail.find("%1"); at != std::string::npos) detail.replace(at, 2, std::to_string(e.exitCode()));
    }
    return Failure(failed, detail, e.error());
}

// A private folder of the run could not be made.
[[noreturn]] void ThrowNoTemporaryFolder() {
    throw Failure(StringId::NoTemporaryFolder, DisplayName(TempFolder()), errno);
}

struct ToolResult {
    bool started = false, finished = false;
    int exitCode = -1;
    QString out, err;
};

// Runs a tool with the C locale, so that its messages can be recognised. A stop pressed while it
// runs ends it and throws OutputStopped.
ToolResult RunTool(const QString& program, const QStringList& args, int timeoutMs,
                   const QString& workingDir = {}) {
    ToolResult r;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    env.insert(QStringLiteral("TMPDIR"), Q(TempFolder()));
    p.setProcessEnvironment(env);
    if (!workingDir.isEmpty()) p.setWorkingDirectory(workingDir);
    p.setStandardInputFile(QProcess::nullDevice());
    UseOwnProcessGroup(p);
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        r.err = p.errorString();
        return r;
    }
    r.started = true;
    if (const WaitEnd end = WaitForChild(p, timeoutMs); end != WaitEnd::Done) {
        if (end == WaitEnd::Stopped) throw OutputStopped();
        r.err = QStringLiteral("%1 did not finish within %2 s").arg(program).arg(timeoutMs / 1000);
        return r;
    }
    r.finished = true;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    r.err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return r;
}

int PdfPageCount(const QString& pdfinfo, const QString& pdf, int timeoutMs) {
    ToolResult r = RunTool(pdfinfo, {pdf}, timeoutMs);
    if (!r.finished || r.exitCode != 0) return -1;
    auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(r.out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The paper of the list's first page as a PWG media name, so that the printer takes the paper
// the template asks for rather than its own default; empty for a size without a common name.
QString MediaOf(const QString& pdf, int timeoutMs) {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty()) return {};
    ToolResult r = RunTool(pdfinfo, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf},
                           timeoutMs);
    auto m = QRegularExpression(QStringLiteral("^Page\\s+1 size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                QRegularExpression::MultilineOption)
                 .match(r.out);
    if (!r.finished || r.exitCode != 0 || !m.hasMatch()) return {};
    const double a = m.captured(1).toDouble() * 25.4 / 72, b = m.captured(2).toDouble() * 25.4 / 72;
    const double shortSide = std::min(a, b), longSide = std::max(a, b);
    static const struct {
        double shortMm, longMm;
        const char* name;
    } kMedia[] = {
        {297, 420, "iso_a3_297x420mm"},      {210, 297, "iso_a4_210x297mm"},     {148, 210, "iso_a5_148x210mm"},
        {105, 148, "iso_a6_105x148mm"},      {257, 364, "jis_b4_257x364mm"},     {182, 257, "jis_b5_182x257mm"},
        {215.9, 279.4, "na_letter_8.5x11in"}, {215.9, 355.6, "na_legal_8.5x14in"}, {100, 148, "jpn_hagaki_100x148mm"},
    };
    for (const auto& k : kMedia)
        if (std::abs(shortSide - k.shortMm) < 2 && std::abs(longSide - k.longMm) < 2) return QString::fromLatin1(k.name);
    return {};
}

// A PDF with every page of fromPage..toPage `copies` times in a row, in `dir`; nothing when the
// PDF tools are missing or fail. `pages` receives the number of pages of the result.
std::optional<QString> Uncollated(const QString& pdf, int fromPage, int toPage, int copies, const QString& dir,
                                  int timeoutMs, int& pages) {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString separate = QStandardPaths::findExecutable(QStringLiteral("pdfseparate"));
    const QString unite = QStandardPaths::findExecutable(QStringLiteral("pdfunite"));
    if (pdfinfo.isEmpty() || separate.isEmpty() || unite.isEmpty()) return std::nullopt;
    const int count = PdfPageCount(pdfinfo, pdf, timeoutMs);
    if (count < 1) return std::nullopt;
    const int last = std::min(toPage, count);
    if (fromPage > last) return std::nullopt;
    if (!QDir().mkpath(dir)) return std::nullopt;
    ToolResult r = RunTool(separate, {QStringLiteral("-f"), QString::number(fromPage), QStringLiteral("-l"),
                                      QString::number(last), pdf, dir + QStringLiteral("/p%d.pdf")},
                           timeoutMs);
    if (!r.finished || r.exitCode != 0) return std::nullopt;
    QStringList args;
    for (int page = fromPage; page <= last; ++page) {
        const QString one = QStringLiteral("p%1.pdf").arg(page);
        if (!QFileInfo::exists(dir + QLatin1Char('/') + one)) return std::nullopt;
        for (int c = 0; c < copies; ++c) args << one;
    }
    args << QStringLiteral("copies.pdf");
    r = RunTool(unite, args, timeoutMs, dir);
    const QString result = dir + QStringLiteral("/copies.pdf");
    if (!r.finished || r.exitCode != 0 || !QFileInfo::exists(result)) return std::nullopt;
    pages = (last - fromPage + 1) * copies;
    return result;
}

// A file name from the list heading: one name, not too long for the file system.
QString ShownFileName(const std::string& title) {
    QString name = Q(title);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.remove(QChar(0));
    name = name.trimmed();
    while (name.toUtf8().size() > 200) name.chop(1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) name = QStringLiteral("list");
    return name + QStringLiteral(".xlsx");
}

// The private folder WorkbookOutput wrote a list to ("quillo-XXXXXX" in the temporary folder),
// once the list has left it.
void RemoveOutputFolder(const QString& list) {
    const QFileInfo parent(QFileInfo(list).absolutePath());
    if (parent.fileName().startsWith(QLatin1String("quillo-")) && parent.absolutePath() == QDir(Q(TempFolder())).absolutePath())
        QDir().rmdir(parent.absoluteFilePath());
}

void RemoveOldEntries(const QString& folder, int keepSeconds) {
    const QDateTime limit = QDateTime::currentDateTime().addSecs(-keepSeconds);
    const auto entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& e : entries) {
        if (e.lastModified() >= limit) continue;
        if (e.isDir() && !e.isSymLink())
            QDir(e.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(e.absoluteFilePath());
    }
}

}  // namespace

LibreOfficeDelivery::LibreOfficeDelivery(DeliveryOptions options) : options_(std::move(options)) {}

std::string LibreOfficeDelivery::DefaultShowFolder() { return LibreOfficeRunner::CacheFolder() + "/shown"; }

std::string LibreOfficeDelivery::PrintedPdf(const std::string& xlsxPath, const std::string& folder, StringId noSuite) const {
    try {
        return LibreOfficeRunner::Convert(xlsxPath, folder, "pdf", options_.convertTimeoutMs);
    } catch (const LibreOfficeError& e) {
        switch (e.kind()) {
        case LibreOfficeError::Kind::NotInstalled: throw Failure(noSuite);
        case LibreOfficeError::Kind::TimedOut: throw Failure(StringId::ConversionTimedOut);
        case LibreOfficeError::Kind::Stopped: throw OutputStopped();
        default: throw OfficeFailure(e, StringId::ConversionFailed);
        }
    }
}

void LibreOfficeDelivery::ConvertToPdf(const std::string& xlsxPath, const std::string& pdfPath) {
    QTemporaryDir work(Q(TempFolder()) + QStringLiteral("/quillo-pdf-XXXXXX"));
    if (!work.isValid()) ThrowNoTemporaryFolder();
    const QString pdf = Q(PrintedPdf(xlsxPath, S(work.filePath(QStringLiteral("pdf"))), StringId::NoLibreOfficeForPdf));
    QFile::remove(Q(pdfPath));
    std::error_code ec;
    std::filesystem::rename(S(pdf), pdfPath, ec);
    if (ec && !std::filesystem::copy_file(S(pdf), pdfPath, std::filesystem::copy_options::overwrite_existing, ec))
        throw Failure(StringId::ConversionFailed, DisplayName(pdfPath), ec.value());
}

bool LibreOfficeDelivery::CanConvertToPdf() { return !LibreOfficeRunner::FindProgram().empty(); }

void LibreOfficeDelivery::Print(const std::string& xlsxPath, int fromPage, int toPage, int copies, bool collate) {
    lastJobId_.clear();
    lastSheetsSent_ = 0;
    if (copies < 1) copies = 1;
    if (fromPage < 1) fromPage = 1;
    if (toPage < fromPage) throw InternalFault("print of no pages: " + std::to_string(fromPage) + "-" + std::to_string(toPage));

    // Before the slow conversion: without the CUPS client nothing can be printed at all.
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty()) throw Failure(StringId::NoPrintClient);

    QTemporaryDir work(Q(TempFolder()) + QStringLiteral("/quillo-print-XXXXXX"));
    if (!work.isValid()) ThrowNoTemporaryFolder();

    const std::string pdf = PrintedPdf(xlsxPath, S(work.filePath(QStringLiteral("pdf"))), StringId::NoLibreOffice);

    // The job is named after the workbook, so that it can be told apart in the queue.
    QStringList args;
    if (!options_.destination.empty()) args << QStringLiteral("-d") << Q(options_.destination);
    args << QStringLiteral("-t") << QFileInfo(Q(xlsxPath)).completeBaseName();
    if (const QString media = MediaOf(Q(pdf), options_.printTimeoutMs); !media.isEmpty())
        args << QStringLiteral("-o") << QStringLiteral("media=") + media;
    QString submit = Q(pdf);
    const QString range = QStringLiteral("%1-%2").arg(fromPage).arg(toPage);
    int sheets = 0;
    std::optional<QString> uncollated;
    if (copies > 1 && !collate)
        uncollated = Uncollated(submit, fromPage, toPage, copies, work.filePath(QStringLiteral("copies")),
                                options_.convertTimeoutMs, sheets);
    if (uncollated) {
        submit = *uncollated;
        args << QStringLiteral("-n") << QStringLiteral("1");
    } else {
        args << QStringLiteral("-n") << QString::number(copies);
        if (copies > 1)
            args << QStringLiteral("-o") << (collate ? QStringLiteral("collate=true") : QStringLiteral("collate=false"));
        args << QStringLiteral("-P") << range;
    }
    args << submit;

    ToolResult r = RunTool(lp, args, options_.printTimeoutMs);
    // The printing system's own words, when it gave any, are the detail.
    if (!r.finished) throw Failure(StringId::NoPrintService);
    if (r.exitCode != 0) {
        const QString err = r.err.isEmpty() ? r.out : r.err;
        const QString lower = err.toLower();
        if (lower.contains(QLatin1String("no default destination"))) {
            // lp says the same when the scheduler cannot be reached; ask the scheduler itself.
            ToolResult s = RunTool(QStringLiteral("lpstat"), {QStringLiteral("-r")}, options_.printTimeoutMs);
            const bool running = s.finished && s.out.contains(QLatin1String("scheduler is running"));
            throw Failure(running ? StringId::NoDefaultPrinter : StringId::NoPrintService, S(err));
        }
        if (lower.contains(QLatin1String("scheduler not responding")) || lower.contains(QLatin1String("unable to connect")) ||
            lower.contains(QLatin1String("connection refused")) || lower.contains(QLatin1String("bad file descriptor")))
            throw Failure(StringId::NoPrintService, S(err));
        throw Failure(StringId::JobRefused, S(err));
    }
    auto m = QRegularExpression(QStringLiteral("request id is (\\S+)")).match(r.out);
    lastJobId_ = m.hasMatch() ? S(m.captured(1)) : std::string();
    lastSheetsSent_ = sheets;
}

void LibreOfficeDelivery::Show(const std::string& xlsxPath, const std::string& title) {
    lastShownFile_.clear();
    lastShowPid_ = 0;
    // A list that does not reach the screen leaves no copy behind: neither WorkbookOutput's file
    // nor the one made for the suite.
    struct Leftovers {
        QString source, own;
        bool shown = false;
        ~Leftovers() {
            if (shown) return;
            if (!own.isEmpty()) QDir(own).removeRecursively();
            QFile::remove(source);
            RemoveOutputFolder(source);
        }
    } leftovers{Q(xlsxPath), QString()};

    const QString folder = Q(options_.showFolder.empty() ? DefaultShowFolder() : options_.showFolder);
    RemoveOldEntries(folder, options_.keepShownSeconds);
    if (!QDir().mkpath(folder)) throw Failure(StringId::CannotShow, DisplayName(S(folder)), errno);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A folder of its own per list, so that a list shown twice under one heading gets a new file
    // while Calc may still be reading the first.
    QTemporaryDir own(folder + QStringLiteral("/XXXXXX"));
    if (!own.isValid()) throw Failure(StringId::CannotShow, DisplayName(S(folder)), errno);
    own.setAutoRemove(false);
    leftovers.own = own.path();
    const QString target = own.filePath(ShownFileName(title));
    const QString source = Q(xlsxPath);
    if (!QFile::rename(source, target)) {
        if (!QFile::copy(source, target))
            throw Failure(StringId::CannotShow, DisplayName(S(target)), errno);
        QFile::remove(source);
    }
    RemoveOutputFolder(source);
    lastShownFile_ = S(target);

    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        throw Failure(StringId::NoDisplayToShow);
    try {
        lastShowPid_ = LibreOfficeRunner::OpenAsNewDocument(S(target), options_.showProfileDir, options_.showTimeoutMs);
        leftovers.shown = true;
        return;
    } catch (const LibreOfficeError& e) {
        switch (e.kind()) {
        case LibreOfficeError::Kind::NotInstalled: break;
        case LibreOfficeError::Kind::Stopped: throw OutputStopped();
        case LibreOfficeError::Kind::TimedOut: throw Failure(StringId::ShowTimedOut);
        default: throw OfficeFailure(e, StringId::CannotShow);
        }
    }
    // No LibreOffice: whatever the desktop opens .xlsx files with.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        !QDesktopServices::openUrl(QUrl::fromLocalFile(target)))
        throw Failure(StringId::NoApplicationToShow);
    leftovers.shown = true;
}


}  // namespace quillo
