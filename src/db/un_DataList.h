#pragma once
// Data items: framework objects that stand for one row of one table, written and read through
// the statements their data structure builds, with their values as parameters; and data lists,
// sorted sets of items of one kind that share one structure and are saved together.
//
// C++ runs no override from a base constructor or destructor. A concrete item therefore calls
// its own Initialize at the end of its constructor and its Finalize in its destructor (both
// must be safe to run again), and a list makes its structure through CreateStructure on first
// use of Structure().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/objects/docSets.h"
#include "core/objects/un_DataStructure.h"
#include "db/DBUtils.h"
#include "db/UniQv.h"

enum TDataItemState : uint8_t { disNew = 0, disChanged = 1, disDeleted = 2, disStored = 3 };

class IDataItem {
public:
  virtual ~IDataItem() = default;
  virtual void Save() = 0;
  virtual TDataItemState GetState() const = 0;
  virtual void SetState(TDataItemState state) = 0;
  virtual int GetID() const = 0;
  virtual void SetID(int value) = 0;
  virtual void LoadFromDataSet(TDataSet *dataSet) = 0;
  virtual void SaveToDataSet(TDataSet *dataSet) = 0;
};

class IStructuredDataItem {
public:
  virtual ~IStructuredDataItem() = default;
  virtual TDataStructure *GetStructure() const = 0;
  virtual void SetStructure(TDataStructure *structure) = 0;
};

class TDataItem : public TdocOrderedItem, public IDataItem {
  TL_CLASS(TDataItem, TdocOrderedItem)
public:
  TDataItem();
  ~TDataItem() override;

  virtual void Initialize() = 0;
  virtual void Finalize() = 0;
  virtual void SetParams(TUniQvQuery *query) = 0;
  int GetID() const override { return FID; }
  void SetID(int value) override { FID = value; }
  virtual void Insert();
  virtual void Update();
  virtual void Delete();
  // Carries the state out (0 insert, 1 update, 2 delete, 3 nothing) and is then stored; a
  // failing statement raises and leaves the state as it was, so a later Save tries again.
  void Save() override;
  void LoadFromDataSet(TDataSet *dataSet) override = 0;
  void SaveToDataSet(TDataSet *dataSet) override = 0;

  // Reads the row with the key; values stay as they were when there is none.
  void LoadByID(int id);
  // Reads the item from the data set's row and keeps the row as read: an update or delete then
  // changes it only while no other user changed it since (else ERecordChanged, and the item keeps
  // what was typed). An item never read is found by its key only.
  void LoadRow(TDataSet *dataSet);
  // The row's values as last read or stored, by data name.
  const tl::db::TColumnsAsRead &AsRead() const { return FAsRead; }
  void SetAsRead(const tl::db::TColumnsAsRead &asRead) { FAsRead = asRead; }
  TDataItemState GetState() const override { return FState; }
  void SetState(TDataItemState state) override { FState = state; }
  TUniQvQuery *Query() const { return FQuery.get(); }
  TDataStructure *Structure() const { return FStructure; }

protected:
  // Runs the structure's select on the item's query and reads its first row.
  void LoadWithSelect();
  // Keeps the data set's row as read (every field, by its data name).
  void KeepAsRead(TDataSet *dataSet);
  TDataStructure *FStructure = nullptr;

private:
  // The structure's columns of the row with the item's key, as this transaction sees them.
  void ReadBack();
  // " and COL = :TL_AS_READ_n ..." for the structure's columns kept as read (no blobs).
  std::string AsReadCondition(std::vector<std::pair<std::string, Variant>> &params) const;
  tl::db::TColumnsAsRead FAsRead;
  std::unique_ptr<TUniQvQuery> FQuery;
  TDataItemState FState = disStored;
  int FID = -1;
};

// An item whose structure comes from outside (its list's); it keeps a counted reference on it.
class TStructuredDataItem : public TDataItem, public IStructuredDataItem {
  TL_CLASS(TStructuredDataItem, TDataItem)
public:
  ~TStructuredDataItem() override;
  void Initialize() override { SetStructure(nullptr); }
  TDataStructure *GetStructure() const override { return FStructure; }
  void SetStructure(TDataStructure *structure) override;
};

class TDataList : public TdocOrderedSet {
  TL_CLASS(TDataList, TdocOrderedSet)
public:
  TDataList();
  ~TDataList() override;

  // The set's add (false for an item equal to one present); a structured item gets the list's
  // structure either way.
  bool Add(TObject *item) override;
  // The item stays in the list; SaveAll deletes its row.
  void MarkDeleted(TObject *item);

  virtual TDataStructure *CreateStructure() = 0;
  virtual bool LoadFromDataSet(TDataSet *dataSet) = 0;
  virtual TObject *FindByID(int id);
  virtual void SaveToDataSet(TDataSet *dataSet);
  virtual void SaveAll();

  TUniQvQuery *Query() const { return FQuery.get(); }
  TDataStructure *Structure();

  std::function<bool(TObject *item)> OnAcceptItem;
  std::function<bool(TObject *item)> OnBeforeSaveItem;
  std::function<void(TObject *item)> OnItemWritten;

private:
  std::unique_ptr<TUniQvQuery> FQuery;
  TDataStructure *FStructure = nullptr;
};

namespace tl::db {
// Lets data structures number new rows from the generators of the administration database
// (DefaultDatabaseName). Every data item and list installs it when made; the start-up may call
// it earlier for structures used on their own.
void InstallDataItemGenerator();
} // namespace tl::db
