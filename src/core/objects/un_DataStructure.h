#pragma once
// The mapping of one table onto a data item: table, key column, generator and the columns with
// the names their values travel under, and the select, insert, update and delete statements
// built from them as SQL text. Values always travel as parameters.

#include <functional>
#include <memory>
#include <string>

#include "core/objects/docList.h"
#include "core/objects/un_WhereFilter.h"
#include "platform/rtl/Variant.h"

class TDataSet;
class TField;

TL_DECLARE_EXCEPTION(EIncompleteData, Exception)

// Data type codes of the data fields and the memory-table fields they make.
constexpr int dftInteger = 3;
constexpr int dftFloat = 5;
constexpr int dftDateTime = 7;
constexpr int dftBoolean = 11;
constexpr int dftBlob = 17;
constexpr int dftString = 256;

class TDataField : public TdocOrderedItem {
  TL_CLASS(TDataField, TdocOrderedItem)
public:
  TDataField() = default;
  TDataField(const std::string &fieldName, const std::string &dataName, int dataType);
  // By DataName, case-sensitive.
  TdocCompareResult CompareTo(TObject *item) override;

  std::string DataName;  // alias in selects, parameter in inserts and updates
  std::string FieldName; // the database column
  int DataType = dftInteger;
};

// One line of a statement list; lines naming one field are cut to 255 characters.
using TSelectSQL = TStringList;
using TInsertSQL = TStringList;
using TUniUpdateSql = TStringList;
using TDeleteSQL = TStringList;

class TDataStructure : public TdocList {
  TL_CLASS(TDataStructure, TdocList)
public:
  TDataStructure();
  ~TDataStructure() override;

  std::string TableName;
  std::string GeneratorName;
  TDataField *KeyField() const { return FKeyField; }
  // The structure holds a reference on its key field.
  void SetKeyField(TDataField *field);
  void SetKeyField(const std::string &fieldName, const std::string &dataName);
  TWhereClause &WhereClause() { return *FWhereClause; }

  bool AddField(const std::string &fieldName, const std::string &dataName, int dataType);
  TDataField *FieldAt(int index) const { return static_cast<TDataField *>(GetItemAt(index)); }
  // The field of exactly that data name, or nil; a data name that differs only in letter case
  // raises EConvertError "DataName are aqual but CompareStr returns not 0".
  TDataField *FindByDataName(const std::string &dataName) const;
  // EConvertError "%s has no corresponding datafield in this structure" when unknown.
  std::string FieldNameOf(const std::string &dataName) const;
  // Into the data-set field named by the data name, else by the column; false when neither.
  static bool SetFieldValue(TDataSet *dataSet, const TDataField *field, const Variant &value);
  // The next value of the generator; EIncompleteData "No generator name is specified".
  int NextID() const;

  // Memory-table fields: named by column (useFieldName) or data name.
  static TField *CreateMemTableField(TDataSet *table, const TDataField *field, bool useFieldName);
  // The key and every field but blobs.
  void CreateMemTableFields(TDataSet *table, bool useFieldName) const;

  std::unique_ptr<TSelectSQL> BuildSelectSQL() const;
  std::unique_ptr<TInsertSQL> BuildInsertSQL() const;
  // The condition is always the item's own key: the where clause's filters narrow selects, and
  // must not widen an update or delete to every row they match.
  std::unique_ptr<TUniUpdateSql> BuildUpdateSQL() const;
  std::unique_ptr<TDeleteSQL> BuildDeleteSQL() const;

  // The fields in their order (without the key).
  std::vector<TDataField *> Fields() const;

private:
  void CheckComplete() const;

  TDataField *FKeyField = nullptr;
  std::unique_ptr<TWhereClause> FWhereClause;
};

namespace tl {
// Advances a generator of the administration database by one; the database layer installs it.
using TGeneratorFunction = std::function<int(const std::string &generatorName)>;
void SetGeneratorFunction(TGeneratorFunction f);
} // namespace tl

// Three-way comparisons for the CompareTo of data items: 0 less, 1 equal, 2 greater.
uint8_t CompareIntValues(int a, int b);
uint8_t CompareInt64Values(int64_t a, int64_t b);
uint8_t CompareStrValues(const std::string &a, const std::string &b);
