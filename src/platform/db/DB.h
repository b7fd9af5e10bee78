#pragma once
// The data-set family: fields, field and index definitions, parameters, data sources and
// data links, and TDataSet itself.
//
// A TDataSet keeps the records of an open data set in memory: a descendant loads them in
// InternalOpen (AddLoadedRecord) and persists edits through the Internal* hooks. Navigation,
// editing, filtering, sorting, Locate, bookmarks, cached updates and master-detail all work on
// that in-memory store, so every descendant behaves the same way.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variant.h"
#include "platform/db/Positions.h"
#include "platform/db/Record.h"

class TStream;
class TDataSet;
class TDataSource;
class TDataLink;
class TField;
class TFields;
class TParam;
class TParams;

// ---------------------------------------------------------------- enumerations

enum TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftVariant,
  ftGuid,
  ftTimeStamp,
  ftFMTBcd,
  ftWideMemo,
};

// "ftString", "ftInteger" ... as the platform names the types in messages.
std::string FieldTypeName(TFieldType t);
bool IsBlobType(TFieldType t);

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };

enum TDataSetState {
  dsInactive,
  dsBrowse,
  dsEdit,
  dsInsert,
  dsSetKey,
  dsCalcFields,
  dsFilter,
  dsNewValue,
  dsOldValue,
  dsCurValue,
  dsBlockRead,
  dsInternalCalc,
  dsOpening,
};

enum TDataEvent {
  deFieldChange,
  deRecordChange,
  deDataSetChange,
  deDataSetScroll,
  deLayoutChange,
  deUpdateRecord,
  deUpdateState,
  deCheckBrowseMode,
  dePropertyChange,
  deFieldListChange,
  deFocusControl,
  deParentScroll,
  deConnectChange,
  deReconcileError,
  deDisabledStateChange,
};

// Option sets are bit masks: loCaseInsensitive | loPartialKey.
enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

enum TFilterOption : unsigned { foCaseInsensitive = 1, foNoPartialCompare = 2 };
using TFilterOptions = unsigned;

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };
enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };
enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };
enum TDataAction { daFail, daAbort, daRetry };

enum TIndexOption : unsigned {
  ixPrimary = 1,
  ixUnique = 2,
  ixDescending = 4,
  ixCaseInsensitive = 8,
  ixExpression = 16,
  ixNonMaintained = 32,
};
using TIndexOptions = unsigned;

// A bookmark names one record of an open data set for as long as the data set stays open.
struct TBookmark {
  int64_t Id = 0;
  explicit operator bool() const { return Id != 0; }
  bool operator==(const TBookmark &) const = default;
};

using TDataSetNotifyEvent = std::function<void(TDataSet *DataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet *DataSet, bool &Accept)>;
using TDataSetErrorEvent = std::function<void(TDataSet *DataSet, EDatabaseError &E, TDataAction &Action)>;
using TFieldNotifyEvent = std::function<void(TField *Sender)>;
using TFieldGetTextEvent = std::function<void(TField *Sender, std::string &Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField *Sender, const std::string &Text)>;
using TDataChangeEvent = std::function<void(TObject *Sender, TField *Field)>;

// Raises EDatabaseError with the message, as the platform's DatabaseError does.
[[noreturn]] void DatabaseError(const std::string &message);
[[noreturn]] void DatabaseErrorFmt(std::string_view fmt, const std::vector<TVarRec> &args);

namespace tl {

// One record of a data set's store. Data holds the data fields in field-def order, packed
// with the data set's layout. The calculated and lookup fields (filled on demand, all of kind
// Any) are kept by the data set, by Id, so that only data sets that have such fields pay for
// them; so are the values a record had before its first change since load or checkpoint, for
// the few records that have them. Records come from the small-block allocator: a row of a few
// small columns costs about what its values take.
struct DataRecord {
  PackedRow Data;
  int64_t Id : 48 = 0;
  TUpdateStatus Status : 8 = usUnmodified;
  bool Applied : 1 = false;  // cached change already written by ApplyUpdates, awaiting CommitUpdates
  bool CalcValid : 1 = false;

  static void *operator new(size_t size) { return blocks::Allocate(size); }
  static void operator delete(void *p, size_t size) { blocks::Free(p, size); }
};
static_assert(sizeof(DataRecord) == 16, "a record's header stays two words");

// A record the store owns: a bare pointer, so that the store's sequence moves its entries as
// plain memory (a delete in the middle of a long table is then one move of the entries after it,
// not one owning-pointer assignment per entry). The store deletes what it holds.
struct OwnedRecord {
  DataRecord *P = nullptr;
  DataRecord *get() const { return P; }
  DataRecord *operator->() const { return P; }
  DataRecord &operator*() const { return *P; }
  explicit operator bool() const { return P != nullptr; }
};

// The records of a data set in store order: they live as long as they are in it. A deque, so
// that deleting at either end (the usual loops) costs nothing.
class RecordStore {
public:
  using Items = std::deque<OwnedRecord>;
  using iterator = Items::iterator;
  using const_iterator = Items::const_iterator;

  RecordStore() = default;
  RecordStore(const RecordStore &) = delete;
  RecordStore &operator=(const RecordStore &) = delete;
  RecordStore(RecordStore &&o) noexcept : FItems(std::move(o.FItems)) { o.FItems.clear(); }
  RecordStore &operator=(RecordStore &&o) noexcept {
    if (this != &o) {
      clear();
      FItems = std::move(o.FItems);
      o.FItems.clear();
    }
    return *this;
  }
  ~RecordStore() { clear(); }

  size_t size() const { return FItems.size(); }
  bool empty() const { return FItems.empty(); }
  OwnedRecord &operator[](size_t i) { return FItems[i]; }
  const OwnedRecord &operator[](size_t i) const { return FItems[i]; }
  OwnedRecord &back() { return FItems.back(); }
  iterator begin() { return FItems.begin(); }
  iterator end() { return FItems.end(); }
  const_iterator begin() const { return FItems.begin(); }
  const_iterator end() const { return FItems.end(); }

  void push_back(std::unique_ptr<DataRecord> rec) { FItems.push_back({rec.release()}); }
  // Takes the record over from another store's entry, which is left empty.
  void push_back(OwnedRecord &&from) {
    FItems.push_back(from);
    from.P = nullptr;
  }
  void insert(iterator at, std::unique_ptr<DataRecord> rec) { FItems.insert(at, {rec.release()}); }
  // Deletes the record.
  void erase(iterator at) {
    DataRecord *p = at->P;
    FItems.erase(at);
    delete p;
  }
  void clear() {
    for (OwnedRecord &r : FItems) delete r.P;
    FItems.clear();
  }

private:
  Items FItems;
};

// The visible records in view order.
using RecordView = std::deque<DataRecord *>;

// A parsed statement: the text with "?" in place of each ":Name" and the names in order of
// appearance (a name used twice appears twice).
struct ParsedSQL {
  std::string SQL;
  std::vector<std::string> Names;
};

// "a;b;c" into its names, trimmed, empty parts dropped.
std::vector<std::string> SplitFieldNames(std::string_view names);

// The value the data set stores for a field type: strings for text and blobs, int or int64,
// double for floats, Currency for BCD, a date Variant for date and time types, bool.
// Raises EConvertError/EVariantTypeCastError when the value cannot be converted.
Variant NormalizeFieldValue(TFieldType type, const Variant &v);

} // namespace tl

