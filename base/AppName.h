#pragma once
// The application's name: the executable's file name without its extension ("Quillo"), and the
// product's name.
// It is the caption of every message box, the settings file's name and the instance lock's name.
#include <QString>

namespace quillo {

// Falls back to "Quillo" when there is no application object or its path is unknown.
QString ApplicationName();

// The product's name as its windows show it (UTF-8).
inline constexpr const char* ProductName = "クイロ";

}  // namespace quillo
