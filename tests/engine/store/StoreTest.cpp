// Values, the one-type-per-key rule, flush semantics and the in-memory mode of the store.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestUtil.h"

using eng::Store;
using Type = eng::Store::ValueType;
using storetest::TempDir;

namespace {

// Drives the store through real files in a temporary folder and compares what its getters return
// from memory with what readDisk and raw SQLite queries find in the file. Writes land in memory
// first and are counted by pendingChanges; flush, close, the destructor or opening another file
// puts them on disk, so the order of these calls decides which side holds the new value.
// GoogleTest builds a new fixture for every test, so no test sees another's folder. The member dir
// must stay declared before path, which is built from it.
class StoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    eng::Log::setEcho(false);
    // Lines left by an earlier test would otherwise be counted by errorLines().
    eng::Log::clear();
    ASSERT_FALSE(dir.path().empty());
  }
  TempDir dir;
  std::string path = dir.file("store.db");
};

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(StoreTest, AKeyHasOneTypeAndOtherGettersReturnTheirDefault) {
  struct Case {
    const char* name;
    std::function<void(Store&)> write;
    Type type;
  };
  const Case cases[] = {
      {"int", [](Store& s) { s.setInt("k", 7); }, Type::Int},
      {"float", [](Store& s) { s.setFloat("k", 2.5f); }, Type::Float},
      {"string", [](Store& s) { s.setString("k", "seven"); }, Type::String},
  };
  // The rule must hold both from the cache and after a reload (second pass of `reload`).
  for (const Case& first : cases) {
    // Runs all nine ordered pairs, including a type followed by itself.
    for (const Case& second : cases) {
      SCOPED_TRACE(std::string(first.name) + " then " + second.name);
      Store s;
      ASSERT_TRUE(s.open(path));
      first.write(s);
      second.write(s);  // a new type replaces value and type
      // Pass 0 reads the values just written; the close and open at its end make pass 1 read what
      // came back from the file.
      for (int reload = 0; reload < 2; ++reload) {
        EXPECT_TRUE(s.hasKey("k"));
        EXPECT_EQ(s.typeOf("k"), second.type);
        // The default -9 matches no stored value, so a getter that converted 2.5 to 2 would be
        // caught.
        EXPECT_EQ(s.getInt("k", -9), second.type == Type::Int ? 7 : -9);
        EXPECT_EQ(s.getFloat("k", -9.f), second.type == Type::Float ? 2.5f : -9.f);
        EXPECT_EQ(s.getString("k", "def"), second.type == Type::String ? "seven" : "def");
        s.close();
        ASSERT_TRUE(s.open(path));
      }
      // The loop left the store open, so its destructor writes this removal and the next pair
      // starts without "k" in the shared file.
      s.deleteKey("k");
    }
  }
}

TEST_F(StoreTest, AbsentKeysGiveTheDefaults) {
  Store s;
  ASSERT_TRUE(s.open(path));
  EXPECT_FALSE(s.hasKey("Coin"));
  EXPECT_EQ(s.typeOf("Coin"), Type::None);
  EXPECT_EQ(s.getInt("Coin"), 0);
  EXPECT_EQ(s.getInt("Coin", 42), 42);
  EXPECT_EQ(s.getFloat("Music"), 0.f);
  EXPECT_EQ(s.getFloat("Music", 0.5f), 0.5f);
  EXPECT_EQ(s.getString("Name"), "");
  EXPECT_EQ(s.getString("Name", "x"), "x");
  s.setInt("Coin", 1);
  EXPECT_FALSE(s.hasKey("coin"));  // keys are case-sensitive
  // The new value is still pending, so the file has no row for it yet.
  EXPECT_FALSE(s.readDisk("Coin"));
}