// ---------------------------------------------------------------- field definitions

class TFieldDef {
public:
  TFieldDef() = default;
  TFieldDef(std::string name, TFieldType type, int size = 0, bool required = false)
      : FName(std::move(name)), FDataType(type), FSize(size), FRequired(required) {}

  const std::string &Name() const { return FName; }
  void SetName(const std::string &n) { FName = n; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType t) { FDataType = t; }
  int Size() const { return FSize; }
  void SetSize(int s) { FSize = s; }
  bool Required() const { return FRequired; }
  void SetRequired(bool r) { FRequired = r; }
  int Precision() const { return FPrecision; }
  void SetPrecision(int p) { FPrecision = p; }
  int Scale() const { return FScale; }
  void SetScale(int s) { FScale = s; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool r) { FReadOnly = r; }
  int FieldNo() const { return FFieldNo; } // 1-based position in its list

private:
  friend class TFieldDefs;
  std::string FName;
  TFieldType FDataType = ftUnknown;
  int FSize = 0;
  bool FRequired = false;
  int FPrecision = 0;
  int FScale = 0;
  bool FReadOnly = false;
  int FFieldNo = 0;
};

class TFieldDefs {
public:
  TFieldDefs() = default;
  TFieldDefs(const TFieldDefs &o);
  TFieldDefs &operator=(const TFieldDefs &o);

  // Raises EDatabaseError "Duplicate field name '%s'" when the name exists.
  TFieldDef *Add(const std::string &name, TFieldType type, int size = 0, bool required = false);
  TFieldDef *AddFieldDef();
  int Count() const { return static_cast<int>(FItems.size()); }
  TFieldDef *Items(int index) const;
  TFieldDef *operator[](int index) const { return Items(index); }
  int IndexOf(std::string_view name) const; // case-insensitive, -1 when absent
  TFieldDef *Find(std::string_view name) const; // raises "Field 'X' not found"
  void Clear() { FItems.clear(); }
  void Delete(int index);
  void Update() {}
  bool Updated() const { return true; }

private:
  std::vector<std::unique_ptr<TFieldDef>> FItems;
};

// ---------------------------------------------------------------- index definitions

class TIndexDef {
public:
  TIndexDef() = default;
  TIndexDef(std::string name, std::string fields, TIndexOptions options)
      : FName(std::move(name)), FFields(std::move(fields)), FOptions(options) {}
  const std::string &Name() const { return FName; }
  void SetName(const std::string &n) { FName = n; }
  const std::string &Fields() const { return FFields; }
  void SetFields(const std::string &f) { FFields = f; }
  TIndexOptions Options() const { return FOptions; }
  void SetOptions(TIndexOptions o) { FOptions = o; }
  // Fields among Fields that sort descending / case-insensitive on their own.
  const std::string &DescFields() const { return FDescFields; }
  void SetDescFields(const std::string &f) { FDescFields = f; }
  const std::string &CaseInsFields() const { return FCaseInsFields; }
  void SetCaseInsFields(const std::string &f) { FCaseInsFields = f; }

private:
  std::string FName, FFields, FDescFields, FCaseInsFields;
  TIndexOptions FOptions = 0;
};

class TIndexDefs {
public:
  TIndexDefs() = default;
  TIndexDefs(const TIndexDefs &o) { *this = o; }
  TIndexDefs &operator=(const TIndexDefs &o);
  TIndexDef *Add(const std::string &name, const std::string &fields, TIndexOptions options);
  TIndexDef *AddIndexDef();
  int Count() const { return static_cast<int>(FItems.size()); }
  TIndexDef *Items(int index) const;
  TIndexDef *operator[](int index) const { return Items(index); }
  int IndexOf(std::string_view name) const;
  TIndexDef *Find(std::string_view name) const; // raises "Index '%s' not found"
  void Clear() { FItems.clear(); }
  void Delete(int index);
  void Assign(const TIndexDefs &o) { *this = o; }
  void Update() {}

private:
  std::vector<std::unique_ptr<TIndexDef>> FItems;
};

// ---------------------------------------------------------------- fields

class TField : public TComponent {
  TL_CLASS(TField, TComponent)
public:
  explicit TField(TComponent *owner = nullptr);
  ~TField() override;

