/*
 * Forwards each setting's reads and writes straight to the SettingsStore with its section and key,
 * so nothing is cached here.
 */
#include "base/Settings.h"

#include "base/SettingsStore.h"

namespace quillo {

int32_t IntSetting::Read() const { return SettingsStore::ReadInt(section, key, def); }

// Reads the same key as Read. Only the fallback differs, windowDef instead of def.
int32_t IntSetting::ReadInWindow() const { return SettingsStore::ReadInt(section, key, windowDef); }

void IntSetting::Write(int32_t value) const { SettingsStore::WriteInt(section, key, value); }

std::string StringSetting::Read() const { return SettingsStore::ReadString(section, key, def); }

void StringSetting::Write(const std::string& value) const { SettingsStore::WriteString(section, key, value); }

}  // namespace quillo
