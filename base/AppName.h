#pragma once
// The application's name: the executable's file name without its extension ("Quillo").
// It is the caption of every message box, the settings file's name and the instance lock's name.
#include <QString>

namespace quillo {

// Falls back to "Quillo" when there is no application object or its path is unknown.
QString ApplicationName();

}  // namespace quillo