  // Binding. Attaching to an open data set raises "Cannot perform this operation on an open dataset".
  TDataSet *DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet *ds);
  const std::string &FieldName() const { return FFieldName; }
  void SetFieldName(const std::string &n);
  std::string FullName() const { return FFieldName; }
  TFieldKind FieldKind() const { return FFieldKind; }
  void SetFieldKind(TFieldKind k) { FFieldKind = k; }
  bool Calculated() const { return FFieldKind == fkCalculated || FFieldKind == fkInternalCalc; }
  void SetCalculated(bool c) { FFieldKind = c ? fkCalculated : fkData; }
  bool Lookup() const { return FFieldKind == fkLookup; }
  void SetLookup(bool l) { FFieldKind = l ? fkLookup : fkData; }
  TFieldType DataType() const { return FDataType; }
  int FieldNo() const;      // 1-based position of a data field among the field defs, 0 for others
  int Index() const;        // position in the data set's Fields, -1 when unbound
  void SetIndex(int index); // moves the field within Fields
  bool IsBlob() const { return IsBlobType(FDataType); }
  int DataSize() const;

  // Presentation and rules.
  int Size() const { return FSize; }
  virtual void SetSize(int s) { FSize = s; }
  std::string DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const std::string &s) { FDisplayLabel = s; }
  std::string DisplayName() const { return DisplayLabel(); }
  int DisplayWidth() const;
  void SetDisplayWidth(int w) { FDisplayWidth = w; }
  // Masks for DisplayText/Text of number and date fields (FormatFloat, FormatDateTime).
  const std::string &DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const std::string &f);
  const std::string &EditFormat() const { return FEditFormat; }
  void SetEditFormat(const std::string &f);
  const std::string &EditMask() const { return FEditMask; }
  void SetEditMask(const std::string &m) { FEditMask = m; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool r) { FReadOnly = r; }
  bool Required() const { return FRequired; }
  void SetRequired(bool r) { FRequired = r; }
  bool CanModify() const;
  const std::string &Origin() const { return FOrigin; }
  void SetOrigin(const std::string &o) { FOrigin = o; }
  const std::string &DefaultExpression() const { return FDefaultExpression; }
  void SetDefaultExpression(const std::string &e) { FDefaultExpression = e; }
  // 0 left, 1 right, 2 centre; numbers right by default.
  int Alignment() const { return FAlignment; }
  void SetAlignment(int a) { FAlignment = a; }

  // Lookup fields.
  const std::string &KeyFields() const { return FKeyFields; }
  void SetKeyFields(const std::string &s) {
    FKeyFields = s;
    FLookupValues.clear();
  }
  TDataSet *LookupDataSet() const { return FLookupDataSet; }
  void SetLookupDataSet(TDataSet *ds);
  const std::string &LookupKeyFields() const { return FLookupKeyFields; }
  void SetLookupKeyFields(const std::string &s) {
    FLookupKeyFields = s;
    FLookupValues.clear();
  }
  const std::string &LookupResultField() const { return FLookupResultField; }
  void SetLookupResultField(const std::string &s) {
    FLookupResultField = s;
    FLookupValues.clear();
  }
  bool LookupCache() const { return FLookupCache; }
  // Keeps the looked-up values by key until the lookup data set's rows change.
  void SetLookupCache(bool c) {
    FLookupCache = c;
    FLookupValues.clear();
  }

  // Values of the active record. A Null field reads as "", 0, False or date 0.
  Variant Value() const;
  void SetValue(const Variant &v);
  Variant AsVariant() const { return Value(); }
  void SetAsVariant(const Variant &v) { SetValue(v); }
  bool IsNull() const;
  void Clear() { SetValue(::Null); }
  virtual std::string AsString() const;
  virtual void SetAsString(const std::string &s);
  virtual int AsInteger() const;
  virtual void SetAsInteger(int v);
  virtual int64_t AsLargeInt() const;
  virtual void SetAsLargeInt(int64_t v);
  virtual double AsFloat() const;
  virtual void SetAsFloat(double v);
  virtual Currency AsCurrency() const;
  virtual void SetAsCurrency(Currency v);
  virtual TDateTime AsDateTime() const;
  virtual void SetAsDateTime(TDateTime v);
  virtual bool AsBoolean() const;
  virtual void SetAsBoolean(bool v);
  // Raw bytes of blobs (also usable on string fields).
  std::string AsBytes() const { return AsString(); }
  void SetAsBytes(const std::string &b) { SetAsString(b); }
  // Text for editing (EditFormat, else DisplayFormat for dates) and for showing (DisplayFormat);
  // OnGetText/OnSetText take over when assigned.
  std::string Text() const;
  void SetText(const std::string &s);
  std::string DisplayText() const;
  // The value before the current edit (the stored record's value), and the edited value.
  Variant OldValue() const;
  Variant NewValue() const { return Value(); }
  Variant CurValue() const { return Value(); }
  // Copies value of another field (type converted).
  void AssignValue(const Variant &v) { SetValue(v); }
  void Assign(const TPersistent *source) override;
  void FocusControl();

  TFieldNotifyEvent OnChange;
  TFieldNotifyEvent OnValidate;
  TFieldGetTextEvent OnGetText;
  TFieldSetTextEvent OnSetText;

  // Used by TDataSet: the slot in the record (data index or calc index).
  int Slot() const { return FSlot; }

protected:
  TField(TComponent *owner, TFieldType type, int size = 0);
  void SetDataType(TFieldType t) { FDataType = t; }
  // Presentation of a non-null value; descendants format their own types.
  virtual std::string FormatValue(const Variant &v, bool display) const;
  void Notification(TComponent *component, TOperation operation) override;

private:
  friend class TDataSet;
  friend class TFields;
  friend TField *CreateFieldOfType(TFieldType type, TComponent *owner);
  TDataSet *FDataSet = nullptr;
  std::string FFieldName;
  TFieldKind FFieldKind = fkData;
  TFieldType FDataType = ftUnknown;
  int FSize = 0;
  std::string FDisplayLabel;
  int FDisplayWidth = 0;
  std::string FDisplayFormat, FEditFormat, FEditMask, FOrigin, FDefaultExpression;
  bool FVisible = true;
  bool FReadOnly = false;
  bool FRequired = false;
  int FAlignment = 0;
  std::string FKeyFields, FLookupKeyFields, FLookupResultField;
  TDataSet *FLookupDataSet = nullptr;
  bool FLookupCache = false;
  // With LookupCache: the values found, by encoded key, while the lookup data set's rows
  // stay at FLookupGeneration.
  std::unordered_map<std::string, Variant> FLookupValues;
  uint64_t FLookupGeneration = 0;
  // The lookup data set's rows the data set's looked-up values were taken from.
  uint64_t FLookupSeen = 0;
  // The lookup's fields found by name: the key fields here, the key and result fields of the
  // lookup data set; found again when either data set's rows or fields change.
  std::vector<TField *> FLookupKeys, FLookupDsKeys, FLookupResults;
  uint64_t FLookupPlanOwn = 0, FLookupPlanLds = 0;
  int FSlot = -1;
  bool FDefaultField = false; // created by the data set from its field defs
};

class TStringField : public TField {
  TL_CLASS(TStringField, TField)
public:
  explicit TStringField(TComponent *owner = nullptr);
  bool FixedChar() const { return FFixedChar; }
  void SetFixedChar(bool f) { FFixedChar = f; }
  bool Transliterate() const { return true; }
  void SetTransliterate(bool) {}

protected:
  TStringField(TComponent *owner, TFieldType type, int size) : TField(owner, type, size) {}

private:
  bool FFixedChar = false;
};

class TWideStringField : public TStringField {
  TL_CLASS(TWideStringField, TStringField)
public:
  explicit TWideStringField(TComponent *owner = nullptr);
};

class TGuidField : public TStringField {
  TL_CLASS(TGuidField, TStringField)
public:
  explicit TGuidField(TComponent *owner = nullptr);
};

class TNumericField : public TField {
  TL_CLASS(TNumericField, TField)
public:
  explicit TNumericField(TComponent *owner = nullptr) : TNumericField(owner, ftUnknown) {}

protected:
  TNumericField(TComponent *owner, TFieldType type, int size = 0);
};

class TIntegerField : public TNumericField {
  TL_CLASS(TIntegerField, TNumericField)
public:
  explicit TIntegerField(TComponent *owner = nullptr);
  int64_t MinValue() const { return FMinValue; }
  void SetMinValue(int64_t v) { FMinValue = v; }
  int64_t MaxValue() const { return FMaxValue; }
  void SetMaxValue(int64_t v) { FMaxValue = v; }

protected:
  TIntegerField(TComponent *owner, TFieldType type) : TNumericField(owner, type) {}

private:
  int64_t FMinValue = 0, FMaxValue = 0; // both 0: no range check
};

