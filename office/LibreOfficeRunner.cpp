#include "office/LibreOfficeRunner.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include <signal.h>
#include <unistd.h>

#include "base/ExitCleanup.h"
#include "base/FileNames.h"
#include "base/RunFolder.h"
#include "office/ChildProcess.h"
#include "office/OfficeEnvironment.h"

namespace quillo {

namespace {

bool IsExecutableFile(const QString& path) {
    QFileInfo fi(path);
    return fi.exists() && fi.isFile() && fi.isExecutable();
}

// The process-wide conversion profile. Made on first use; dropped after a killed run, since a
// killed LibreOffice can leave its profile locked or half written.
std::unique_ptr<QTemporaryDir>& ConversionProfile() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
std::mutex& ConversionMutex() {
    static std::mutex m;
    return m;
}

// Conversion profiles of processes that ended without removing theirs (killed, crashed).
void RemoveDeadProfiles() {
    const QDir tmp(Q(SystemTempFolder()));
    const QStringList names = tmp.entryList({QStringLiteral("quillo-lo-*-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool ok = false;
        const long pid = name.section(QLatin1Char('-'), 2, 2).toLong(&ok);
        if (!ok || pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        if (QFileInfo(tmp.filePath(name)).ownerId() != ::getuid()) continue;
        QDir(tmp.filePath(name)).removeRecursively();
    }
}

QString ProfileUrl(const QString& dir) { return QStringLiteral("-env:UserInstallation=") + FileUrl(S(dir)); }

// The socket by which the suite started on profile `dir` finds itself running: it lies in /tmp
// whatever TMPDIR says, named after the user and the MD5 of the profile's URL (its UTF-16 units,
// each byte of the digest in hex without a leading zero), and a suite that is killed leaves it
// there. No other program uses that name.
std::string OfficePipeOf(const QString& dir) {
    const QString url = FileUrl(S(dir));
    QByteArray units;
    for (const QChar c : url) {
        units.append(static_cast<char>(c.unicode() & 0xFF));
        units.append(static_cast<char>(c.unicode() >> 8));
    }
    std::string name = "/tmp/OSL_PIPE_" + std::to_string(::getuid()) + "_SingleOfficeIPC_";
    for (const char byte : QCryptographicHash::hash(units, QCryptographicHash::Md5)) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned char>(byte));
        name += hex;
    }
    return name;
}

// The extension of a file name when it is plain letters and digits (".xls"), else none.
std::string PlainExtension(const std::filesystem::path& file) {
    const std::string ext = file.extension().native();
    for (size_t i = 1; i < ext.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(ext[i]))) return {};
    return ext.size() > 1 ? ext : std::string();
}

// Trims LibreOffice's chatter to something short enough for a message.
std::string Chatter(QProcess& p) {
    QString out = QString::fromLocal8Bit(p.readAllStandardError()) + QString::fromLocal8Bit(p.readAllStandardOutput());
    out = out.trimmed();
    if (out.size() > 600) out = out.left(600) + QStringLiteral("...");
    return S(out);
}

}  // namespace

namespace {

std::string SearchProgram() {
    if (const char* forced = std::getenv("QUILLO_SOFFICE")) {
        QString p = QString::fromLocal8Bit(forced);
        return !p.isEmpty() && IsExecutableFile(p) ? S(p) : std::string();
    }
    QString onPath = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (!onPath.isEmpty()) return S(onPath);
    for (const char* p : {"/usr/bin/soffice", "/usr/lib/libreoffice/program/soffice"})
        if (IsExecutableFile(QString::fromLatin1(p))) return p;
    return {};
}

}  // namespace

std::string LibreOfficeRunner::FindProgram() {
    // What decides the search; a run looks it up once.
    const auto setting = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? "=" + std::string(v) : std::string();
    };
    const std::string key = setting("QUILLO_SOFFICE") + '\n' + setting("PATH");
    static std::mutex m;
    static std::optional<std::pair<std::string, std::string>> found;  // key, program
    std::lock_guard lock(m);
    if (!found || found->first != key) found.emplace(key, SearchProgram());
    return found->second;
}

