#pragma once
// Per-user settings, sections "Setting" and "Last", kept in the INI file
// $XDG_CONFIG_HOME/Vantorel/<application>.conf. Read at the moment of use, written at once,
// nothing cached; a missing or unreadable value gives the caller's default, which is never
// written back.
#include <cstdint>
#include <string>

namespace quillo {

class SettingsStore {
public:
    static int32_t ReadInt(const std::string& section, const std::string& name, int32_t def);
    static void WriteInt(const std::string& section, const std::string& name, int32_t value);
    // Strings are UTF-8 here (the INI file holds Unicode); Japanese text round-trips.
    static std::string ReadString(const std::string& section, const std::string& name, const std::string& def);
    static void WriteString(const std::string& section, const std::string& name, const std::string& value);

    // How many writes have failed in this process (the file or its folder not writable, a folder
    // in the file's place, a full disk). A failed write changes nothing; the windows that write
    // tell the user (SettingsWriteWatch).
    static int WriteFailures();
};

}  // namespace quillo
