// What the user is told of a failure, and of anything else that escapes: the table's text with
// its detail and the system's reason, or the one general message for a fault of the program.
#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>

#include "base/Failure.h"
#include "support/ScriptedMessenger.h"

namespace quillo {
namespace {

// Each case goes through Tell with StyleStop and must produce exactly one message. The message
// carries the failure's id and a prefix built from the detail line, then the errno's reason line.
// FailureText must give the same body the box received, so both routes show one text.
TEST(FailureTest, DetailAndReasonStandAboveTheText) {
    struct Case {
        const char* name;
        Failure failure;
        std::string prefix;
    };
    // The prefix stacks the detail first and the reason second, each ending in a newline. An empty
    // detail adds no line. An errno without a reason text of its own is named by its number, so
    // EIO appears as 5.
    const Case cases[] = {
        {"text alone", Failure(StringId::JobRefused), ""},
        {"detail", Failure(StringId::JobRefused, "lp: refused"), "lp: refused\n"},
        {"permission", Failure(StringId::SaveError, "/data/", EACCES),
         "/data/\n" + StringText(StringId::ReasonNoPermission) + "\n"},
        {"read-only", Failure(StringId::SaveError, "", EROFS), StringText(StringId::ReasonReadOnly) + "\n"},
        {"full disk", Failure(StringId::SaveError, "", ENOSPC), StringText(StringId::ReasonNoSpace) + "\n"},
        {"another errno by its number", Failure(StringId::SaveError, "", EIO), "システムエラー (エラー番号 5)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedMessenger messenger;
        Tell(messenger, nullptr, c.failure, StyleStop);
        ASSERT_EQ(messenger.shown.size(), 1u);
        EXPECT_EQ(messenger.shown[0].id, static_cast<int>(c.failure.id));
        EXPECT_EQ(messenger.shown[0].prefix, c.prefix);
        EXPECT_EQ(FailureText(c.failure), messenger.shown[0].text);
    }
}

// Failures, OutputStopped and bad_alloc each show their own id and print nothing. InternalFault,
// any other std::exception and a throw of a plain int all show the one InternalFault id and write
// their details to stderr.
TEST(FailureTest, WhatEscapesIsToldByItsKind) {
    struct Case {
        const char* name;
        void (*escape)();
        StringId told;
        bool internal;
    };
    const Case cases[] = {
        {"failure", [] { throw Failure(StringId::CannotShow, "/tmp/x"); }, StringId::CannotShow, false},
        {"stop", [] { throw OutputStopped(); }, StringId::OutputStopped, false},
        {"memory", [] { throw std::bad_alloc(); }, StringId::OutOfMemory, false},
        {"broken contract", [] { throw InternalFault("row -1"); }, StringId::InternalFault, true},
        {"any other exception", [] { throw std::runtime_error("invalid range"); }, StringId::InternalFault, true},
        {"not an exception at all", [] { throw 42; }, StringId::InternalFault, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedMessenger messenger;
        std::string told;
        // Capture starts before the throw, so everything TellCaughtFailure writes to stderr ends
        // up in err.
        testing::internal::CaptureStderr();
        try {
            c.escape();
        } catch (...) {
            // Called inside catch (...) so that the escaping exception is still the one being
            // handled when TellCaughtFailure looks at it.
            told = TellCaughtFailure(messenger, nullptr);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(messenger.shown.size(), 1u);
        EXPECT_EQ(messenger.shown[0].id, static_cast<int>(c.told));
        EXPECT_EQ(messenger.shown[0].style, StyleStop);
        // The developer's words go to stderr only, never into the box.
        EXPECT_EQ(err.empty(), !c.internal) << err;
        if (c.internal) {
            EXPECT_EQ(err.rfind("quillo: internal error", 0), 0u) << err;
            // The returned text is the stderr line without its final newline.
            EXPECT_EQ(told + "\n", err);
            // The developer's words, such as "row -1" or "invalid range", never become a prefix in
            // the box.
            EXPECT_EQ(messenger.shown[0].prefix, "");
        }
    }
}

}  // namespace
}  // namespace quillo
