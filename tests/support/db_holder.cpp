// Another copy of the program with a database open: opens the file named on the command line
// through the engine's workspace, as a data window does, and keeps it open until its input
// ends. It writes "open" once the file is open, or "error N" when opening fails.
#include "db/dao.h"
#include "holder_answer.h"

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<dao::Recordset> rs;
    try {
        db = dao::Workspace::Default().OpenDatabase(QString::fromLocal8Bit(argv[1]));
        rs = db->OpenRecordset(QStringLiteral("SELECT * FROM sqlite_master"));
    } catch (const dao::DbError &err) {
        return answer_error(err.number());
    }
    return answer_open_and_hold();
}
