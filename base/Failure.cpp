/*
 * Builds the Failure exceptions and turns any caught exception into a message for the user. A
 * Failure's what() carries an English line for logs. What the user sees is the detail and the
 * system's reason for the errno, each on its own line, above the string table's text for the id.
 * TellCaughtFailure, called inside a catch block, rethrows to sort the exception into one of four
 * kinds, shows the matching message, and returns the text shown or logged.
 */
#include "base/Failure.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <new>
#include <typeinfo>

#include "base/Messenger.h"

namespace quillo {

namespace {

// The English form kept in what(): for logs and test failures, never for the user.
std::string Describe(StringId id, const std::string& detail, int error) {
    // For example, id 5 with detail "a.csv" and error ENOENT gives "failure 5: a.csv (" plus the
    // strerror text and ")".
    std::string s = "failure " + std::to_string(static_cast<int>(id));
    if (!detail.empty()) s += ": " + detail;
    if (error != 0) s += std::string(" (") + std::strerror(error) + ")";
    return s;
}

// The system's reason for an errno, in the words of the string table.
std::string ReasonOf(int error) {
    // Error 0 yields an empty reason, so PrefixOf adds no reason line.
    switch (error) {
    case 0: return {};
    case EACCES:
    case EPERM: return StringText(StringId::ReasonNoPermission);
    case EROFS: return StringText(StringId::ReasonReadOnly);
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return StringText(StringId::ReasonNoSpace);
    case ENOENT:
    case ENOTDIR: return StringText(StringId::ReasonNotFound);
    default: {
        std::string text = StringText(StringId::ReasonSystemError);
        const size_t at = text.find("%1");
        // Only the first "%1" is replaced: an EIO of 5 puts "5" there, and a text without "%1"
        // stays as it is.
        if (at != std::string::npos) text.replace(at, 2, std::to_string(error));
        return text;
    }
    }
}

}  // namespace

Failure::Failure(StringId id, std::string detail, int error)
    : std::runtime_error(Describe(id, detail, error)), id(id), detail(std::move(detail)), error(error) {}

OutputStopped::OutputStopped() : Failure(StringId::OutputStopped) {}

namespace {

// What stands above the table's text: the detail, then the system's reason, each on its line.
std::string PrefixOf(const Failure& failure) {
    // With detail "x.csv" and EROFS, the prefix is "x.csv\n", then the read-only reason and "\n",
    // so the id's text starts on the third line.
    std::string prefix = failure.detail.empty() ? std::string() : failure.detail + "\n";
    const std::string reason = ReasonOf(failure.error);
    return reason.empty() ? prefix : prefix + reason + "\n";
}

}  // namespace

std::string FailureText(const Failure& failure) { return PrefixOf(failure) + StringText(failure.id); }

int Tell(Messenger& messenger, QObject* owner, const Failure& failure, int style) {
    return messenger.ShowMessage(owner, PrefixOf(failure), failure.id, style);
}

std::string InternalFaultLine(const std::exception& fault) {
    return std::string("quillo: internal error (") + typeid(fault).name() + "): " + fault.what();
}

void TellInternalFault(Messenger& messenger, QObject* owner, const std::exception& fault) {
    // Flushed at once, so the line is out before the message is shown.
    std::fprintf(stderr, "%s\n", InternalFaultLine(fault).c_str());
    std::fflush(stderr);
    messenger.ShowMessage(owner, "", StringId::InternalFault, StyleStop);
}

std::string TellCaughtFailure(Messenger& messenger, QObject* owner) {
    try {
        // Must run inside a catch handler: a bare throw with no active exception calls
        // std::terminate.
        throw;
    } catch (const Failure& f) {
        Tell(messenger, owner, f, StyleStop);
        return FailureText(f);
    } catch (const std::bad_alloc&) {
        messenger.ShowMessage(owner, "", StringId::OutOfMemory, StyleStop);
        return StringText(StringId::OutOfMemory);
    } catch (const std::exception& e) {
        TellInternalFault(messenger, owner, e);
        return InternalFaultLine(e);
    } catch (...) {
        // Wrapping the unknown exception in an InternalFault lets it share the same log line and
        // message.
        const InternalFault unknown("an exception that is not a std::exception");
        TellInternalFault(messenger, owner, unknown);
        return InternalFaultLine(unknown);
    }
}

void ProbeBrokenContract(const char* where) {
#ifdef QUILLO_CONTRACT_PROBE
    // Throws only in builds with QUILLO_CONTRACT_PROBE and only when the variable is exactly "1";
    // otherwise the call does nothing.
    if (const char* on = std::getenv("QUILLO_BREAK_CONTRACT"); on && std::string(on) == "1")
        throw InternalFault(std::string("contract broken on purpose at ") + where);
#else
    (void)where;
#endif
}

}  // namespace quillo
