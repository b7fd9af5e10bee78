#pragma once
// The import of a dBase table: the user picks a .dbf file and the table is copied, with its
// structure, into a database (the open administration unless told otherwise), under the file's
// name without its extension. The file is read and checked whole before anything is written; a
// table of that name is replaced only after the user agrees, and the tables that hold users and
// their rights are never replaced. The rows are written in one transaction.

#include <string>

#include "db/UniQv.h"
#include "platform/rtl/Classes.h"

namespace tl::dbtools {
class TDbfTable;
}

class TDMOpenDBImportFile : public TComponent {
  TL_CLASS(TDMOpenDBImportFile, TComponent)
public:
  explicit TDMOpenDBImportFile(TComponent *owner = nullptr);

  // The logical database the table goes into ("Quorvanel" at first).
  const std::string &DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const std::string &name) { FDatabaseName = name; }

  // Chooses a file and imports it; errors reach the caller as exceptions (with Dutch texts).
  // False when nothing was imported (cancelled, or replacing the table was refused).
  bool ImportFile();
  // The open dialog; false (and FilePath and FileName emptied) when cancelled.
  bool ChooseFile();
  // Imports the file named by FilePath and FileName.
  bool ImportChosenFile();

  std::string FilePath; // the folder, with its trailing delimiter
  std::string FileName; // the name with its extension
  // The destination table of the last import and the rows written.
  const std::string &TableName() const { return FTable; }
  int RowsImported() const { return FRows; }

private:
  void CreateTable(TUniConnection &connection, const tl::dbtools::TDbfTable &dbf, bool replace);
  std::string FDatabaseName = "Quorvanel";
  std::string FTable;
  int FRows = 0;
};
