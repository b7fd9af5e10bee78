#pragma once
// The object form of a postal address and of the addresses of one owner (a resource: a relation
// or, for instance, a work order of resource kind 25), for the windows and models that handle
// addresses as objects rather than through the relations data module.

#include <string>

#include "db/un_CoreDataItem.h"
#include "db/un_DataList.h"

class TAddressKind : public TCoreDataItem {
  TL_CLASS(TAddressKind, TCoreDataItem)
public:
  TAddressKind();
  void Initialize() override;
};

class TCountry : public TCoreDataItem {
  TL_CLASS(TCountry, TCoreDataItem)
public:
  TCountry();
  void Initialize() override;
};

class TAddress : public TStructuredDataItem {
  TL_CLASS(TAddress, TStructuredDataItem)
public:
  TAddress();
  ~TAddress() override;

  std::string Street, HouseNumber, HouseNumberSuffix, ZipCode, City, CityState, Attention;
  int ResourceID = -1;
  int ResourceKind = -1;
  TCountry *Country() const { return FCountry; }
  TAddressKind *Kind() const { return FKind; }
  // The address holds one reference on each; nil is allowed.
  void SetCountry(TCountry *country);
  void SetKind(TAddressKind *kind);

  // Copies the values and shares the other address's country and kind items.
  void AssignFrom(const TAddress &other);
  // By kind, then postcode, house number and suffix, each case-sensitive; street and city
  // take no part.
  TdocCompareResult CompareTo(TObject *item) override;
  void Initialize() override;
  void Finalize() override;
  void SetParams(TUniQvQuery *query) override;
  void LoadFromDataSet(TDataSet *dataSet) override;
  void SaveToDataSet(TDataSet *dataSet) override;
  // A fresh address read from the current row of the data set.
  static TAddress *CreateFromDataSet(TDataSet *dataSet);

private:
  TCountry *FCountry = nullptr;
  TAddressKind *FKind = nullptr;
};

class TAddressList : public TDataList {
  TL_CLASS(TAddressList, TDataList)
public:
  TAddressList() = default;
  TDataStructure *CreateStructure() override;
  // The addresses of one owner; the list is emptied first and the structure keeps no filter.
  void LoadForResource(int ResourceID, int ResourceKind);
  // True when every row was added.
  bool LoadFromDataSet(TDataSet *dataSet) override;
};