std::string LibreOfficeRunner::SetupVersion(const std::string& program) {
    static std::mutex m;
    static std::string cachedFor, cached;
    std::lock_guard lock(m);
    if (!cachedFor.empty() && cachedFor == program) return cached;

    std::string version;
    // The installed registry states it directly: <prop oor:name="ooSetupVersion"><value>7.4</value>
    QFileInfo fi(Q(program));
    QString programDir = QFileInfo(fi.canonicalFilePath()).absolutePath();
    QFile xcd(programDir + QStringLiteral("/../share/registry/main.xcd"));
    if (xcd.open(QIODevice::ReadOnly)) {
        QByteArray data = xcd.readAll();
        qsizetype at = data.indexOf("oor:name=\"ooSetupVersion\">");
        if (at >= 0) {
            qsizetype v = data.indexOf("<value>", at);
            qsizetype e = v < 0 ? -1 : data.indexOf("</value>", v);
            if (v >= 0 && e > v && v - at < 200) version = data.mid(v + 7, e - v - 7).trimmed().toStdString();
        }
    }
    WaitEnd probe = WaitEnd::Done;
    if (version.empty()) {
        // "LibreOffice 7.4.7.2 40(Build:2)" -> "7.4"
        QProcess p;
        UseOwnProcessGroup(p);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(Q(program), {QStringLiteral("--version")});
        if (p.waitForStarted(VersionProbeMs)) {
            const qint64 pid = p.processId();
            probe = WaitForChild(p, VersionProbeMs);
            KillProcessGroup(pid);  // helpers it may have left
        }
        auto match = QRegularExpression(QStringLiteral("(\\d+)\\.(\\d+)")).match(QString::fromLocal8Bit(p.readAllStandardOutput()));
        if (probe == WaitEnd::Done && match.hasMatch()) version = S(match.captured(1) + QLatin1Char('.') + match.captured(2));
    }
    // A probe the user stopped says nothing about the suite: the next run asks again.
    if (probe != WaitEnd::Stopped) {
        cachedFor = program;
        cached = version;
    }
    return version;
}

namespace {

// Copies `from` into `to`, keeping files that are already there.
bool CopyTree(const QString& from, const QString& to) {
    QDir src(from);
    if (!QDir().mkpath(to)) return false;
    for (const QFileInfo& e : src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + e.fileName();
        if (e.isDir()) {
            if (!CopyTree(e.absoluteFilePath(), target)) return false;
        } else if (!QFileInfo::exists(target) && !QFile::copy(e.absoluteFilePath(), target)) {
            return false;
        }
    }
    return true;
}

bool WriteSeed(const QString& profileDir, bool presetsCopied);

}  // namespace

bool LibreOfficeRunner::PrepareProfile(const std::string& profileDir) { return WriteSeed(Q(profileDir), false); }

namespace {

// Writes registrymodifications.xcu into a profile that has none. presetsCopied: the profile's
// preset files are in place already, so LibreOffice must not copy its own over them.
bool WriteSeed(const QString& profileDir, bool presetsCopied) {
    QDir dir(profileDir);
    if (!dir.mkpath(QStringLiteral("user"))) return false;
    QFile::setPermissions(dir.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString xcu = dir.absoluteFilePath(QStringLiteral("user/registrymodifications.xcu"));
    if (QFileInfo::exists(xcu)) return true;

    // Without ooSetupLastVersion every start counts as the first after an upgrade and spends
    // seconds migrating and checking the profile; the other items keep a shown window free of
    // first-start dialogs.
    std::string version = LibreOfficeRunner::SetupVersion(LibreOfficeRunner::FindProgram());
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
        "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
    if (!version.empty())
        text += "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" oor:op=\"fuse\"><value>" +
                QByteArray::fromStdString(version) + "</value></prop></item>\n";
    text +=
        "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"FirstRun\" oor:op=\"fuse\"><value>false</value></prop></item>\n"
        "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"ShowTipOfTheDay\" oor:op=\"fuse\"><value>false</value></prop></item>\n";
    if (presetsCopied)
        text += "<item oor:path=\"/org.openoffice.Setup/Office\"><prop oor:name=\"ooSetupInstCompleted\" oor:op=\"fuse\"><value>true</value></prop></item>\n";
    text += "</oor:items>\n";
    QFile out(xcu + QStringLiteral(".tmp"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    bool ok = out.write(text) == text.size();
    out.close();
    if (!ok || !QFile::rename(out.fileName(), xcu)) {
        QFile::remove(out.fileName());
        return QFileInfo::exists(xcu);  // another process may have won the race
    }
    return true;
}

}  // namespace

std::string LibreOfficeRunner::CacheFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty()) base = Q(SystemTempFolder()) + QStringLiteral("/quillo-") + QString::number(getuid());
    return S(base);
}

std::string LibreOfficeRunner::ShowProfileDir() { return CacheFolder() + "/calc-profile"; }

std::string LibreOfficeRunner::Convert(const std::string& input, const std::string& outDir,
                                       const std::string& format, int timeoutMs) {
    using K = LibreOfficeError::Kind;
    std::string program = FindProgram();
    if (program.empty()) throw LibreOfficeError(K::NotInstalled, "LibreOffice (soffice) is not installed");

    // Paths stay bytes here: the suite gets them as URLs, so a name in any encoding works.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path in(AbsolutePath(input));
    if (KindOf(in.native()) != FileKind::Regular) throw LibreOfficeError(K::Failed, "input file not found: " + input);
    const fs::path out(AbsolutePath(outDir));
    fs::create_directories(out, ec);
    if (KindOf(out.native()) != FileKind::Folder) throw LibreOfficeError(K::Failed, "cannot create folder " + outDir);

    // "xlsx" or "xlsx:Calc MS Excel 2007 XML": the file extension is the part before the colon.
    const std::string ext = format.substr(0, format.find(':'));
    const fs::path target = out / (in.stem().native() + "." + ext);
    if (target.lexically_normal() == in.lexically_normal() || fs::equivalent(target, in, ec))
        throw LibreOfficeError(K::Failed, "conversion would overwrite its own input: " + input);
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found && !fs::remove(target, ec))
        throw LibreOfficeError(K::Failed, "cannot replace " + target.native());

