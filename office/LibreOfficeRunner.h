#pragma once
// Runs LibreOffice for the few jobs the program hands it: converting a workbook to another format
// (PDF for printing, .xlsx from .xls / .ods for template capture) and opening a workbook in Calc
// as a new untitled document.
//
// Every run is started with an argument list (never a shell) and a private profile folder, so the
// user's own LibreOffice settings and running windows are never touched. A conversion profile is
// made once per process in a private temporary folder ("quillo-lo-<pid>-XXXXXX", removed at exit;
// those of dead processes are removed by the next one) and seeded with the items that stop
// LibreOffice from doing its slow first-start work (a conversion then takes about a second
// instead of five). Showing uses a separate per-user profile, so that a Calc window left open by an
// earlier run never swallows a later conversion.
//
// Paths are bytes as the file system has them, in any encoding: the suite is given file URLs, a
// locale and font aliases it can use (OfficeEnvironment.h), and converts a copy with a plain name
// in a private folder, whose result is then moved to its place. Errors are thrown as LibreOfficeError; what() is an English
// detail for diagnosis, kind() tells the caller which message to show the user, exitCode() and
// error() what the user may be told of the cause.
#include <stdexcept>
#include <string>

namespace quillo {

class LibreOfficeError : public std::runtime_error {
public:
    enum class Kind {
        NotInstalled,  // no soffice program found
        TimedOut,      // the run did not finish in time and was killed
        Failed,        // the program could not be started or reported an error
        NoOutput,      // it ended, but the converted file is not there
        Stopped,       // the user stopped the wait; the run was killed
        NoTemporaryFolder,  // its private folders could not be made in the run's folder
    };
    // `exitCode`: the suite's exit status when it ended with one (else -1); `error`: the errno of
    // a system call that failed (else 0).
    LibreOfficeError(Kind kind, const std::string& detail, int exitCode = -1, int error = 0)
        : std::runtime_error(detail), kind_(kind), exitCode_(exitCode), error_(error) {}
    Kind kind() const { return kind_; }
    int exitCode() const { return exitCode_; }
    int error() const { return error_; }

private:
    Kind kind_;
    int exitCode_;
    int error_;
};

class LibreOfficeRunner {
public:
    // Default time limit of one conversion. A cold start of LibreOffice on a busy machine can
    // take several seconds; a conversion that needs more than this is stuck.
    static constexpr int DefaultTimeoutMs = 60000;
    // Default time for a shown list's window to come up (a first start makes its profile).
    static constexpr int DefaultShowTimeoutMs = 60000;
    // The longest the version probe may wait: it only speeds conversions up, and a suite that
    // cannot say its version at once will not convert quickly either.
    static constexpr int VersionProbeMs = 2000;

    // Every wait below keeps the waiting progress window (base/WaitingProgress.h) painted and
    // stoppable: a stop kills the run's whole process group, removes its temporary files and
    // throws Stopped.

    // The soffice program: $QUILLO_SOFFICE when set (an empty value means "not installed"; used
    // by tests), else `soffice` on PATH, /usr/bin/soffice, /usr/lib/libreoffice/program/soffice.
    // Empty when none is found. Looked up once for as long as those settings stay the same.
    static std::string FindProgram();

    // Converts `input` into folder `outDir` (created when missing) as `format`: "pdf" or "xlsx"
    // (any --convert-to target LibreOffice knows works). Returns the path of the new file,
    // outDir/<input base name>.<format>. A file of that name already in outDir is replaced; outDir
    // must therefore not be the input's own folder when the formats are the same (rejected as
    // Failed). Waits at most timeoutMs; on timeout the whole LibreOffice process group is killed
    // and the conversion profile is thrown away.
    static std::string Convert(const std::string& input, const std::string& outDir,
                               const std::string& format, int timeoutMs = DefaultTimeoutMs);

    // Opens `file` in Calc as a new untitled document made from it and marked changed (a Basic
    // macro kept in the show profile loads it as a template), so that closing Calc asks whether
    // to save it. Returns once the document's window is up (the macro says so), at most
    // timeoutMs; Calc runs on after this process ends. The file must stay until Calc has read
    // it. `profileDir` is the Calc profile folder; empty means the per-user one
    // (ShowProfileDir()). Throws NotInstalled, Failed, TimedOut or Stopped; the last two kill
    // the processes this call started (a Calc already running with the profile is left alone).
    // Returns the process id of the started launcher (it hands over to soffice.bin, which
    // carries the profile folder on its command line).
    static long long OpenAsNewDocument(const std::string& file, const std::string& profileDir = {},
                                       int timeoutMs = DefaultShowTimeoutMs);

    // The per-user cache folder of the program's office work.
    static std::string CacheFolder();
    // The per-user profile folder used for showing documents (in CacheFolder()).
    static std::string ShowProfileDir();

    // Writes a profile folder's seed (registrymodifications.xcu) when it has none yet. Returns
    // false when the folder cannot be written.
    static bool PrepareProfile(const std::string& profileDir);

    // The version LibreOffice records as ooSetupLastVersion ("7.4"), read from its installed
    // registry; empty when it cannot be found.
    static std::string SetupVersion(const std::string& program);
};

}  // namespace quillo
