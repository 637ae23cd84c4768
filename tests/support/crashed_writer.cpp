// A copy of the program killed in the middle of a save: opens the database named on the
// command line with a page cache of one page, rewrites every sighting's remarks inside a
// transaction (so changed pages reach the file before the commit), writes "written" and
// waits, uncommitted, to be killed. The file is then left with its hot journal.
#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    char *error = nullptr;
    const int rc = sqlite3_exec(db,
                                "PRAGMA cache_size = 1; BEGIN; "
                                "UPDATE SIGHTING SET REMARKS = printf('%.150c', 'x') || rowid, "
                                "NUMBER = NUMBER + 1000;",
                                nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::printf("error %s\n", error ? error : "");
        std::fflush(stdout);
        return 1;
    }
    std::printf("written\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) { }
    return 0;
}
