// Writes the journal JOURNAL's table as a workbook at TABLE, as the station window saves it:
// the test's first half, on whatever platform this build is for; its second half reads
// TABLE back natively. Exit 0 when it was written, 1 (and the system's words) otherwise.
#include "table.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: xlsx_sample JOURNAL TABLE\n");
    return 2;
  }
  const tervik::SavedTable saved = tervik::save_journal_table(QString::fromLocal8Bit(argv[1]),
                                                              QString::fromLocal8Bit(argv[2]));
  if (!saved.failure.isEmpty()) {
    std::fprintf(stderr, "xlsx_sample: %s\n", saved.failure.toUtf8().constData());
    return 1;
  }
  return 0;
}
