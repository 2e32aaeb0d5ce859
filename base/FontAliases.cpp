/*
 * Returns the fontconfig alias text that the build compiled into the program.
 */
#include "base/FontAliases.h"

namespace quillo {

const char* FontAliasesConf() { return FontAliasesText; }

}  // namespace quillo
