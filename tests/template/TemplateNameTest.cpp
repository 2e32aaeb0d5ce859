// The names that can be one template file in the template folder.
#include <gtest/gtest.h>

#include <string>

#include "template/TemplateName.h"

namespace quillo {
namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(TemplateName, NamesThatCannotBeOneTemplateFile) {
    using P = TemplateNameProblem;
    const struct {
        std::string name;
        P problem;
    } cases[] = {
        {"", P::Empty},
        {"  \t", P::Empty},
        {"\u3000", P::Empty},  // an ideographic space is a blank too
        {"/", P::NotOneFileName},
        {".", P::NotOneFileName},
        {"..", P::NotOneFileName},
        {"../氏名", P::NotOneFileName},
        {"a/b", P::NotOneFileName},
        {std::string("a\0b", 3), P::NotOneFileName},  // the system would cut the path there
        {"名簿\u2603", P::NoCp932Form},
        {"会員名簿", P::None},
        {" 名簿 ", P::None},  // kept as typed
        {"...", P::None},
        {"a.b", P::None},
        {"a\\b", P::NotOneFileName},  // a separator in paths that came from elsewhere
        // The file name and its temporary name ("." + name + ".TLT" + ".XXXXXX") must fit 255 bytes.
        {Repeat("漢", 81), P::None},        // 243 bytes
        {Repeat("漢", 82), P::TooLong},     // 246 bytes: the temporary name would not fit
        {Repeat("漢", 83), P::TooLong},     // 249 bytes: not even the file itself
        {Repeat("a", 243), P::None},
        {Repeat("a", 244), P::TooLong},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckTemplateName(c.name), c.problem) << c.name;
}

}  // namespace
}  // namespace quillo
