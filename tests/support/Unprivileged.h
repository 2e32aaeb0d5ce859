#pragma once
// Runs the rest of a scope as the unprivileged user nobody (65534) when the tests run as root,
// which ignores access rights; root comes back at the end of the scope. Only the effective ids
// change, so the test can return to root.
#include <sys/types.h>
#include <unistd.h>

namespace quillo::test {

class Unprivileged {
public:
    static constexpr uid_t Nobody = 65534;

    Unprivileged() {
        if (::geteuid() != 0) return;
        dropped_ = ::setegid(Nobody) == 0 && ::seteuid(Nobody) == 0;
    }
    ~Unprivileged() {
        if (::geteuid() != 0) {
            [[maybe_unused]] const int u = ::seteuid(0);
            [[maybe_unused]] const int g = ::setegid(0);
        }
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // Whether access rights now apply to this process.
    bool Effective() const { return dropped_ || ::geteuid() != 0; }

private:
    bool dropped_ = false;
};

}  // namespace quillo::test
