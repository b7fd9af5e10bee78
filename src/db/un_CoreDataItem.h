#pragma once
// The description item: one row of the shared code table TBL_DESCRIPTIONS. An item of a type
// group selects only rows of its group.

#include <functional>
#include <string>

#include "db/un_DataList.h"

class TCoreDataItem : public TDataItem {
  TL_CLASS(TCoreDataItem, TDataItem)
public:
  TCoreDataItem();
  ~TCoreDataItem() override;

  // Values back to new (-1, empty) and a fresh structure of its own.
  void Initialize() override;
  void Finalize() override;
  void SetParams(TUniQvQuery *query) override;
  void LoadFromDataSet(TDataSet *dataSet) override;
  // Appends a row; it stays unposted when OnBeforePost answers false.
  void SaveToDataSet(TDataSet *dataSet) override;
  // By type group, then value; EInvalidCast for anything but a TCoreDataItem.
  TdocCompareResult CompareTo(TObject *item) override;
  virtual TDataStructure *CreateStructure();
  virtual void Assign(TObject *source);

  // Reads the row of the group with the value; values stay as they were when there is none.
  void LoadByGroupValue(int value, const std::string &group);
  const std::string &TypeGroup() const { return FTypeGroup; }
  // Replaces the group filter of the structure's where clause (none for an empty group).
  void SetTypeGroup(const std::string &group);
  TWhereFilter *GroupFilter() const { return FGroupFilter; }

  int Value = -1;
  int Reference = -1;
  std::string Description;
  std::function<bool(TDataSet *dataSet)> OnBeforePost;

private:
  void DropGroupFilter();
  std::string FTypeGroup;
  TWhereFilter *FGroupFilter = nullptr;
};