    std::lock_guard lock(ConversionMutex());
    // The profile, its settings and the staged copy of the input are the user's alone.
    std::optional<PrivateFilesScope> ownerOnly(std::in_place);
    auto& profile = ConversionProfile();
    if (!profile) {
        RemoveDeadProfiles();
        auto dir = std::make_unique<QTemporaryDir>(
            Q(TempFolder()) + QStringLiteral("/quillo-lo-%1-XXXXXX").arg(::getpid()));
        if (!dir->isValid() || !PrepareProfile(S(dir->path())))
            throw LibreOfficeError(K::NoTemporaryFolder, "cannot prepare a LibreOffice profile folder in " + TempFolder(), -1, errno);
        profile = std::move(dir);
    }

    // The suite works on a copy with a plain name in a private folder, and the result is moved
    // to its place: a CP932 name whose second byte is '\' (表, ソ, 能) cannot be written by it
    // under any locale.
    QTemporaryDir stage(Q(TempFolder()) + QStringLiteral("/quillo-lo-%1-stage-XXXXXX").arg(::getpid()));
    const fs::path staged = fs::path(S(stage.path())) / ("source" + PlainExtension(in));
    const fs::path stagedOut = fs::path(S(stage.path())) / "out";
    if (!stage.isValid() || !fs::copy_file(in, staged, ec) || !fs::create_directory(stagedOut, ec))
        throw LibreOfficeError(K::NoTemporaryFolder, "cannot copy " + input + " to a temporary folder", -1,
                               ec ? ec.value() : errno);
    const fs::path stagedResult = stagedOut / ("source." + ext);

