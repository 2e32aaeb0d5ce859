// The number formatter: a format code and a value from the input. The first 8 bytes are the
// value (any bit pattern: NaN, infinities, huge and tiny numbers), then one flag byte, then the
// code.
#include <cstdint>
#include <cstring>
#include <string>

#include "workbook/XlsxNumberFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const bool date1904 = data[8] & 1;
    const std::string code(reinterpret_cast<const char*>(data + 9), size - 9);
    quillo::numfmt::Format(value, code, date1904);
    quillo::numfmt::FormatText(code, code);
    quillo::numfmt::General(value);
    quillo::numfmt::BuiltinCode(static_cast<int>(data[8]));
    return 0;
}
