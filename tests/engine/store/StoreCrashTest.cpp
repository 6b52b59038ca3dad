// A process that dies between writes and flushes loses at most what it had not flushed,
// and never leaves a damaged file. A forked child writes and flushes batches and reports
// each completed flush through a pipe; the parent kills it, then checks the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestUtil.h"

using eng::Store;
using storetest::TempDir;

namespace {

constexpr int kBatch = 6;

// The value every key of batch `i` of run `run` gets; its type comes from the slot.
std::string keyOf(int run, int i, int slot) {
  return "r" + std::to_string(run) + ".b" + std::to_string(i) + "." + std::to_string(slot);
}
int intOf(int run, int i, int slot) { return run * 100000 + i * 10 + slot; }
float floatOf(int run, int i) { return float(run) + float(i) * 0.25f; }
std::string stringOf(int run, int i) {
  return "run " + std::to_string(run) + " batch " + std::to_string(i) + std::string(size_t(i % 50), '#');
}

void setBatch(Store& s, int run, int i) {
  for (int slot = 0; slot < kBatch; ++slot) {
    std::string key = keyOf(run, i, slot);
    if (slot % 3 == 0) s.setInt(key, intOf(run, i, slot));
    if (slot % 3 == 1) s.setFloat(key, floatOf(run, i));
    if (slot % 3 == 2) s.setString(key, stringOf(run, i));
  }
  s.setInt("last", i);
}

// The child: `flushes` batches (forever when negative), then unflushed changes, then an exit
// that runs no destructor and no close.
[[noreturn]] void child(const std::string& path, int run, int flushes, int report) {
  Store s;
  if (!s.open(path)) _exit(3);
  for (int i = 0; flushes < 0 || i < flushes; ++i) {
    setBatch(s, run, i);
    s.flush();
    if (write(report, &i, sizeof i) != sizeof i) _exit(4);
  }
  setBatch(s, run, flushes);
  s.setInt(keyOf(run, 0, 0), -1);
  s.deleteKey(keyOf(run, 0, 1));
  s.deleteAll();
  s.setString("never", "flushed");
  _exit(0);
}

struct ChildResult {
  int flushed = -1;  // last flush the child reported
  int status = 0;
};

// Forks a child writing run `run`. With `killAfter` >= 0 the child loops until the parent
// has seen that many flushes and kills it; otherwise it makes `flushes` and exits.
ChildResult runChild(const std::string& path, int run, int killAfter, int flushes) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    child(path, run, killAfter >= 0 ? -1 : flushes, fds[1]);
  }
  close(fds[1]);
  ChildResult r;
  int i;
  bool killed = false;
  if (killAfter == 0) killed = kill(pid, SIGKILL) == 0;  // possibly before or while it opens
  while (read(fds[0], &i, sizeof i) == sizeof i) {
    r.flushed = i;
    if (!killed && killAfter > 0 && i + 1 >= killAfter) killed = kill(pid, SIGKILL) == 0;
  }
  close(fds[0]);
  waitpid(pid, &r.status, 0);
  return r;
}

TEST(StoreCrash, AKilledProcessLosesOnlyUnflushedWritesAndNeverTheFile) {
  eng::Log::setEcho(false);
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::string path = dir.file("store.db");
  // Every run continues the file the previous one left: kills at different moments, and an
  // exit without close, on top of each other.
  struct Case {
    int killAfter;  // -1: the child exits by itself after `flushes`
    int flushes;
  };
  const Case cases[] = {{0, 0}, {1, 0}, {-1, 5}, {3, 0}, {40, 0}, {-1, 0}, {150, 0}, {17, 0}};
  std::map<std::string, std::string> expected;  // key -> value as text, all runs so far
  for (int run = 0; run < int(std::size(cases)); ++run) {
    const Case& c = cases[run];
    SCOPED_TRACE("run " + std::to_string(run));
    ChildResult r = runChild(path, run, c.killAfter, c.flushes);
    if (c.killAfter >= 0) {
      ASSERT_TRUE(WIFSIGNALED(r.status));
    } else {
      ASSERT_TRUE(WIFEXITED(r.status));
      ASSERT_EQ(WEXITSTATUS(r.status), 0);
      ASSERT_EQ(r.flushed, c.flushes - 1);
    }

    // Checked with plain SQLite first: this also replays the WAL the child left.
    ASSERT_EQ(storetest::integrity(path), "ok");
    eng::Log::clear();
    Store s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(storetest::errorLines(), 0);
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));

    // A kill may land after a flush committed but before the child reported it.
    int done = r.flushed;
    if (c.killAfter >= 0 && s.hasKey(keyOf(run, r.flushed + 1, 0))) ++done;
    for (int i = 0; i <= done; ++i) {
      for (int slot = 0; slot < kBatch; ++slot) {
        if (slot % 3 == 0) expected[keyOf(run, i, slot)] = "i" + std::to_string(intOf(run, i, slot));
        if (slot % 3 == 1) expected[keyOf(run, i, slot)] = "f" + std::to_string(floatOf(run, i));
        if (slot % 3 == 2) expected[keyOf(run, i, slot)] = "s" + stringOf(run, i);
      }
      expected["last"] = "i" + std::to_string(i);
    }
    // Exactly the flushed keys: none missing, no partial batch, no unflushed change.
    std::map<std::string, std::string> actual;
    for (const std::string& key : s.keys()) {
      switch (s.typeOf(key)) {
        case Store::ValueType::Int:
          actual[key] = "i" + std::to_string(s.getInt(key));
          break;
        case Store::ValueType::Float:
          actual[key] = "f" + std::to_string(s.getFloat(key));
          break;
        case Store::ValueType::String:
          actual[key] = "s" + s.getString(key);
          break;
        case Store::ValueType::None:
          break;
      }
    }
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(actual == expected);
  }
}

}  // namespace
