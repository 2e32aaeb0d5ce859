#pragma once
// The program's string table: id -> UTF-8 text, compiled in (res/StringTable.cpp).

namespace quillo {

// The text of string `id`, or nullptr when the table has no such string.
const char* LoadStringText(int id);

// Ids the logic refers to by name.
enum StringId : int {
    IdSerialNoPlaceholder = 34069,  // "[Serial No]"
};

}  // namespace quillo
