#pragma once
// The data of the attribute editor: the description groups and the entries of the current group.
// A group of type -3 keeps its entries in TBL_STRING_DESCRIPTIONS, every other group in
// TBL_DESCRIPTIONS; moving to another group points the entry statements at its table. Every post
// is written at once; a row that another user changed meanwhile is refused, not overwritten.

#include <string>

#include "db/DM_Quorvanel.h"

class TDataSource;

class TDMAttributeEditor : public TDMQuorvanel {
  TL_CLASS(TDMAttributeEditor, TDMQuorvanel)
public:
  explicit TDMAttributeEditor(TComponent *owner);

  TUniQvQuery *QryDescription = nullptr;       // the groups
  TUniQvQuery *QryDescriptionDetail = nullptr; // the entries of the current group
  TUniQvQuery *QryDelItems = nullptr;          // deletes the entries of a group
  TDataSource *DsDescription = nullptr;
  TDataSource *DsDescriptionDetail = nullptr;
  // The project whose entries are shown with those of no project; -1 all.
  int ProjectId = -1;

  void OpenEditor();
  // A new group of type -3, current.
  void AddGroup();
  // The current group with all its entries.
  void DeleteGroup();
  // A new entry of the current group, current.
  void AddItem();
  void DeleteItem();
  // Posts a record in edit of the data set (its write is the apply).
  bool ApplyEditorUpdates(TDataSet *DataSet);
  // The table of the current group's entries.
  std::string EntryTable() const { return FEntryTable; }

private:
  void GroupScrolled();
  void PointEntriesAt(bool stringGroup);
  std::string FEntryTable = "TBL_DESCRIPTIONS";
  bool FReopening = false;
};
