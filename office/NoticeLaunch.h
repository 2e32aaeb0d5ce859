#pragma once
// The desktop's word that a list has been saved: a notification through the freedesktop
// notification service on the session bus ("一覧表を保存しました", the file's name and its
// folder), shown for a few seconds, with an action that opens the folder with the desktop's
// default handler.
//
// The program that saved the list ends right after it, and an action needs someone listening
// when it is picked. The notice is therefore handed to a small helper (quillo-notify, beside the
// executable, office/SavedListNotice.h) started detached: it sends the notification, answers its
// action while it shows and then ends. The run itself never waits: without a session bus
// nothing is started, and without a notification service the helper ends at the bus's refusal.
#include <string>

namespace quillo {

// The helper's file name beside the executable.
inline constexpr const char* NoticeHelperName = "quillo-notify";

// Whether this session has a bus to reach (its address is set, or the per-user bus socket
// exists). Decided without connecting, so that a desktop without one costs nothing.
bool SessionBusAvailable();

// Starts the helper `helperPath` detached for the saved file `savedFile` (bytes, as the file
// system has it) and returns at once. False, and nothing started, without a session bus or when
// the helper cannot be started.
bool LaunchSavedListNotice(const std::string& helperPath, const std::string& savedFile);

}  // namespace quillo
