#include "base/Failure.h"

#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "base/Messenger.h"

namespace quillo {

namespace {

// The English form kept in what(): for logs and test failures, never for the user.
std::string Describe(StringId id, const std::string& detail, int error) {
    std::string s = "failure " + std::to_string(static_cast<int>(id));
    if (!detail.empty()) s += ": " + detail;
    if (error != 0) s += std::string(" (") + std::strerror(error) + ")";
    return s;
}

}  // namespace

Failure::Failure(StringId id, std::string detail, int error)
    : std::runtime_error(Describe(id, detail, error)), id(id), detail(std::move(detail)), error(error) {}

std::string FailureText(const Failure& failure) {
    std::string prefix = failure.detail.empty() ? std::string() : failure.detail + "\n";
    return prefix + StringText(failure.id);
}

int Tell(Messenger& messenger, QObject* owner, const Failure& failure, int style) {
    return messenger.ShowMessage(owner, failure.detail.empty() ? std::string() : failure.detail + "\n", failure.id, style);
}

std::string InternalFaultLine(const std::exception& fault) {
    return std::string("quillo: internal error (") + typeid(fault).name() + "): " + fault.what();
}

void TellInternalFault(Messenger& messenger, QObject* owner, const std::exception& fault) {
    std::fprintf(stderr, "%s\n", InternalFaultLine(fault).c_str());
    std::fflush(stderr);
    messenger.ShowMessage(owner, "", StringId::InternalFault, StyleStop);
}

}  // namespace quillo
