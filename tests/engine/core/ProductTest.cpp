// The product's name gives its folder and its environment variables; the engine names none.
#include <gtest/gtest.h>

#include "engine/core/Product.h"

namespace {

TEST(ProductTest, FolderAndVariablesFollowTheName) {
  struct Case {
    const char* name;
    const char* folder;
    const char* prefix;
  };
  const Case cases[] = {
      {"Veltram", "veltram", "VELTRAM"},
      {"Night Drive 2", "night-drive-2", "NIGHT_DRIVE_2"},
      {"", "night-drive-2", "NIGHT_DRIVE_2"},  // an empty name keeps the last one
  };
  for (const Case& c : cases) {
    eng::Product::setName(c.name);
    EXPECT_EQ(eng::Product::folderName(), c.folder) << c.name;
    EXPECT_EQ(eng::Product::environmentPrefix(), c.prefix) << c.name;
  }
  eng::Product::setName("Veltram");
}

}  // namespace