class TSmallintField : public TIntegerField {
  TL_CLASS(TSmallintField, TIntegerField)
public:
  explicit TSmallintField(TComponent *owner = nullptr);
};

class TWordField : public TIntegerField {
  TL_CLASS(TWordField, TIntegerField)
public:
  explicit TWordField(TComponent *owner = nullptr);
};

class TAutoIncField : public TIntegerField {
  TL_CLASS(TAutoIncField, TIntegerField)
public:
  explicit TAutoIncField(TComponent *owner = nullptr);
};

class TLargeintField : public TNumericField {
  TL_CLASS(TLargeintField, TNumericField)
public:
  explicit TLargeintField(TComponent *owner = nullptr);
};

class TFloatField : public TNumericField {
  TL_CLASS(TFloatField, TNumericField)
public:
  explicit TFloatField(TComponent *owner = nullptr);
  // Currency shows the value with the currency format when no DisplayFormat is set.
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool c) { FCurrency = c; }
  int Precision() const { return FPrecision; }
  void SetPrecision(int p) { FPrecision = p; }

protected:
  TFloatField(TComponent *owner, TFieldType type) : TNumericField(owner, type) {}
  std::string FormatValue(const Variant &v, bool display) const override;

private:
  bool FCurrency = false;
  int FPrecision = 15;
};

class TCurrencyField : public TFloatField {
  TL_CLASS(TCurrencyField, TFloatField)
public:
  explicit TCurrencyField(TComponent *owner = nullptr);
};

class TBCDField : public TNumericField {
  TL_CLASS(TBCDField, TNumericField)
public:
  explicit TBCDField(TComponent *owner = nullptr);
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool c) { FCurrency = c; }
  int Precision() const { return FPrecision; }
  void SetPrecision(int p) { FPrecision = p; }

protected:
  TBCDField(TComponent *owner, TFieldType type) : TNumericField(owner, type, 4) {}
  std::string FormatValue(const Variant &v, bool display) const override;

private:
  bool FCurrency = false;
  int FPrecision = 18;
};

class TFMTBCDField : public TBCDField {
  TL_CLASS(TFMTBCDField, TBCDField)
public:
  explicit TFMTBCDField(TComponent *owner = nullptr);
};

class TBooleanField : public TField {
  TL_CLASS(TBooleanField, TField)
public:
  explicit TBooleanField(TComponent *owner = nullptr);
  // "True;False" by default; "Ja;Nee" shows and accepts those words.
  const std::string &DisplayValues() const { return FDisplayValues; }
  void SetDisplayValues(const std::string &v) { FDisplayValues = v; }
  void SetAsString(const std::string &s) override;

protected:
  std::string FormatValue(const Variant &v, bool display) const override;

private:
  std::string FDisplayValues;
};

class TDateTimeField : public TField {
  TL_CLASS(TDateTimeField, TField)
public:
  explicit TDateTimeField(TComponent *owner = nullptr);
  void SetAsString(const std::string &s) override;

protected:
  TDateTimeField(TComponent *owner, TFieldType type) : TField(owner, type) {}
  std::string FormatValue(const Variant &v, bool display) const override;
};

class TSQLTimeStampField : public TDateTimeField {
  TL_CLASS(TSQLTimeStampField, TDateTimeField)
public:
  explicit TSQLTimeStampField(TComponent *owner = nullptr);
};

class TDateField : public TDateTimeField {
  TL_CLASS(TDateField, TDateTimeField)
public:
  explicit TDateField(TComponent *owner = nullptr);
};

class TTimeField : public TDateTimeField {
  TL_CLASS(TTimeField, TDateTimeField)
public:
  explicit TTimeField(TComponent *owner = nullptr);
};

class TBinaryField : public TField {
  TL_CLASS(TBinaryField, TField)
public:
  explicit TBinaryField(TComponent *owner = nullptr) : TField(owner, ftBytes) {}

protected:
  TBinaryField(TComponent *owner, TFieldType type, int size = 0) : TField(owner, type, size) {}
};

class TBytesField : public TBinaryField {
  TL_CLASS(TBytesField, TBinaryField)
public:
  explicit TBytesField(TComponent *owner = nullptr);
};

class TVarBytesField : public TBinaryField {
  TL_CLASS(TVarBytesField, TBinaryField)
public:
  explicit TVarBytesField(TComponent *owner = nullptr);
};

// Blobs hold their bytes as a string value; streams copy them in and out.
class TBlobField : public TField {
  TL_CLASS(TBlobField, TField)
public:
  explicit TBlobField(TComponent *owner = nullptr);
  int BlobSize() const;
  TFieldType BlobType() const { return DataType(); }
  void SetBlobType(TFieldType t) { SetDataType(t); }
  bool Modified() const;
  void LoadFromStream(TStream &stream);
  void SaveToStream(TStream &stream) const;
  void LoadFromFile(const std::string &fileName);
  void SaveToFile(const std::string &fileName) const;

protected:
  TBlobField(TComponent *owner, TFieldType type) : TField(owner, type) {}
  std::string FormatValue(const Variant &v, bool display) const override;
};

class TMemoField : public TBlobField {
  TL_CLASS(TMemoField, TBlobField)
public:
  explicit TMemoField(TComponent *owner = nullptr);

protected:
  TMemoField(TComponent *owner, TFieldType type) : TBlobField(owner, type) {}
  std::string FormatValue(const Variant &v, bool display) const override;
};

class TWideMemoField : public TMemoField {
  TL_CLASS(TWideMemoField, TMemoField)
public:
  explicit TWideMemoField(TComponent *owner = nullptr);
};

class TGraphicField : public TBlobField {
  TL_CLASS(TGraphicField, TBlobField)
public:
  explicit TGraphicField(TComponent *owner = nullptr);
};

class TVariantField : public TField {
  TL_CLASS(TVariantField, TField)
public:
  explicit TVariantField(TComponent *owner = nullptr);
};

// The field class the platform uses for a type (ftString -> TStringField ...); nullptr for
// ftUnknown.
TField *CreateFieldOfType(TFieldType type, TComponent *owner = nullptr);

