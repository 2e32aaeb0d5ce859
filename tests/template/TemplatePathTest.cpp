// The path of a template.
#include <gtest/gtest.h>

#include "template/TemplatePath.h"

namespace quillo {
namespace {

TEST(TemplatePath, FolderNameAndExtension) {
    EXPECT_EQ(TemplatePath("/t/", "a"), "/t/a.TLT");
    EXPECT_EQ(TemplatePath("/t", "a"), "/t/a.TLT");
}

}  // namespace
}  // namespace quillo
