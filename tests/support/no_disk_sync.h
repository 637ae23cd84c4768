#pragma once
// Files the tests write live for one test: they need no protection against a power cut, and
// waiting for the disk to make each write durable would make the suite's time that of the
// disk. The test programs therefore define fsync and fdatasync themselves, as calls that
// return at once; the libraries they load (SQLite's commits, Qt's settings and save files)
// take these in place of the system's. Everything else about the files stays as it is.

// True when the libraries get the test programs' own calls (checked at start).
bool disk_sync_skipped();
