// What the store does with files it cannot use: they are moved aside (never deleted) and
// the store starts empty; bad rows in a good file are skipped. Nothing crashes.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/store/Store.h"
#include "tests/engine/store/FaultyDisk.h"
#include "tests/engine/store/StoreTestUtil.h"

namespace fs = std::filesystem;
using eng::Store;
using storetest::TempDir;

namespace {

// Puts stores in front of files they cannot use, cannot write or cannot read, and checks both what
// the store then offers and what is left on disk. Wrong contents send the file aside under a
// numbered ".corrupt-" name with an error logged, and a fresh store takes its place. Missing
// permissions or a failing disk leave the file where it is, bring a warning instead, and keep
// changes pending in memory. The log is shared by the whole process, so tests clear it just before
// the open they judge. Many stores live in an inner scope because their destructor saves and
// closes, which must happen before the file is examined.
class StoreRecovery : public ::testing::Test {
protected:
  void SetUp() override {
    eng::Log::setEcho(false);
    eng::Log::clear();
    ASSERT_FALSE(dir.path().empty());
  }
  // The single error line logged, which must name both the file and where it went.
  std::string errorLine() const {
    // Later errors overwrite earlier ones, so the result is the only error just when the caller
    // has also checked that errorLines() is 1.
    std::string found;
    for (const auto& l : eng::Log::lines())
      if (l.level == eng::LogLevel::Error) found = l.text;
    return found;
  }
  TempDir dir;
  // Initialised from dir, so it must stay declared after it.
  std::string path = dir.file("store.db");
};

std::string garbage(size_t n, uint32_t seed) {
  std::string out(n, '\0');
  for (char& c : out) {
    // A fixed generator instead of real randomness: the same seed gives the same bytes in every
    // run. The unsigned arithmetic wraps by definition, and the top byte is taken because the low
    // bits of such a generator repeat quickly.
    seed = seed * 1664525u + 1013904223u;
    c = char(seed >> 24);
  }
  return out;
}

// A valid store whose later pages are overwritten: the header and schema still read, so
// only the integrity check can tell.
void damagedStore(const std::string& path) {
  {
    Store s;
    // An ASSERT returns only from this helper, not from the test that called it.
    ASSERT_TRUE(s.open(path));
    // 2000 values of 60 characters are at least 120000 bytes, well above the ten pages of 4096
    // required below.
    for (int n = 0; n < 2000; ++n) s.setString("key" + std::to_string(n), std::string(60, char('a' + n % 26)));
  }
  std::string bytes = storetest::readFile(path);
  ASSERT_GT(bytes.size(), 10u * 4096);
  // Overwrites bytes 24576 to 28671 and leaves the length as it was, so the damage is in the
  // contents alone.
  bytes.replace(6 * 4096, 4096, garbage(4096, 7));
  storetest::writeFile(path, bytes);
}

// A store must still work at `path` after recovery: write, flush, read back from a new instance.
void expectUsable(const std::string& path) {
  {
    // There is no flush() here: leaving the scope has to save the change. The second instance
    // starts without it in memory, so it can only come from the file.
    Store s;
    ASSERT_TRUE(s.open(path));
    s.setInt("after", 1);
  }
  Store s;
  ASSERT_TRUE(s.open(path));
  EXPECT_EQ(s.getInt("after"), 1);
  EXPECT_EQ(storetest::integrity(path), "ok");
}

TEST_F(StoreRecovery, AnUnusableFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;  // part of the logged explanation
  };
  // The makers go from files SQLite cannot read to sound databases with the wrong tables; the last
  // of those has a proper kv table and is refused for the extra one. The header case passes a
  // length of 16 because the header ends in a zero byte, which a plain C string would drop.
  const Case cases[] = {
      {"garbage bytes", [](const std::string& p) { storetest::writeFile(p, garbage(5000, 1)); }, "not a database"},
      {"SQLite header then garbage",
       [](const std::string& p) { storetest::writeFile(p, std::string("SQLite format 3\0", 16) + garbage(3000, 2)); },
       ""},
      {"a directory in its place",
       [](const std::string& p) {
         fs::create_directory(p);
         storetest::writeFile(p + "/inside.txt", "keep me");
       },
       "directory"},
      {"another program's database",
       [](const std::string& p) {
         storetest::rawExec(p, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('a', 1);");
       },
       "wrong schema"},
      {"kv table of another layout",
       [](const std::string& p) {
         storetest::rawExec(p, "CREATE TABLE kv(k TEXT PRIMARY KEY, v); INSERT INTO kv VALUES('a', 1);");
       },
       "wrong schema"},
      {"kv plus a foreign table",
       [](const std::string& p) {
         storetest::rawExec(
             p, "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, value) WITHOUT ROWID; CREATE TABLE x(y);");
       },
       "wrong schema"},
      {"damaged page", damagedStore, "integrity check failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    std::string p = d.file("store.db");
    c.make(p);
    // Noted before open() moves things. A directory has no bytes to compare, so the file inside it
    // stands for its contents.
    bool wasDir = fs::is_directory(p);
    std::string before = wasDir ? "" : storetest::readFile(p);
    // Making the damaged file runs a store of its own, whose log lines must not be counted.
    eng::Log::clear();

    Store s;
    EXPECT_TRUE(s.open(p));
    EXPECT_TRUE(s.isOpen());
    EXPECT_EQ(s.path(), p);
    EXPECT_TRUE(s.keys().empty());
    EXPECT_EQ(storetest::errorLines(), 1);
    std::string line = errorLine();
    std::string aside = p + ".corrupt-1";
    // The name of the moved copy starts with the same path, so a search for p alone would be met
    // by it. The added space demands that the original is named by itself.
    EXPECT_NE(line.find(p + " "), std::string::npos) << line;
    EXPECT_NE(line.find(aside), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    // Nothing lost: the old contents sit unchanged next to the new store.
    if (wasDir)
      EXPECT_EQ(storetest::readFile(aside + "/inside.txt"), "keep me");
    else
      EXPECT_TRUE(storetest::readFile(aside) == before);
    // Closed first, so that expectUsable() tests what reached the disk and not a store still open
    // on the file.
    s.close();
    expectUsable(p);
  }
}

TEST_F(StoreRecovery, MovedCopiesAreNumberedAndTakeTheirWalAlong) {
  // Takes number 1, so the next copy must get 2 and leave this one untouched. The log must carry
  // the number of its own database, or the two could no longer be matched.
  storetest::writeFile(path + ".corrupt-1", "an older copy");
  storetest::writeFile(path, garbage(2000, 3));
  storetest::writeFile(path + "-wal", "stale log");
  Store s;
  ASSERT_TRUE(s.open(path));
  EXPECT_EQ(storetest::readFile(path + ".corrupt-1"), "an older copy");
  EXPECT_EQ(storetest::readFile(path + ".corrupt-2-wal"), "stale log");
  EXPECT_TRUE(fs::exists(path + ".corrupt-2"));
  s.setInt("a", 1);
  s.close();

  // The same Store object is opened again after "a" was saved and its file overwritten. That key
  // must be gone, so reopening may not keep values cached from the file before.
  storetest::writeFile(path, garbage(2000, 4));
  ASSERT_TRUE(s.open(path));
  EXPECT_TRUE(fs::exists(path + ".corrupt-3"));
  EXPECT_FALSE(s.hasKey("a"));
}

// Runs `check` as a user who really lacks write permission. Root may write any file, so as
// root it runs in a child process switched to the ids of "nobody". Returns what the check found
// wrong (empty: nothing), or nullopt when the privileges could not be dropped.
std::optional<std::string> withoutRoot(const std::function<std::string()>& check) {
  if (geteuid() != 0) return check();
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // The order matters: once the user id is given up, the process may no longer change its
    // groups. The "\1" marks a failed switch, which the parent turns into nullopt.
    std::string out = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 ? check() : "\1";
    // The child works on a copy of the parent's memory, so what check() finds can only get back
    // through the pipe.
    ssize_t written = write(fds[1], out.data(), out.size());
    // Leaves without running destructors or exit handlers, which belong to the parent's copy of
    // the test.
    _exit(written == ssize_t(out.size()) ? 0 : 1);
  }
  // The parent's write end has to be closed, or the read loop would never see the end of the data.
  close(fds[1]);
  std::string out;
  char buf[512];
  // Read to the end before waiting: a child with a long report would block on a full pipe while
  // the parent waited for it.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (out == "\1") return std::nullopt;
  // A crash inside check() may send no text at all, so the exit status is turned into a finding
  // too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "the check's process failed";
  return out;
}

TEST_F(StoreRecovery, AStoreThatMayNotBeWrittenIsReadAndKeepsChangesInMemory) {
  struct Case {
    const char* name;
    // Permission bits in octal. The folder's matter as much as the file's, since the log is a new
    // file beside the store: in the last case the file may be written and the store is still
    // read-only.
    mode_t file, folder;
  };
  const Case cases[] = {
      {"read-only file in a writable folder", 0444, 0777},
      {"read-only file in a read-only folder", 0444, 0555},
      {"writable file in a read-only folder (its log cannot be made)", 0666, 0555},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    std::string p = d.file("store.db");
    {
      Store s;
      ASSERT_TRUE(s.open(p));
      s.setInt("Coin", 150);
      s.setString("LastLocation", "1_2_3");
    }
    ASSERT_EQ(chmod(p.c_str(), c.file), 0);
    ASSERT_EQ(chmod(d.path().c_str(), c.folder), 0);
    std::string before = storetest::readFile(p);

    auto problems = withoutRoot([&] {
      std::string wrong;
      // Collects text instead of using the test macros, because a failure recorded in the child
      // process would not reach the parent's results.
      auto expect = [&](bool ok, const std::string& what) {
        if (!ok) wrong += what + "; ";
      };
      eng::Log::clear();
      Store s;
      expect(s.open(p), "open failed");
      expect(s.isOpen() && s.isReadOnly(), "not open read-only");
      expect(s.getInt("Coin") == 150 && s.getString("LastLocation") == "1_2_3", "saved values not read");
      int warnings = 0;
      for (const auto& l : eng::Log::lines())
        warnings += l.level == eng::LogLevel::Warning && l.text.find("changes are kept in memory only") != std::string::npos;
      expect(warnings == 1, "not exactly one warning about unsaved changes");
      expect(storetest::errorLines() == 0, "an error was logged");
      s.setInt("Coin", 20);
      s.flush();
      expect(s.getInt("Coin") == 20 && s.pendingChanges() == 1, "the change is not kept in memory");
      // getInt() answers from memory with 20, while readDisk() goes to the file, which must still
      // hold 150.
      auto disk = s.readDisk("Coin");
      expect(disk && disk->i == 150, "the file does not hold its value");
      return wrong;
    });
    // Done before the skip and the checks below, either of which may leave the loop, so the folder
    // can be changed again when it is cleaned up.
    chmod(d.path().c_str(), 0700);
    if (!problems) GTEST_SKIP() << "cannot drop root's privileges to test real permissions";
    EXPECT_EQ(*problems, "");
    EXPECT_FALSE(fs::exists(p + ".corrupt-1"));
    EXPECT_TRUE(storetest::readFile(p) == before);
  }
}

TEST_F(StoreRecovery, AReadOnlyFileThatIsNoStoreIsStillMovedAside) {
  storetest::writeFile(path, garbage(3000, 5));
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // Renaming a file needs write permission on its folder, not on the file, so the read-only
  // garbage can be moved aside and a writable store made in its place.
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  auto problems = withoutRoot([&] {
    Store s;
    if (!s.open(path) || s.isReadOnly() || !s.keys().empty()) return std::string("no fresh writable store");
    s.setInt("a", 1);
    s.flush();
    return s.pendingChanges() == 0 ? std::string() : std::string("the fresh store is not written");
  });
  if (!problems) GTEST_SKIP() << "cannot drop root's privileges to test real permissions";
  EXPECT_EQ(*problems, "");
  EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
}

TEST_F(StoreRecovery, AFullOrFailingDiskLeavesAGoodStoreForTheNextLaunch) {
  using Fault = storetest::FaultyDisk::Fault;
  struct Case {
    const char* name;
    Fault fault;
    bool readable;  // the saved values are still shown (read-only); otherwise memory only
  };
  const Case cases[] = {
      {"no room for the log and its index", Fault::Full, true},
      {"every read fails", Fault::ReadError, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    std::string p = d.file("store.db");
    {
      Store s;
      ASSERT_TRUE(s.open(p));
      s.setString("Name", "Ada");
      s.setInt("Coin", 150);
    }
    std::string before = storetest::readFile(p);
    eng::Log::clear();
    {
      // Declared before the store, so it is destroyed after it: the store's open files point into
      // this object. While it lives it is SQLite's default, which is how the store comes to use
      // it.
      storetest::FaultyDisk disk(c.fault);
      Store s;
      // With a full disk the saved values can still be read, so open() succeeds read-only. When
      // every read fails, it returns false and the store holds nothing but new changes.
      EXPECT_EQ(s.open(p), c.readable);
      EXPECT_EQ(s.isOpen() && s.isReadOnly(), c.readable);
      EXPECT_EQ(s.getString("Name"), c.readable ? "Ada" : "");
      EXPECT_EQ(s.getInt("Coin"), c.readable ? 150 : 0);
      int warnings = 0;
      for (const auto& l : eng::Log::lines())
        warnings += l.level == eng::LogLevel::Warning && l.text.find(p) != std::string::npos;
      // One warning and no error: trouble with the disk does not prove the file bad, so it must
      // not be moved aside.
      EXPECT_EQ(warnings, 1);
      EXPECT_EQ(storetest::errorLines(), 0);
      s.setInt("Coin", 20);
      s.flush();
      EXPECT_EQ(s.pendingChanges(), 1);
    }
    EXPECT_FALSE(fs::exists(p + ".corrupt-1"));
    EXPECT_TRUE(storetest::readFile(p) == before);
    // With room again the next launch finds everything.
    Store s;
    ASSERT_TRUE(s.open(p));
    EXPECT_FALSE(s.isReadOnly());
    EXPECT_EQ(s.getString("Name"), "Ada");
    EXPECT_EQ(s.getInt("Coin"), 150);
  }
}

TEST_F(StoreRecovery, ATruncatedStoreTakesItsLogFilesAside) {
  {
    Store s;
    ASSERT_TRUE(s.open(path));
    for (int n = 0; n < 300; ++n) s.setString("key" + std::to_string(n), std::string(100, 'x'));
  }
  std::string bytes = storetest::readFile(path);
  ASSERT_GT(bytes.size(), 8192u);
  // 300 values of 100 characters make a file far longer than this. Cutting at 5000 keeps the first
  // 4096 bytes whole and ends 904 bytes later.
  storetest::writeFile(path, bytes.substr(0, 5000));
  storetest::writeFile(path + "-wal", "stale log");
  storetest::writeFile(path + "-shm", "stale index");
  {
    Store s;
    ASSERT_TRUE(s.open(path));
    EXPECT_TRUE(s.keys().empty());
    s.setInt("after", 1);
  }
  // (SQLite may rewrite the index while it looks at the file; it still goes along.)
  EXPECT_TRUE(storetest::readFile(path + ".corrupt-1-wal") == "stale log");
  EXPECT_TRUE(fs::exists(path + ".corrupt-1-shm"));
  // Looked at after the store has closed, since an open one has a log and an index under these
  // same names. A stale log left here would sit beside a database it does not belong to.
  EXPECT_FALSE(fs::exists(path + "-wal"));
  EXPECT_FALSE(fs::exists(path + "-shm"));
  expectUsable(path);
}

TEST_F(StoreRecovery, BadRowsAreSkippedWithAWarningAndLeftOnDisk) {
  {
    Store s;
    ASSERT_TRUE(s.open(path));
    s.setInt("goodInt", 4);
    s.setFloat("goodFloat", 1.25f);
    s.setString("goodString", "yes");
  }
  // Each pair is a key and the SQL for its type and value, where 1 is int, 2 float and 3 string.
  // The too big int is 2 to the power of 40, beyond 32 bits, and 1e300 is beyond the range of a
  // float.
  const char* bad[][2] = {
      {"unknownType", "9, 1"},     {"textType", "'abc', 1"},
      {"nullType", "NULL, 1"},     {"intAsText", "1, 'abc'"},
      {"intAsReal", "1, 2.5"},     {"intTooBig", "1, 1099511627776"},
      {"floatAsText", "2, '1.5'"}, {"floatBlob8", "2, x'0011223344556677'"},
      {"floatHuge", "2, 1e300"},   {"stringAsInt", "3, 5"},
      {"stringNull", "3, NULL"},
  };
  std::string sql;
  for (auto& [key, row] : bad) sql += std::string("INSERT INTO kv VALUES('") + key + "', " + row + ");";
  ASSERT_EQ(storetest::rawExec(path, sql), "");
  eng::Log::clear();

  Store s;
  ASSERT_TRUE(s.open(path));
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
  EXPECT_EQ(storetest::errorLines(), 0);
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"goodFloat", "goodInt", "goodString"}));
  EXPECT_EQ(s.getFloat("goodFloat"), 1.25f);
  for (auto& [key, row] : bad) {
    SCOPED_TRACE(key);
    bool warned = false;
    for (const auto& l : eng::Log::lines())
      warned |= l.level == eng::LogLevel::Warning && l.text.find(std::string("'") + key + "'") != std::string::npos;
    EXPECT_TRUE(warned);
    // Reading straight from the file applies the same rules: the row is there, but gives no value.
    EXPECT_FALSE(s.readDisk(key));
  }
  // Other flushes leave the bad rows alone; writing such a key replaces its row.
  s.setInt("goodInt", 5);
  s.setInt("unknownType", 6);
  s.deleteKey("intAsText");  // not a key as far as the store knows
  s.flush();
  // 3 good and 11 bad rows make 14. Writing unknownType replaced its row, and deleting intAsText
  // removed nothing, so the count stays the same.
  EXPECT_EQ(storetest::rawQuery(path, "SELECT count(*) FROM kv"), std::vector<std::string>{"14"});
  EXPECT_EQ(s.readDisk("unknownType")->i, 6);
}

TEST_F(StoreRecovery, WithoutAnyUsableFileTheStoreRunsInMemory) {
  // A regular file where the folder should be: nothing can be created below it.
  std::string blocker = dir.file("notafolder");
  storetest::writeFile(blocker, "mine");
  for (const std::string& p : {blocker + "/store.db", std::string()}) {
    SCOPED_TRACE(p);
    eng::Log::clear();
    Store s;
    EXPECT_FALSE(s.open(p));
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(s.path(), "");
    EXPECT_EQ(storetest::errorLines(), 1);
    s.setInt("a", 1);
    s.flush();
    EXPECT_EQ(s.getInt("a"), 1);
    // flush() has nowhere to write, so the change stays pending instead of being dropped, and
    // getInt() still sees it.
    EXPECT_EQ(s.pendingChanges(), 1);
    EXPECT_FALSE(s.readDisk("a"));
  }
  // The file in the way belongs to someone else: it is neither moved aside nor changed.
  EXPECT_EQ(storetest::readFile(blocker), "mine");
}

}  // namespace
