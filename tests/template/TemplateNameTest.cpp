// The names that can be one template file in the template folder.
#include <gtest/gtest.h>

#include <string>

#include "template/TemplateName.h"

namespace quillo {
namespace {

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
    };
    for (const auto& c : cases) EXPECT_EQ(CheckTemplateName(c.name), c.problem) << c.name;
}

}  // namespace
}  // namespace quillo
