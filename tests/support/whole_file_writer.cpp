// Another copy of the program writing one file whole, again and again (writing_elsewhere.h):
// whole_file_writer PATH FILL MILLISECONDS. It prints how many writes it made, how many failed
// and the number the last failure raised.
#include "writing_elsewhere.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    const WriteTally tally = write_and_clean(QString::fromLocal8Bit(argv[1]), argv[2][0], std::atoi(argv[3]));
    std::printf("%d %d %d", tally.writes, tally.failed, tally.lastError);
    return 0;
}