TEST_F(StoreTest, EdgeValuesAndKeysRoundTripThroughTheFile) {
  struct Case {
    std::string key;
    Type type;
    int i;
    float f;
    std::string s;
  };
  auto I = [](std::string key, int v) { return Case{std::move(key), Type::Int, v, 0.f, ""}; };
  auto F = [](std::string key, float v) { return Case{std::move(key), Type::Float, 0, v, ""}; };
  auto S = [](std::string key, std::string v) { return Case{std::move(key), Type::String, 0, 0.f, std::move(v)}; };
  // The explicit length 3 keeps the zero byte and the b; built from the bare literal, the string
  // would end after the a.
  const std::string nul("a\0b", 3);
  const Case cases[] = {
      I("intMin", INT_MIN),
      I("intMax", INT_MAX),
      I("intZero", 0),
      I("", 5),  // the empty key is a key like any other
      F("floatWhole", 1.0f),
      F("floatNegZero", -0.0f),
      F("floatTenth", 0.1f),
      F("floatDenormal", std::numeric_limits<float>::denorm_min()),
      F("floatMax", FLT_MAX),
      F("floatInf", std::numeric_limits<float>::infinity()),
      F("floatNegInf", -std::numeric_limits<float>::infinity()),
      F("floatNaN", std::numeric_limits<float>::quiet_NaN()),
      F("floatNegNaN", -std::numeric_limits<float>::quiet_NaN()),
      S("strEmpty", ""),
      S("strLong", std::string(3'000'000, 'x') + "end"),
      S("strNul", nul),
      S("strUtf8", "Ünïcødé ✓ 日本"),
      S("'; DROP TABLE kv; --", "'); DELETE FROM kv; --"),
      I(std::string(20'000, 'k'), 11),
      I(nul, 12),
      I("Skin_3", 1),
      I("skin_3", 2),
  };
  // Takes the results of all getters but checks just the one for the case's type, so both the disk
  // pass and the reload pass can share it.
  auto expectValue = [](const Case& c, Type type, int i, float f, const std::string& s) {
    EXPECT_EQ(type, c.type);
    if (c.type == Type::Int) {
      EXPECT_EQ(i, c.i);
    } else if (c.type == Type::Float) {
      EXPECT_TRUE(sameBits(f, c.f)) << f << " vs " << c.f;
    } else {
      // Plain == inside EXPECT_TRUE reports sizes on failure instead of printing a string of three
      // million characters.
      EXPECT_TRUE(s == c.s) << s.size() << " bytes vs " << c.s.size();
    }
  };
  {
    Store s;
    ASSERT_TRUE(s.open(path));
    for (const Case& c : cases) {
      if (c.type == Type::Int) s.setInt(c.key, c.i);
      if (c.type == Type::Float) s.setFloat(c.key, c.f);
      if (c.type == Type::String) s.setString(c.key, c.s);
    }
    // Holds only while the keys in the table are distinct. Zero and the empty string count as
    // changes too, although they equal the getters' defaults.
    EXPECT_EQ(s.pendingChanges(), int(std::size(cases)));
    s.flush();
    for (const Case& c : cases) {
      // Cuts the 20,000-character key down to a readable trace.
      SCOPED_TRACE("on disk: " + c.key.substr(0, 40));
      auto disk = s.readDisk(c.key);
      ASSERT_TRUE(disk);
      expectValue(c, disk->type, disk->i, disk->f, disk->s);
    }
  }
  Store reopened;
  ASSERT_TRUE(reopened.open(path));
  EXPECT_EQ(reopened.keys().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE("reloaded: " + c.key.substr(0, 40));
    expectValue(c, reopened.typeOf(c.key), reopened.getInt(c.key), reopened.getFloat(c.key), reopened.getString(c.key));
  }
  EXPECT_EQ(storetest::integrity(path), "ok");
  EXPECT_EQ(storetest::errorLines(), 0);
}

TEST_F(StoreTest, FlushWritesExactlyTheChangesSinceTheLastFlush) {
  Store s;
  ASSERT_TRUE(s.open(path));
  s.setInt("a", 1);
  s.setInt("b", 2);
  s.setString("old", "x");
  s.flush();
  EXPECT_EQ(s.pendingChanges(), 0);

  s.setInt("a", 3);
  s.deleteKey("b");
  s.setFloat("c", 0.5f);
  s.setInt("temp", 9);
  s.deleteKey("temp");      // created and removed before any flush
  s.setString("old", "x");  // same value: nothing to write
  s.setInt("a", 3);         // same key again: still one change
  // The four are a, b, c and temp. The removal of temp stays counted though the file never held
  // it, while rewriting old with the same value adds nothing.
  EXPECT_EQ(s.pendingChanges(), 4);
  // The cache already has the new values; the file still has the flushed ones.
  EXPECT_EQ(s.getInt("a"), 3);
  EXPECT_FALSE(s.hasKey("b"));
  EXPECT_EQ(s.readDisk("a")->i, 1);
  EXPECT_EQ(s.readDisk("b")->i, 2);
  EXPECT_FALSE(s.readDisk("c"));

  s.flush();
  EXPECT_EQ(s.pendingChanges(), 0);
  EXPECT_EQ(s.readDisk("a")->i, 3);
  EXPECT_FALSE(s.readDisk("b"));
  EXPECT_EQ(s.readDisk("c")->f, 0.5f);
  EXPECT_FALSE(s.readDisk("temp"));
  // Reads through a second SQLite connection while the store is still open, so the rows seen are
  // those really committed.
  EXPECT_EQ(storetest::rawQuery(path, "SELECT key FROM kv ORDER BY key"), (std::vector<std::string>{"a", "c", "old"}));

  // deleteAll removes every row at the next flush, including changes made before it.
  s.setInt("a", 4);
  s.deleteAll();
  s.setInt("z", 1);
  s.setString("", "empty key");
  // The wipe counts as one change, plus z and the empty key; the earlier write to a is absorbed by
  // the wipe.
  EXPECT_EQ(s.pendingChanges(), 3);
  EXPECT_EQ(s.readDisk("a")->i, 3);
  s.flush();
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"", "z"}));
  EXPECT_EQ(storetest::rawQuery(path, "SELECT key FROM kv ORDER BY key"), (std::vector<std::string>{"", "z"}));
  s.close();
  EXPECT_EQ(storetest::integrity(path), "ok");
}

