#pragma once
// A disk that fails on purpose, for the store tests: a SQLite VFS in front of the real one that
// turns writes into "disk full" or reads into I/O errors, installed as the default while alive.
// It shows what a full tmpfs or a failing device does to the store without needing root.
#include <sqlite3.h>

#include <cstring>

namespace storetest {

class FaultyDisk {
public:
  enum class Fault {
    None,
    // Writes and growing the WAL index fail as on a full file system (no room for -wal/-shm).
    Full,
    // Every read of a file fails.
    ReadError,
  };

  explicit FaultyDisk(Fault fault) {
    real_ = sqlite3_vfs_find(nullptr);
    fault_ = fault;
    vfs_ = *real_;
    vfs_.zName = "faulty-disk";
    vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &FaultyDisk::open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyDisk() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

private:
  struct File {
    sqlite3_file base;
    FaultyDisk* disk;
    sqlite3_file* real;  // placed right after this struct
  };

  static FaultyDisk* diskOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->disk; }
  static sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  static bool failing(sqlite3_file* f, Fault fault) { return diskOf(f)->fault_ == fault; }

  static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* disk = static_cast<FaultyDisk*>(vfs->pAppData);
    auto* f = reinterpret_cast<File*>(file);
    std::memset(f, 0, sizeof(File));
    f->disk = disk;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    int rc = disk->real_->xOpen(disk->real_, name, f->real, flags, outFlags);
    // The file counts as open (and gets its xClose) only when the real one did.
    if (rc == SQLITE_OK && f->real->pMethods) f->base.pMethods = &kMethods;
    return rc;
  }

  static int close(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
  static int read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    if (failing(f, Fault::ReadError)) return SQLITE_IOERR_READ;
    return realOf(f)->pMethods->xRead(realOf(f), buf, n, at);
  }
  static int write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    if (failing(f, Fault::Full)) return SQLITE_FULL;
    return realOf(f)->pMethods->xWrite(realOf(f), buf, n, at);
  }
  static int truncate(sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
  static int sync(sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); }
  static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
  static int lock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
  static int unlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
  static int checkReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
  }
  static int fileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
  }
  static int sectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
  static int deviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
  }
  static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // The WAL index lives in the -shm file; on a full disk it cannot grow.
    if (failing(f, Fault::Full)) return SQLITE_IOERR_SHMSIZE;
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
  }
  static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
  }
  static void shmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
  static int shmUnmap(sqlite3_file* f, int deleteFlag) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
  }

  // Version 2: the WAL index, but no memory-mapped reads (which would bypass read()).
  static constexpr sqlite3_io_methods kMethods = {
      2,         &close,        &read,          &write,      &truncate,        &sync,
      &fileSize, &lock,         &unlock,        &checkReservedLock, &fileControl, &sectorSize,
      &deviceCharacteristics, &shmMap, &shmLock, &shmBarrier, &shmUnmap, nullptr, nullptr};

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  Fault fault_ = Fault::None;
};

}  // namespace storetest
