#pragma once
// A SQLite VFS that wraps the system one and fails on request, the way a phone with
// a full disk or a failing flash chip does, so storage faults can be tested without
// root (no small tmpfs to fill). While it lives it is SQLite's default VFS: every
// connection opened meanwhile goes through it. Switch the faults on and off between
// calls; the counters tell what the store tried.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <set>

namespace enginetest {

class FaultyVfs {
  public:
    // Writes fail with SQLITE_FULL and shared memory cannot grow, like a full disk.
    bool diskFull = false;
    // With diskFull: creating a file fails too (no room for a new inode or directory
    // entry); without it, empty files can still be made, as on most file systems.
    bool noNewFiles = false;
    // Every read fails with an I/O error, like a failing storage chip.
    bool readsFail = false;

    int failedWrites = 0;  // writes refused since construction

    FaultyVfs() {
        real = sqlite3_vfs_find(nullptr);
        if (!real) {
            ADD_FAILURE() << "no default SQLite VFS";
            return;
        }
        vfs = *real;
        vfs.zName = "faulty";
        vfs.pNext = nullptr;
        vfs.pAppData = this;
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.xOpen = Open;
        if (sqlite3_vfs_register(&vfs, 1) != SQLITE_OK) ADD_FAILURE() << "cannot register VFS";
    }
    ~FaultyVfs() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

  private:
    struct File {
        sqlite3_file base;
        FaultyVfs* owner;
        sqlite3_file* real;            // the system file, stored right after this struct
        std::set<int>* mappedRegions;  // shared-memory regions this file has mapped
    };

    static FaultyVfs& Of(sqlite3_vfs* v) { return *static_cast<FaultyVfs*>(v->pAppData); }
    static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f).real; }

    static int Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags,
                    int* outFlags) {
        FaultyVfs& self = Of(v);
        File& file = Of(f);
        std::memset(&file, 0, sizeof file);
        if (name && self.diskFull && self.noNewFiles && (flags & SQLITE_OPEN_CREATE)) {
            int exists = 0;
            self.real->xAccess(self.real, name, SQLITE_ACCESS_EXISTS, &exists);
            if (!exists) return SQLITE_CANTOPEN;
        }
        file.owner = &self;
        file.real = reinterpret_cast<sqlite3_file*>(&file + 1);
        int rc = self.real->xOpen(self.real, name, file.real, flags, outFlags);
        if (rc != SQLITE_OK && file.real->pMethods) file.real->pMethods->xClose(file.real);
        if (rc != SQLITE_OK || !file.real->pMethods) return rc;
        file.mappedRegions = new std::set<int>;
        static const sqlite3_io_methods methods = MakeMethods();
        file.base.pMethods = &methods;
        return SQLITE_OK;
    }

    static sqlite3_io_methods MakeMethods() {
        sqlite3_io_methods m{};
        m.iVersion = 3;
        m.xClose = [](sqlite3_file* f) {
            delete Of(f).mappedRegions;
            return Real(f)->pMethods->xClose(Real(f));
        };
        m.xRead = [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
            if (Of(f).owner->readsFail) return SQLITE_IOERR_READ;
            return Real(f)->pMethods->xRead(Real(f), out, n, at);
        };
        m.xWrite = [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
            if (Of(f).owner->diskFull) {
                ++Of(f).owner->failedWrites;
                return SQLITE_FULL;
            }
            return Real(f)->pMethods->xWrite(Real(f), in, n, at);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Real(f)->pMethods->xTruncate(Real(f), size);
        };
        m.xSync = [](sqlite3_file* f, int flags) {
            return Real(f)->pMethods->xSync(Real(f), flags);
        };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        };
        m.xLock = [](sqlite3_file* f, int level) {
            return Real(f)->pMethods->xLock(Real(f), level);
        };
        m.xUnlock = [](sqlite3_file* f, int level) {
            return Real(f)->pMethods->xUnlock(Real(f), level);
        };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            // A region this connection has not mapped yet may need the file to grow.
            File& file = Of(f);
            if (file.owner->diskFull && !file.mappedRegions->count(region)) {
                ++file.owner->failedWrites;
                return SQLITE_IOERR_SHMSIZE;
            }
            int rc = Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
            if (rc == SQLITE_OK && *out) file.mappedRegions->insert(region);
            return rc;
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            Of(f).mappedRegions->clear();
            return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
        };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return Real(f)->pMethods->xFetch(Real(f), at, n, out);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), at, p);
        };
        return m;
    }

    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
};

}  // namespace enginetest
