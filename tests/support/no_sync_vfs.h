#pragma once
// Test databases live for one test: they need no protection against a power cut, and waiting
// for the disk to sync each commit would make the suite's time that of the disk. This makes
// the default SQLite file system one that does everything the system's own does (files,
// locks, journals) but leaves the syncs out; every connection the tests open takes it.

void install_no_sync_vfs();