TEST_F(StoreTest, KeysAreSorted) {
  Store s;
  ASSERT_TRUE(s.open(path));
  // The expected order is by bytes, not by number or alphabet: B sorts before a, and Skin_10
  // before Skin_2 because '1' is less than '2'.
  for (const char* k : {"b", "Skin_10", "a", "Skin_2", "", "B"}) s.setInt(k, 1);
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"", "B", "Skin_10", "Skin_2", "a", "b"}));
}

TEST_F(StoreTest, ChangesMadeWithoutAFileAreAppliedByTheNextOpen) {
  Store& global = Store::global();
  EXPECT_EQ(&global, &Store::global());
  // Holds only if no other test in the same process leaves the global store open.
  EXPECT_FALSE(global.isOpen());
  EXPECT_EQ(global.path(), "");

  {
    Store seed;
    ASSERT_TRUE(seed.open(path));
    seed.setInt("a", 1);
    seed.setInt("b", 2);
    seed.setInt("c", 3);
  }  // the destructor flushes

  Store s;
  EXPECT_FALSE(s.isOpen());
  s.setInt("b", 20);
  // The store has not seen a file yet, so it cannot know whether c exists; the removal must be
  // remembered all the same.
  s.deleteKey("c");
  s.setString("d", "new");
  s.flush();  // no file yet: nothing to write, nothing forgotten
  EXPECT_EQ(s.pendingChanges(), 3);
  EXPECT_FALSE(s.readDisk("b"));

  ASSERT_TRUE(s.open(path));
  EXPECT_EQ(s.path(), path);
  EXPECT_EQ(s.getInt("a"), 1);   // from the file
  EXPECT_EQ(s.getInt("b"), 20);  // the pending change wins
  EXPECT_FALSE(s.hasKey("c"));
  EXPECT_EQ(s.getString("d"), "new");
  // Opening merges the pending changes over the loaded rows in memory but does not write them, so
  // the file still has 2 for b.
  EXPECT_EQ(s.pendingChanges(), 3);
  EXPECT_EQ(s.readDisk("b")->i, 2);
  s.flush();
  EXPECT_EQ(s.readDisk("b")->i, 20);
  EXPECT_FALSE(s.readDisk("c"));

  // Closing flushes and leaves the values readable; a later change waits for a file.
  s.setInt("a", 100);
  s.close();
  EXPECT_FALSE(s.isOpen());
  EXPECT_EQ(s.path(), "");
  EXPECT_EQ(s.getInt("a"), 100);
  // Made while closed, so it is applied to whichever file is opened next, here other.db; the value
  // 100 read from the first file further down shows that file was spared.
  s.deleteAll();
  std::string other = dir.file("other.db");
  ASSERT_TRUE(s.open(other));
  EXPECT_TRUE(s.keys().empty());
  s.setInt("x", 1);
  ASSERT_TRUE(s.open(path));  // switching files flushes the first
  EXPECT_EQ(s.getInt("a"), 100);
  EXPECT_FALSE(s.hasKey("x"));
  s.close();
  // A separate store proves x reached other.db, since it has nothing cached from the writes above.
  Store check;
  ASSERT_TRUE(check.open(other));
  EXPECT_EQ(check.keys(), std::vector<std::string>{"x"});
}