    QProcess p;
    // Its own process group, so that a stuck conversion can be killed with the office process
    // that the launcher started.
    UseOwnProcessGroup(p);
    p.setProgram(Q(program));
    p.setProcessEnvironment(OfficeEnvironment(QProcessEnvironment::systemEnvironment(), profile->path(),
                                              ext == "pdf" ? FontNames::DrawnOnly : FontNames::Kept));
    p.setArguments({ProfileUrl(profile->path()), QStringLiteral("--headless"), QStringLiteral("--norestore"),
                    QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"), Q(format),
                    QStringLiteral("--outdir"), FileUrl(stagedOut.native()), FileUrl(staged.native())});
    ownerOnly.reset();  // the suite writes into the private folder, closed to others, as it always writes
    // Should a signal end the program while the suite works, the suite's socket goes with it.
    const std::string pipe = OfficePipeOf(profile->path());
    const exit_cleanup::FileToRemove pipeOnSignal(pipe);
    p.start();
    if (!p.waitForStarted(10000))
        throw LibreOfficeError(K::Failed, "cannot start " + program + ": " + S(p.errorString()));
    const qint64 pid = p.processId();
    if (const WaitEnd end = WaitForChild(p, timeoutMs); end != WaitEnd::Done) {
        // A killed LibreOffice can leave its profile locked or half written, and its socket.
        profile.reset();
        ::unlink(pipe.c_str());
        if (end == WaitEnd::Stopped) throw LibreOfficeError(K::Stopped, "converting " + input + " was stopped");
        throw LibreOfficeError(K::TimedOut, "LibreOffice did not finish converting " + input + " within " +
                                                std::to_string(timeoutMs / 1000) + " s");
    }
    // The launcher may leave helpers of its group behind after a failure; none of them is wanted.
    KillProcessGroup(pid);
    std::string chatter = Chatter(p);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw LibreOfficeError(K::Failed, "LibreOffice failed converting " + input + " (exit code " +
                                              std::to_string(p.exitCode()) + "): " + chatter,
                               p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1);
    // The suite says nothing by its exit code when it could not load the file.
    if (KindOf(stagedResult.native()) != FileKind::Regular || fs::file_size(stagedResult, ec) == 0)
        throw LibreOfficeError(K::NoOutput, "LibreOffice wrote no " + ext + " file for " + input +
                                                (chatter.empty() ? std::string() : ": " + chatter));
    fs::rename(stagedResult, target, ec);
    if (ec && !(fs::copy_file(stagedResult, target, ec) && !ec))
        throw LibreOfficeError(K::Failed, "cannot write " + target.native() + ": " + ec.message(), -1, ec.value());
    return target.native();
}

namespace {

// A Basic module in the show profile: opens a workbook as a new untitled document made from it
// and marks that document changed as soon as it is loaded. A document made from a file with `-n`
// alone starts unchanged, and Calc would close it without asking whether to save the list.
// (Loading it hidden and showing it after the mark leaves its window without menus or focus.)
// Then it creates the file `shownUrl`, which tells the program that the window is up.
const char kShowModule[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE script:module PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "module.dtd">
<script:module xmlns:script="http://openoffice.org/2000/script" script:name="QuilloShow" script:language="StarBasic">
Sub ShowList(url As String, Optional shownUrl As String)
  Dim args(0) As New com.sun.star.beans.PropertyValue
  args(0).Name = &quot;AsTemplate&quot;
  args(0).Value = True
  Dim doc As Object
  doc = StarDesktop.loadComponentFromURL(url, &quot;_blank&quot;, 0, args())
  If IsNull(doc) Then Exit Sub
  doc.setModified(True)
  If IsMissing(shownUrl) Then Exit Sub
  Dim n As Integer
  n = FreeFile
  Open ConvertFromURL(shownUrl) For Output As #n
  Close #n
End Sub
</script:module>
)";

const char kLibraries[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE library:libraries PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "libraries.dtd">
<library:libraries xmlns:library="http://openoffice.org/2000/library" xmlns:xlink="http://www.w3.org/1999/xlink">
 <library:library library:name="Standard" library:link="false"/>
</library:libraries>
)";

QByteArray LibraryIndex(bool dialogs, bool withModule1) {
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE library:library PUBLIC \"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" \"library.dtd\">\n"
        "<library:library xmlns:library=\"http://openoffice.org/2000/library\" library:name=\"Standard\" "
        "library:readonly=\"false\" library:passwordprotected=\"false\"";
    if (dialogs) return text + "/>\n";
    text += ">\n";
    if (withModule1) text += " <library:element library:name=\"Module1\"/>\n";
    text += " <library:element library:name=\"QuilloShow\"/>\n</library:library>\n";
    return text;
}

bool WriteIfDifferent(const QString& path, const QByteArray& text) {
    QFile in(path);
    if (in.open(QIODevice::ReadOnly) && in.readAll() == text) return true;
    in.close();
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size();
}

// A show profile made here: LibreOffice's presets copied in first (on its own first start it would
// copy them over the macro), then the seed saying so.
bool PrepareShowProfile(const QString& profile, const std::string& program) {
    const QString xcu = profile + QStringLiteral("/user/registrymodifications.xcu");
    if (QFileInfo::exists(xcu)) return true;
    const QString programDir = QFileInfo(QFileInfo(Q(program)).canonicalFilePath()).absolutePath();
    const QString presets = programDir + QStringLiteral("/../presets");
    const bool copied = QFileInfo(presets).isDir() && CopyTree(presets, profile + QStringLiteral("/user"));
    return WriteSeed(profile, copied);
}

bool PrepareShowMacro(const QString& profile) {
    QDir basic(profile + QStringLiteral("/user/basic"));
    if (!basic.mkpath(QStringLiteral("Standard"))) return false;
    if (!QFileInfo::exists(basic.filePath(QStringLiteral("script.xlc"))) &&
        !WriteIfDifferent(basic.filePath(QStringLiteral("script.xlc")), kLibraries))
        return false;
    if (!QFileInfo::exists(basic.filePath(QStringLiteral("dialog.xlc"))) &&
        !WriteIfDifferent(basic.filePath(QStringLiteral("dialog.xlc")), kLibraries))
        return false;
    if (!QFileInfo::exists(basic.filePath(QStringLiteral("Standard/dialog.xlb"))) &&
        !WriteIfDifferent(basic.filePath(QStringLiteral("Standard/dialog.xlb")), LibraryIndex(true, false)))
        return false;
    const bool module1 = QFileInfo::exists(basic.filePath(QStringLiteral("Standard/Module1.xba")));
    return WriteIfDifferent(basic.filePath(QStringLiteral("Standard/script.xlb")), LibraryIndex(false, module1)) &&
           WriteIfDifferent(basic.filePath(QStringLiteral("Standard/QuilloShow.xba")), kShowModule);
}

}  // namespace

