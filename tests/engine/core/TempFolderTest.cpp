// Temporary folders: each is new and empty, goes with its contents, and a folder that cannot be
// made is an error rather than a shared folder that would later be removed whole.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/TempFolder.h"

namespace fs = std::filesystem;

TEST(TempFolderTest, EachIsNewAndEmptyAndGoesWithItsContents) {
  std::string kept;
  {
    eng::TempFolder a("veltram-tempfolder-test");
    eng::TempFolder b("veltram-tempfolder-test");
    EXPECT_NE(a.path(), b.path());
    EXPECT_EQ(fs::path(a.path()).parent_path(), fs::temp_directory_path());
    EXPECT_TRUE(fs::is_directory(a.path()));
    EXPECT_TRUE(fs::is_empty(a.path()));
    fs::create_directories(a.file("nested/deeper"));
    std::ofstream(a.file("nested/deeper/data.bin")) << "bytes";
    kept = a.path();
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(TempFolderTest, AFolderThatCannotBeMadeThrowsAndRemovesNothing) {
  eng::TempFolder outer("veltram-tempfolder-test");
  std::ofstream(outer.file("a-file")) << "not a folder";
  std::ofstream(outer.file("neighbour")) << "keep me";
  for (const std::string& parent : {outer.file("a-file"), outer.file("missing")}) {
    EXPECT_THROW(eng::TempFolder("inner", parent), std::runtime_error) << parent;
    EXPECT_TRUE(fs::exists(outer.file("neighbour"))) << parent;
    EXPECT_TRUE(fs::is_regular_file(outer.file("a-file"))) << parent;
  }
  EXPECT_FALSE(fs::exists(outer.file("missing")));
}