TEST_F(StoreTest, DefaultPathFollowsTheEnvironment) {
  struct Saved {
    const char* name;
    // A copy, because the pointer from getenv may become invalid once setenv changes the variable.
    std::string value;
    // Tells an unset variable from an empty one, so that the restore at the end can bring back
    // either state.
    bool set;
  };
  std::vector<Saved> saved;
  for (const char* n : {"VELTRAM_STORE", "XDG_DATA_HOME", "HOME"}) {
    const char* v = getenv(n);
    saved.push_back({n, v ? v : "", v != nullptr});
  }
  struct Case {
    const char* veltram;  // nullptr: unset
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const std::string d = dir.path();
  // The expected order is the store variable, taken as the complete file path, then the XDG
  // folder, then HOME. An empty store variable counts as unset, and a relative XDG path is passed
  // over in favour of HOME.
  const Case cases[] = {
      {"@/custom/deep/s.db", "@/xdg", "@/home", d + "/custom/deep/s.db"},
      {nullptr, "@/xdg", "@/home", d + "/xdg/veltram/store.db"},
      {"", "@/xdg", "@/home", d + "/xdg/veltram/store.db"},
      {nullptr, "relative/xdg", "@/home", d + "/home/.local/share/veltram/store.db"},
      {nullptr, nullptr, "@/home", d + "/home/.local/share/veltram/store.db"},
  };
  // Swaps a leading @ for the temporary folder, so "@/xdg" becomes that folder plus "/xdg";
  // "relative/xdg" and the empty string pass through unchanged.
  auto expand = [&](const char* v) { return std::string(v).replace(0, v[0] == '@' ? 1 : 0, v[0] == '@' ? d : ""); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    for (auto [name, value] : {std::pair{"VELTRAM_STORE", c.veltram}, {"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}}) {
      if (value)
        setenv(name, expand(value).c_str(), 1);
      else
        unsetenv(name);
    }
    EXPECT_EQ(Store::defaultPath("veltram", "VELTRAM_STORE"), c.expected);
    // Nothing in the test makes these folders, so defaultPath has to create them, nested ones such
    // as custom/deep included.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(c.expected).parent_path()));
  }
  // The environment belongs to the whole process, so later tests would inherit the changes. The
  // loop above uses EXPECT, which does not leave the test on failure, so this restore is still
  // reached.
  for (const Saved& s : saved) {
    if (s.set)
      setenv(s.name, s.value.c_str(), 1);
    else
      unsetenv(s.name);
  }
}

}  // namespace
