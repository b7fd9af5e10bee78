#pragma once
// The data of the free-field values table: for one origin and type every record with values,
// one row per record and group occurrence, one column per free field; and the named filters
// users save for that table.

#include <string>

#include "db/DM_Quorvanel.h"

class TStream;
class TDataSource;

class TdmFreeFieldReportData : public TDMQuorvanel {
  TL_CLASS(TdmFreeFieldReportData, TDMQuorvanel)
public:
  explicit TdmFreeFieldReportData(TComponent *owner);

  TQvkbmMemTable *kbmFreeFields = nullptr;
  TDataSource *dsFreeFields = nullptr;
  TUniQvQuery *qryFreeFields = nullptr;
  int Origin = 0;
  int TypeId = 0;

  void Prepare();
  void BuildQuery();
  void AddFieldColumns();
  void FillRows();
  void SelectAll();
  void SelectNone();
  void InvertSelection();
  // The name of the record a value belongs to, by origin; empty when it cannot be found.
  std::string ItemName(int Master);

  // The column name of a free field: its name without blanks and the characters a column name
  // cannot hold, followed by its id.
  static std::string CleanColumnName(const std::string &FieldName, int FieldId);

private:
  void Mark(int how);
  std::string ContactPersonName(int Master);
  std::string EmployeeName(const std::string &By, int Key);
  bool FColumnsAdded = false;
};

class TdmFreeFieldFilter : public TDMQuorvanel {
  TL_CLASS(TdmFreeFieldFilter, TDMQuorvanel)
public:
  explicit TdmFreeFieldFilter(TComponent *owner) : TDMQuorvanel(owner) {}
  // One name per line.
  std::string FilterNames(int Origin);
  void LoadFilter(const std::string &Name, int Origin, TStream &Stream);
  void SaveFilter(const std::string &Name, int Origin, TStream &Stream);
  void DeleteFilter(const std::string &Name, int Origin);
};
