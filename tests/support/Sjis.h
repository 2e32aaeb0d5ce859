#pragma once
// CP932 bytes of a text written in UTF-8 in a test, as the model, CSV files and code files hold
// it. A text without a CP932 form is a mistake in the test itself, so it throws.
#include <string>

#include "base/Cp932.h"

namespace quillo::test {

inline std::string Sjis(const std::string& utf8) { return cp932::FromUtf8(utf8).value(); }

}  // namespace quillo::test