// The list of a data set's fields, in display order. Does not own the fields.
class TFields {
public:
  explicit TFields(TDataSet *ds) : FDataSet(ds) {}
  int Count() const { return static_cast<int>(FList.size()); }
  TField *Fields(int index) const; // raises EListError "List index out of bounds (%d)"
  TField *operator[](int index) const { return Fields(index); }
  TField *FindField(std::string_view name) const; // case-insensitive
  TField *FieldByName(std::string_view name) const; // raises "Field 'X' not found"
  TField *FieldByNumber(int fieldNo) const;
  int IndexOf(const TField *f) const;
  void GetFieldNames(TStrings *list) const;
  TDataSet *DataSet() const { return FDataSet; }
  const std::vector<TField *> &List() const { return FList; }

private:
  friend class TDataSet;
  friend class TField;
  void Add(TField *f) { FList.push_back(f); }
  void Remove(TField *f);
  TDataSet *FDataSet;
  std::vector<TField *> FList;
};

// ---------------------------------------------------------------- parameters

class TParam : public TPersistent {
  TL_CLASS(TParam, TPersistent)
public:
  TParam() = default;
  explicit TParam(std::string name, TParamType pt = ptInput) : FName(std::move(name)), FParamType(pt) {}
  TParam(const TParam &) = delete;

  const std::string &Name() const { return FName; }
  void SetName(const std::string &n) { FName = n; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType t) { FDataType = t; }
  TParamType ParamType() const { return FParamType; }
  void SetParamType(TParamType t) { FParamType = t; }
  int Size() const { return FSize; }
  void SetSize(int s) { FSize = s; }
  // Set once a value was given (also Null).
  bool Bound() const { return FBound; }
  void SetBound(bool b) { FBound = b; }

  const Variant &Value() const { return FValue; }
  // Takes the data type from the value when the parameter has none yet.
  void SetValue(const Variant &v);
  bool IsNull() const { return FValue.IsNullOrEmpty(); }
  void Clear();

  std::string AsString() const;
  void SetAsString(const std::string &v);
  int AsInteger() const;
  void SetAsInteger(int v);
  int64_t AsLargeInt() const;
  void SetAsLargeInt(int64_t v);
  int AsSmallInt() const { return AsInteger(); }
  void SetAsSmallInt(int v);
  double AsFloat() const;
  void SetAsFloat(double v);
  Currency AsCurrency() const;
  void SetAsCurrency(Currency v);
  Currency AsBCD() const { return AsCurrency(); }
  void SetAsBCD(Currency v);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime v);
  TDateTime AsDate() const { return AsDateTime(); }
  void SetAsDate(TDateTime v);
  TDateTime AsTime() const { return AsDateTime(); }
  void SetAsTime(TDateTime v);
  bool AsBoolean() const;
  void SetAsBoolean(bool v);
  std::string AsBlob() const { return AsString(); }
  void SetAsBlob(const std::string &bytes);
  std::string AsMemo() const { return AsString(); }
  void SetAsMemo(const std::string &text);
  void LoadFromStream(TStream &stream, TFieldType blobType);
  void LoadFromFile(const std::string &fileName, TFieldType blobType);

  void Assign(const TPersistent *source) override;
  void AssignField(const TField *field);
  void AssignFieldValue(const TField *field, const Variant &value);

private:
  std::string FName;
  TFieldType FDataType = ftUnknown;
  TParamType FParamType = ptInput;
  int FSize = 0;
  bool FBound = false;
  Variant FValue;
};

class TParams : public TPersistent {
  TL_CLASS(TParams, TPersistent)
public:
  TParams() = default;
  ~TParams() override;

  int Count() const { return static_cast<int>(FItems.size()); }
  TParam *Items(int index) const; // raises EListError "List index out of bounds (%d)"
  TParam *operator[](int index) const { return Items(index); }
  TParam *FindParam(std::string_view name) const; // case-insensitive
  TParam *ParamByName(std::string_view name) const; // raises EDatabaseError "Parameter 'X' not found"
  TParam *CreateParam(TFieldType type, const std::string &name, TParamType paramType = ptInput);
  void AddParam(std::unique_ptr<TParam> p);
  void RemoveParam(TParam *p);
  void Clear();
  // Several names "a;b" give a Variant array.
  Variant ParamValues(std::string_view names) const;
  void SetParamValues(std::string_view names, const Variant &values);
  // Copies the values of same-named parameters from source.
  void AssignValues(const TParams &source);
  void Assign(const TPersistent *source) override;
  bool IsEqual(const TParams &other) const;
  void GetParamList(std::vector<TParam *> &list, std::string_view names) const;

  // Finds ":Name" outside string literals ('...', "...") and comments (-- and /* */); "::" is
  // a literal colon. Returns the text with "?" placeholders and the names in order.
  static tl::ParsedSQL ParseSQL(std::string_view sql);
  // The platform's form: with doCreate the parameters are (re)created in order of first
  // appearance, keeping the values of those that already existed. Returns the "?" text.
  std::string ParseSQL(std::string_view sql, bool doCreate);

private:
  std::vector<std::unique_ptr<TParam>> FItems;
};

// ---------------------------------------------------------------- data sources and links

class TDataSource : public TComponent {
  TL_CLASS(TDataSource, TComponent)
public:
  explicit TDataSource(TComponent *owner = nullptr);
  ~TDataSource() override;

  TDataSet *DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet *ds);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool e);
  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool a) { FAutoEdit = a; }
  TDataSetState State() const;
  // Puts the data set in edit state when AutoEdit allows and it is in browse state.
  void Edit();
  bool IsLinkedTo(const TDataSet *ds) const;
  const std::vector<TDataLink *> &DataLinks() const { return FLinks; }

  TDataChangeEvent OnDataChange;
  TNotifyEvent OnStateChange;
  TNotifyEvent OnUpdateData;

private:
  friend class TDataSet;
  friend class TDataLink;
  void DataEvent(TDataEvent event, intptr_t info);
  void AddLink(TDataLink *l);
  void RemoveLink(TDataLink *l);
  void DataSetGone();
  TDataSet *FDataSet = nullptr;
  bool FEnabled = true;
  bool FAutoEdit = true;
  TDataSetState FState = dsInactive;
  std::vector<TDataLink *> FLinks;
};

// A data-aware control's connection to a data source. Override the notifications you need.
class TDataLink {
public:
  TDataLink() = default;
  TDataLink(const TDataLink &) = delete;
  TDataLink &operator=(const TDataLink &) = delete;
  virtual ~TDataLink();

  TDataSource *DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource *ds);
  TDataSet *DataSet() const;
  bool Active() const { return FActive; }
  bool Editing() const { return FEditing; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool r);
  // Puts the data set in edit state (through the source's AutoEdit); false when it could not.
  bool Edit();
  // Asks the link to write its control's pending value into the fields (deUpdateRecord).
  void UpdateRecord();
  int RecordCount() const;
  int ActiveRecord() const; // 0-based index of the current record in the visible order
  int BufferCount() const { return FBufferCount; }
  void SetBufferCount(int n) { FBufferCount = n; }

protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
  virtual void EditingChanged() {}
  virtual void FocusControl(TField * /*field*/) {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField * /*field*/) {}
  virtual void UpdateData() {}

private:
  friend class TDataSource;
  void DataEvent(TDataEvent event, intptr_t info);
  void UpdateState();
  TDataSource *FDataSource = nullptr;
  bool FActive = false;
  bool FEditing = false;
  bool FReadOnly = false;
  bool FUpdating = false;
  int FBufferCount = 1;
};

// A link to one field, for edits, labels and check boxes.
class TFieldDataLink : public TDataLink {
public:
  TFieldDataLink() = default;
  const std::string &FieldName() const { return FFieldName; }
  void SetFieldName(const std::string &name);
  TField *Field() const { return FField; }
  bool CanModify() const;
  bool Modified() const { return FModified; }
  // Marks the control's value as changed so that UpdateRecord writes it back.
  void SetModified() { FModified = true; }
  void Reset();

  TNotifyEvent OnDataChange;
  TNotifyEvent OnEditingChange;
  TNotifyEvent OnUpdateData;
  TNotifyEvent OnActiveChange;

protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void LayoutChanged() override;
  void RecordChanged(TField *field) override;
  void UpdateData() override;

private:
  void UpdateField();
  std::string FFieldName;
  TField *FField = nullptr;
  bool FModified = false;
};

// ---------------------------------------------------------------- the data set

namespace tl {
class FilterExpr; // compiled filter expression
class MasterLink;
} // namespace tl

class TDataSet : public TComponent {
  TL_CLASS(TDataSet, TComponent)
public:
  explicit TDataSet(TComponent *owner = nullptr);
  ~TDataSet() override;

  // ---- open and close
  void Open();
  void Close();
  bool Active() const { return FState != dsInactive; }
  void SetActive(bool a);
  TDataSetState State() const { return FState; }
  bool IsEditing() const { return FState == dsEdit || FState == dsInsert; }

  // ---- fields
  TFieldDefs &FieldDefs() { return FFieldDefs; }
  const TFieldDefs &FieldDefs() const { return FFieldDefs; }
  TFields &Fields() { return FFields; }
  const TFields &Fields() const { return FFields; }
  int FieldCount() const { return FFields.Count(); }
  TField *FindField(std::string_view name) const { return FFields.FindField(name); }
  TField *FieldByName(std::string_view name) const { return FFields.FieldByName(name); }
  TField *FieldByNumber(int fieldNo) const { return FFields.FieldByNumber(fieldNo); }
  // Several names "a;b" give (and take) a Variant array.
  Variant FieldValues(std::string_view names) const;
  void SetFieldValues(std::string_view names, const Variant &values);
  void GetFieldNames(TStrings *list) const { FFields.GetFieldNames(list); }
  // Creates the fields from FieldDefs now (normally done by Open when there are no fields).
  void CreateFields();
  bool DefaultFields() const { return FDefaultFields; }

  // ---- navigation
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance); // returns the distance moved
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  int RecNo() const; // 1-based; -1 when empty
  void SetRecNo(int recNo);
  // The rows read so far: a query that reads as it goes has more while RowsPending().
  int RecordCount() const { return static_cast<int>(FView.size()); }
  // Whether the source holds rows not read yet (a query that reads as it goes).
  bool RowsPending() const { return FRowsPending; }
  // Reads every row still pending.
  void FetchAllRows();
  bool IsEmpty() const;
  bool IsSequenced() const { return true; }

  // ---- editing
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  void CheckBrowseMode();
  void UpdateRecord();
  void InsertRecord(const std::vector<Variant> &values);
  void AppendRecord(const std::vector<Variant> &values);
  void SetFields(const std::vector<Variant> &values);
  void ClearFields();
  bool Modified() const { return FModified; }
  bool CanModify() const { return !FReadOnly && Active(); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool r) { FReadOnly = r; }
  bool AutoCalcFields() const { return FAutoCalcFields; }
  void SetAutoCalcFields(bool a) { FAutoCalcFields = a; }

  // ---- searching
  // Fields "a;b", values a single value or a Variant array. Moves to the first match.
  bool Locate(std::string_view keyFields, const Variant &keyValues, TLocateOptions options = 0);
  // Does not move: the result field(s) of the first match, Null when none.
  Variant Lookup(std::string_view keyFields, const Variant &keyValues, std::string_view resultFields);

  // ---- bookmarks
  TBookmark GetBookmark() const;
  TBookmark Bookmark() const { return GetBookmark(); }
  void SetBookmark(const TBookmark &b) { GotoBookmark(b); }
  void GotoBookmark(const TBookmark &b); // raises "Record not found" when it no longer exists
  void FreeBookmark(TBookmark &b) { b = TBookmark(); }
  bool BookmarkValid(const TBookmark &b) const;
  int CompareBookmarks(const TBookmark &a, const TBookmark &b) const;

  // ---- controls
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }
  void Refresh();
  void Resync();

  // ---- filters
  const std::string &Filter() const { return FFilterText; }
  void SetFilter(const std::string &expr);
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool f);
  TFilterOptions FilterOptions() const { return FFilterOptions; }
  void SetFilterOptions(TFilterOptions o);
  bool FindFirst();
  bool FindLast();
  bool FindNext();
  bool FindPrior();
  bool Found() const { return FFound; }

  // ---- master-detail
  TDataSource *MasterSource() const;
  void SetMasterSource(TDataSource *ds);
  TDataSource *DataSource() const { return MasterSource(); }
  // "A;B": master fields matched with the detail fields (DetailFields, else the same names).
  const std::string &MasterFields() const { return FMasterFields; }
  void SetMasterFields(const std::string &f);
  const std::string &DetailFields() const { return FDetailFields; }
  void SetDetailFields(const std::string &f);

  // ---- cached updates
  bool CachedUpdates() const { return FCachedUpdates; }
  void SetCachedUpdates(bool c);
  bool UpdatesPending() const;
  void ApplyUpdates();
  void CommitUpdates();
  void CancelUpdates();
  void RevertRecord();
  TUpdateStatus UpdateStatus() const;

  // ---- blobs: a read stream holds a copy of the bytes; a write stream stores its bytes into
  // the field when it is destroyed (the data set must be in edit or insert state).
  std::unique_ptr<TStream> CreateBlobStream(TField *field, TBlobStreamMode mode);

  // ---- fast access for grids: records in visible order, 0-based
  int RecordIndex() const { return FCur; } // -1 when empty
  // While inserting: the row position the new record will take (it is not among the
  // RecordCount rows yet; its values are the fields' values). -1 otherwise.
  int InsertIndex() const { return FState == dsInsert ? FInsertPos : -1; }
  void SetRecordIndex(int index) { SetRecNo(index + 1); }
  Variant GetFieldValue(int recordIndex, int fieldIndex);
  // The field's DisplayText for that record (DisplayFormat, OnGetText).
  std::string GetFieldDisplayText(int recordIndex, int fieldIndex);
  TBookmark BookmarkAt(int recordIndex) const;

  // ---- events
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
  TDataSetNotifyEvent OnNewRecord, OnCalcFields;
  TFilterRecordEvent OnFilterRecord;
  TDataSetErrorEvent OnPostError, OnDeleteError, OnEditError;

  // Called by the master data link when the master scrolls, opens, closes or changes. The
  // default re-applies the master range to the rows in memory; a query that reads its detail
  // rows with parameters from the master re-reads them instead.
  virtual void MasterChanged();
  virtual void MasterDisabled() { MasterChanged(); }