long long LibreOfficeRunner::OpenAsNewDocument(const std::string& file, const std::string& profileDir, int timeoutMs) {
    using K = LibreOfficeError::Kind;
    std::string program = FindProgram();
    if (program.empty()) throw LibreOfficeError(K::NotInstalled, "LibreOffice (soffice) is not installed");
    std::string profile = profileDir.empty() ? ShowProfileDir() : profileDir;
    if (!PrepareShowProfile(Q(profile), program) || !PrepareShowMacro(Q(profile)))
        throw LibreOfficeError(K::Failed, "cannot prepare the LibreOffice profile folder " + profile);
    // The macro creates this file once the window is up.
    QTemporaryDir signal(Q(TempFolder()) + QStringLiteral("/quillo-shown-XXXXXX"));
    if (!signal.isValid()) throw LibreOfficeError(K::NoTemporaryFolder, "cannot create a folder in " + TempFolder(), -1, errno);
    const QString shown = signal.filePath(QStringLiteral("shown"));

    // Every character that could end the macro's quoted arguments is percent-encoded.
    QProcess p;
    p.setProgram(Q(program));
    p.setProcessEnvironment(OfficeEnvironment(QProcessEnvironment::systemEnvironment(), Q(profile)));
    p.setArguments({ProfileUrl(Q(profile)), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                    QStringLiteral("macro:///Standard.QuilloShow.ShowList(\"%1\",\"%2\")")
                        .arg(FileUrl(file), FileUrl(S(shown)))});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    // Started detached (Calc outlives this process) in a session of its own, whose group holds
    // the launcher and the office process it starts.
    UseOwnProcessGroup(p);
    qint64 pid = 0;
    if (!p.startDetached(&pid)) throw LibreOfficeError(K::Failed, "cannot start " + program + ": " + S(p.errorString()));
    const pid_t group = ::getpgid(static_cast<pid_t>(pid));
    // Until its window is up, a signal that ends the program ends the launcher too.
    std::optional<exit_cleanup::ChildGroup> untilShown;
    if (group > 0 && group != ::getpgrp()) untilShown.emplace(group);

    const WaitEnd end = WaitUntil([&] { return QFileInfo::exists(shown); }, timeoutMs);
    if (end == WaitEnd::Done) return pid;
    // A launcher that handed the list to a Calc already running has left the group; that Calc
    // is not touched.
    if (group != ::getpgrp()) KillProcessGroup(group);
    if (end == WaitEnd::Stopped) throw LibreOfficeError(K::Stopped, "showing " + file + " was stopped");
    throw LibreOfficeError(K::TimedOut, "LibreOffice did not show " + file + " within " +
                                            std::to_string(timeoutMs / 1000) + " s");
}

}  // namespace quillo
