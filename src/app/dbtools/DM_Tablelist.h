#pragma once
// The data pump's engine: one side of a copy between two Firebird databases (the open
// administration's file, another file, or a database on a server). Each side connects to its
// database under a logical name of its own, lists its tables, and copies a table with its rows
// to its partner, the other side: the missing table is created with its column types mapped,
// and the rows are written in one transaction per table, so that a table is copied whole or
// not at all.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/UniQv.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/Classes.h"

class TDataSource;

// What a copy of one table did.
struct TPumpResult {
  std::string Table;
  bool Created = false; // the destination table was made
  bool Skipped = false; // the destination held rows and the user chose not to add to them
  bool Failed = false;
  int Rows = 0;         // rows written (0 after a failure: the transaction was rolled back)
  std::string Error;
};

class TDMTablelist : public TComponent {
  TL_CLASS(TDMTablelist, TComponent)
public:
  explicit TDMTablelist(TComponent *owner = nullptr);
  ~TDMTablelist() override;

  // The server types of the overview's list; only "Firebird" can be reached here.
  static const std::vector<std::string> &ServerTypes();

  // Connects to the database and registers the connection under the upper-cased logical name.
  // A kind other than Firebird, or a database that cannot be reached, is told to the user and
  // leaves the side unconnected; false then.
  bool ConnectDatabase(const std::string &kind, const std::string &database, const std::string &user,
                       const std::string &password, const std::string &logicalName, const std::string &server,
                       const std::string &authentication);
  void LoadTableList();
  void DisconnectDatabase();
  bool Connected() const { return FConnected; }
  const std::string &LogicalName() const { return FLogicalName; }

  void SetPartner(TDMTablelist *partner) { FPartner = partner; }
  TDMTablelist *Partner() const { return FPartner; }
  bool PartnerHasTable(const std::string &table) const;
  bool HasTable(const std::string &table) const;

  // The create statement of the table for the partner's database, from this side's columns.
  std::string DestinationTableStatement(const std::string &table);
  void CreateDestinationTable(const std::string &table);
  void ExecuteStatement(const std::string &sql);
  int CountRows(const std::string &table);
  // Deletes every row of the table of the list's current row.
  void DeleteAllRows();
  // Copies the table with its rows to the partner (see the top of this file).
  TPumpResult CopyTable(const std::string &table);

  // The Firebird column type for a column of the metadata; empty for a type that cannot be
  // copied (the copy then refuses the table rather than dropping the column).
  static std::string ColumnType(int dataType, int subType, int length, int precision, int scale);
  // The type of a destination column the data pump makes for a source column.
  static std::string PumpColumnType(int dataType, int subType, int length, int precision, int scale);

  // Progress of a copy: the table, rows written so far and the rows to write.
  std::function<void(const std::string &table, int done, int total)> OnProgress;

  TkbmMemTable *dxTables = nullptr;
  TDataSource *DsTables = nullptr;
  TUniQvConnection *UniQuorvanel = nullptr;

private:
  struct Column {
    std::string Name;
    std::string Type;
    bool NotNull = false;
  };
  std::vector<Column> ColumnsOf(const std::string &table);
  TDMTablelist *FPartner = nullptr;
  std::string FLogicalName;
  bool FConnected = false;
};