protected:
  // ---- hooks for descendants
  // Define FieldDefs() and load rows with AddLoadedRecord. Refresh calls it again on an open
  // data set, so a descendant that defines the structure clears FieldDefs() first.
  virtual void InternalOpen() {}
  virtual void InternalClose() {}
  // A data set that reads as it goes: InternalOpen loads the first rows and calls
  // SetRowsPending(true); InternalFetchRows loads up to `count` more with AddLoadedRecord and
  // returns whether rows remain. Only called while rows are pending.
  virtual bool InternalFetchRows(int /*count*/) { return false; }
  void SetRowsPending(bool pending) { FRowsPending = pending; }
  // Writes one record (data fields in field-def order). Throwing keeps the edit.
  virtual void InternalPost(bool inserting, const std::vector<Variant> &oldValues,
                            const std::vector<Variant> &newValues);
  virtual void InternalDelete(const std::vector<Variant> &values);
  // Writes a run of inserted records at once, in their order, during ApplyUpdates; returns how
  // many of them, from the first, it wrote (none by default): the others are written one by one
  // through InternalPost. Only records whose values the write leaves as they are may be taken.
  virtual size_t InternalPostInserts(const std::vector<const std::vector<Variant> *> & /*rows*/) { return 0; }
  virtual void InternalBeginApply() {}
  virtual void InternalEndApply(bool /*success*/) {}
  // Default: closes and reopens (no open/close events), keeping the position.
  virtual void InternalRefresh();
  // Puts server-made values (generated keys, defaults) into the posted record.
  virtual void InternalAfterPost(std::vector<Variant> & /*newValues*/) {}
  // A record created by Insert/Append, before OnNewRecord (defaults, auto-increment keys).
  virtual void InternalInitRecord(std::vector<Variant> & /*values*/) {}
  // Whether Post/Delete keep a change log instead of writing through (cached updates or the
  // memory table's versioning).
  virtual bool TracksChanges() const { return FCachedUpdates; }
  // The fields are bound to their slots (after InternalOpen, before the rows are ordered).
  virtual void InternalFieldsBound() {}
  // Whether a post goes to InternalPost at once.
  virtual bool WritesThrough() const { return !FCachedUpdates; }
  // Extra condition of the visible rows (the memory table's ranges); true by default.
  virtual bool RecordInRange(const tl::DataRecord & /*rec*/) const { return true; }
  // Whether the rows in memory are limited to the master's current key (a query that re-reads
  // its rows with parameters from the master says no).
  virtual bool FiltersByMaster() const { return true; }
  // The detail fields matched with MasterFields: DetailFields, else the master's names.
  virtual std::string DetailFieldNames() const;
  // Order of the visible rows: false keeps the store order.
  virtual bool HasSortOrder() const { return false; }
  // Puts records into the sort order; the default sorts stably with CompareRecords.
  virtual void SortRecords(std::vector<tl::DataRecord *> &records);
  // Compare two records for the sort order (<0, 0, >0).
  virtual int CompareRecords(const tl::DataRecord & /*a*/, const tl::DataRecord & /*b*/) const { return 0; }
  // A changed record is being posted (after InternalPost): the record in the store.
  virtual void RecordPosted(tl::DataRecord & /*rec*/, bool /*inserted*/) {}

  // Closes without events: for destructors of descendants, whose InternalClose must run while
  // they still exist (a destroyed data set tells no handlers).
  void CloseWithoutEvents() {
    if (Active()) CloseInternal(false);
  }
  // Adds one row to the store while opening (or loading); values in field-def order.
  void AddLoadedRecord(std::vector<Variant> values);
  // Removes all rows (the fields stay).
  void ClearRecords();
  // Rebuilds the visible order (filter, range, sort) keeping the current record.
  void RebuildView();
  // Notifies data sources.
  void DataEvent(TDataEvent event, intptr_t info = 0);
  void CheckActive() const;
  void CheckInactive() const;
  void SetState(TDataSetState s);

  // Store access for descendants.
  tl::RecordStore &Store() { return FStore; }
  // The packed form of the data fields (from FieldDefs) and their values in a record.
  const tl::RecordLayout &DataLayout() const;
  Variant DataValue(const tl::DataRecord &rec, int slot) const { return rec.Data.Get(DataLayout(), slot); }
  std::vector<Variant> DataValues(const tl::DataRecord &rec) const { return rec.Data.Unpack(DataLayout()); }
  // Packs the values (data fields in field-def order) into rec, each converted to its field's type.
  void SetDataValues(tl::DataRecord &rec, std::vector<Variant> values);
  // A stored value of a data slot (calc false) or of a calculated or lookup slot, as kept.
  Variant SlotValue(const tl::DataRecord &rec, int slot, bool calc) const;
  // The bytes of a text data slot without copying; false when Null or not text.
  bool SlotText(const tl::DataRecord &rec, int slot, std::string_view &out) const {
    return rec.Data.TextAt(DataLayout(), slot, out);
  }
  // The values a record had before its first change since load or checkpoint; nullptr when
  // it has none.
  const tl::PackedRow *OrigData(const tl::DataRecord &rec) const;
  void SetOrigData(const tl::DataRecord &rec, tl::PackedRow orig) { FOrig[rec.Id] = std::move(orig); }
  // A record's calculated and lookup values (empty when none were calculated); the edit
  // buffer has its own.
  const tl::PackedRow &CalcRow(const tl::DataRecord &rec) const;
  tl::PackedRow &CalcRowRef(const tl::DataRecord &rec);
  void ForgetOrigData(const tl::DataRecord &rec) { FOrig.erase(rec.Id); }
  void ForgetAllOrigData() { FOrig.clear(); }
  void ForgetCalcRow(int64_t id) { FCalcRows.erase(id); }
  const tl::RecordView &View() const { return FView; }
  tl::DataRecord *CurrentRecord() const;
  int DataFieldCount() const { return FFieldDefs.Count(); }
  // The value of field f in record rec (calculated fields computed when needed).
  Variant RecordValue(tl::DataRecord &rec, const TField *f);
  // Runs fn with rec as the active record (fields read it), restoring the cursor afterwards.
  void WithRecord(tl::DataRecord *rec, const std::function<void()> &fn, TDataSetState state = dsBrowse);
  // Compares two values for sorting: Null first; strings case-sensitive unless told.
  static int CompareValues(const Variant &a, const Variant &b, bool caseInsensitive);
  int64_t NextRecordId() { return ++FLastId; }
  // True while InternalOpen/Refresh loads the rows.
  bool IsLoadingRecords() const { return FLoading; }

  // The events, as virtual steps: a descendant adds its own work around the handler (the
  // handlers themselves stay free for the users of the data set).
  virtual void DoBeforeOpen();
  virtual void DoAfterOpen();
  virtual void DoBeforeClose();
  virtual void DoAfterClose();
  virtual void DoBeforeInsert();
  virtual void DoAfterInsert();
  virtual void DoBeforeEdit();
  virtual void DoAfterEdit();
  virtual void DoBeforePost();
  virtual void DoAfterPost();
  virtual void DoBeforeCancel();
  virtual void DoAfterCancel();
  virtual void DoBeforeDelete();
  virtual void DoAfterDelete();
  virtual void DoBeforeScroll();
  virtual void DoAfterScroll();
  virtual void DoBeforeRefresh();
  virtual void DoAfterRefresh();
  virtual void DoOnNewRecord();
  virtual void DoOnCalcFields();

private:
  friend class TField;
  friend class TFields;
  friend class TDataSource;
  friend class TDataLink;
  friend class tl::MasterLink;

  // The record the fields read now: the edit buffer, the record being calculated or filtered,
  // or the cursor's; nullptr when there is none.
  tl::DataRecord *ActiveRecordForRead() const;
  Variant ReadField(const TField *f) const;
  Variant OldFieldValue(const TField *f) const;
  void WriteField(TField *f, const Variant &v);
  void BindFields();
  void DestroyDefaultFields();
  void CalculateFields(tl::DataRecord &rec);
  void CalculateEditBuffer();
  // Marks the calculated values stale when a lookup data set's rows changed since they were made.
  void CheckLookupsChanged();
  Variant LookupValue(const TField *f);
  const tl::RecordLayout &CalcLayout() const;
  // The edit buffer with one data or calculated value replaced.
  void SetEditValue(int slot, bool calc, const Variant &v);
  bool AcceptRecord(tl::DataRecord &rec);
  void MoveTo(int index, bool fireEvents);
  void CloseInternal(bool fireEvents);
  void OpenInternal(bool fireEvents);
  void DoInsert(bool append);
  void PostInternal();
  int FindInView(int64_t id) const;
  // Position of rec in the store; -1 when absent.
  int StoreIndexOf(const tl::DataRecord *rec) const;
  void EraseFromStore(const tl::DataRecord *rec);
  // Changes of the visible order one record at a time, keeping the position map in step.
  void ViewInsert(int at, tl::DataRecord *rec);
  void ViewErase(int at);
  void StoreInsert(int at, std::unique_ptr<tl::DataRecord> rec);
  // The rows or their values changed: searches made on them are no longer good.
  void RowsChanged();
  // Lookup with the fields already found.
  Variant LookupIn(const std::vector<TField *> &keyFields, const Variant &keyValues,
                   const std::vector<TField *> &resultFields);
  // The first visible record matching the values, -1 when none.
  int FindMatch(const std::vector<TField *> &fields, const std::vector<Variant> &keys, TLocateOptions options);
  // Reads up to `count` pending rows (all with count < 0) into the store; with `toView` they
  // are added to the visible rows too. Returns how many were read.
  int FetchPendingRows(int count, bool toView);
  // The same through a key index, when the fields allow one and it pays; false to scan instead.
  bool IndexedFind(const std::vector<TField *> &fields, const std::vector<Variant> &keys, TLocateOptions options,
                   int &pos);
  std::vector<TField *> ResolveFields(std::string_view names) const;
  bool MatchRecord(tl::DataRecord &rec, const std::vector<TField *> &fields,
                   const std::vector<Variant> &values, TLocateOptions options);
  bool FindRecord(bool restart, bool forward);
  void ApplyFilterChange(const std::function<void()> &change, const std::function<void()> &undo);
  void AddDataSource(TDataSource *ds);
  void RemoveDataSource(TDataSource *ds);

  TFieldDefs FFieldDefs;
  TFields FFields;
  bool FDefaultFields = false;
  TDataSetState FState = dsInactive;
  tl::RecordStore FStore;
  tl::RecordView FView;
  mutable const tl::RecordLayout *FDataLayout = nullptr; // from FieldDefs, made when first needed
  const tl::RecordLayout *FCalcLayout = nullptr;
  std::unordered_map<int64_t, tl::PackedRow> FOrig; // by record Id
  std::unordered_map<int64_t, tl::PackedRow> FCalcRows; // by record Id, for data sets with calculated fields
  tl::PackedRow FEditCalc; // the edit buffer's calculated values
  // The record whose calculated values are being computed, and those values so far.
  tl::DataRecord *FCalcRec = nullptr;
  std::vector<Variant> *FCalcValues = nullptr;
  int FCur = -1;
  bool FEof = true;
  bool FBof = true;
  int64_t FLastId = 0;

  // Edit buffer.
  tl::DataRecord FEditBuf;
  tl::DataRecord *FEditTarget = nullptr; // record being edited, nullptr when inserting
  int FInsertPos = -1;                   // view position of the inserted record
  bool FModified = false;
  tl::DataRecord *FReadOverride = nullptr;
  TDataSetState FSavedState = dsInactive;

  bool FReadOnly = false;
  bool FAutoCalcFields = true;
  bool FCachedUpdates = false;
  bool FLoading = false;
  bool FRowsPending = false;
  int FCalcFieldCount = 0;

  std::string FFilterText;
  bool FFiltered = false;
  TFilterOptions FFilterOptions = 0;
  std::shared_ptr<tl::FilterExpr> FFilterExpr;
  bool FFound = false;

  int FDisableCount = 0;
  bool FPendingChange = false;
  std::vector<TDataSource *> FDataSources;

  std::unique_ptr<tl::MasterLink> FMasterLink;
  std::string FMasterFields;
  std::string FDetailFields;

  // Where each record stands in the view and the store, and the key indexes of the view.
  mutable tl::PositionMap FViewPos;
  mutable tl::PositionMap FStorePos;
  std::vector<tl::KeyIndex> FKeyIndexes;
  // Changes with every change of the rows or their values; unique among all data sets, so that
  // a value kept by it is never taken for another data set's.
  uint64_t FGeneration;
};
