#pragma once
// The older family of keyed list objects: plain objects with an integer, double or text key in
// sorted lists searched by halving, with a switch for duplicate keys; the step table keyed by
// zero-padded numbers; text lists that go to and from a stream. The hour store, period tables,
// wage functions, cost lists and tax tables derive from these.

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/DateUtils.h"

class TDataSet;
class TStream;

class Int_Object : public TObject {
  TL_CLASS(Int_Object, TObject)
public:
  explicit Int_Object(int key = 0) : Key(key) {}
  int Key;
};

class IntObj_Object : public Int_Object {
  TL_CLASS(IntObj_Object, Int_Object)
public:
  explicit IntObj_Object(int key = 0) : Int_Object(key) {}
  ~IntObj_Object() override { delete Obj; }
  TObject *Obj = nullptr; // owned
};

class IntStr_Object : public IntObj_Object {
  TL_CLASS(IntStr_Object, IntObj_Object)
public:
  IntStr_Object(int key = 0, const std::string &str = "") : IntObj_Object(key), Str(str) {}
  std::string Str;
  int32_t Value = 0;
};

class IntDbl_Object : public Int_Object {
  TL_CLASS(IntDbl_Object, Int_Object)
public:
  IntDbl_Object(int key = 0, double value = 0) : Int_Object(key), Value(value) {}
  double Value;
};

class IntInt_Object : public Int_Object {
  TL_CLASS(IntInt_Object, Int_Object)
public:
  IntInt_Object(int key = 0, int value = 0) : Int_Object(key), Value(value) {}
  int Value;
};

class IntTijd : public Int_Object {
  TL_CLASS(IntTijd, Int_Object)
public:
  IntTijd(int key = 0, TDateTime time = 0) : Int_Object(key), Time(time) {}
  TDateTime Time;
};

class Int_Col;

class IntIntCol : public Int_Object {
  TL_CLASS(IntIntCol, Int_Object)
public:
  explicit IntIntCol(int key = 0) : Int_Object(key) {}
  ~IntIntCol() override;
  Int_Col *Col = nullptr; // owned
};

class Dbl_Obj : public TObject {
  TL_CLASS(Dbl_Obj, TObject)
public:
  explicit Dbl_Obj(double value = 0) : Value(value) {}
  double Value;
};

class StrObject : public TPersistent {
  TL_CLASS(StrObject, TPersistent)
public:
  explicit StrObject(const std::string &text = "") : Text(text) {}
  std::string Text;
};

class TFunktieProjectUurloon : public TObject {
  TL_CLASS(TFunktieProjectUurloon, TObject)
public:
  TObject *Obj = nullptr;
  std::string Text;
  int Int = -1;
  double Value1 = 0, Value2 = 0;
};

// Sorted by the items' integer keys. The list owns nothing until FreeAll.
class Int_Col : public TList {
  TL_CLASS(Int_Col, TList)
public:
  Int_Col() = default;
  bool Duplicates = false;
  bool Switch2 = true; // set at creation, read by none of these classes

  Int_Object *At(int index) const { return static_cast<Int_Object *>(Get(index)); }
  // When the key is present and duplicates are off the item is freed and the answer is false.
  virtual bool InsertItem(TObject *item);
  virtual bool Insert(TObject *item) { return InsertItem(item); }
  virtual bool InsertKey(int key);
  virtual bool InsertValue(int key);
  virtual int Compare(int a, int b) const;
  // Halving search: the index of the equal item (the first one with duplicates) or where the
  // key belongs.
  virtual bool Search(int key, int &index) const;
  virtual int KeyOf(TObject *item) const;

  bool FindLinear(int key, int &index) const;
  // Removes (without freeing) the item with the key.
  bool DeleteKey(int key);
  std::vector<int16_t> KeysAsSmallInts() const;
  std::vector<int32_t> KeysAsInts() const;
  void InsertSmallInts(const std::vector<int16_t> &values);
  void InsertInts(const std::vector<int32_t> &values);
  void FreeAll();
  // One line per item with its key; a file error raises EFCreateError.
  void SaveKeysToTextFile(const std::string &fileName) const;
};

class IntTbl_Col : public Int_Col {
  TL_CLASS(IntTbl_Col, Int_Col)
public:
  IntTbl_Col(const std::string &keyField = "", const std::string &textField = "")
      : KeyField(keyField), TextField(textField) {}
  std::string KeyField, TextField;
  // Every record becomes an IntStr_Object with the key and text; a duplicate key is dropped.
  void LoadFromTable(TDataSet &table);
  std::string GetText(int key) const;

protected:
  virtual void Hook1() {}
  virtual void Hook2() {}
};

// Sorted by the items' values; values closer than Tolerance count as equal.
class Dbl_Col : public TList {
  TL_CLASS(Dbl_Col, TList)
public:
  bool Duplicates = false;
  double Tolerance = 0.05;
  Dbl_Obj *At(int index) const { return static_cast<Dbl_Obj *>(Get(index)); }
  // Refused (the item freed) when a value within the tolerance is there, duplicates or not.
  virtual bool Insert(TObject *item);
  virtual bool InsertValue(double value);
  virtual int Compare(double a, double b) const;
  virtual double KeyOf(TObject *item) const;
  bool Search(double value, int &index) const;
  void FreeAll();
};

// Texts that go to and from a stream in the platform's component list format.
class StreamList : public TList {
  TL_CLASS(StreamList, TList)
public:
  StreamList() = default;
  ~StreamList() override;
  // The items are StrObject texts, owned by the list.
  StrObject *At(int index) const { return static_cast<StrObject *>(Get(index)); }
  // Reads a list written by Store; a damaged stream raises EReadError and the list stays as it was.
  virtual void Load(TStream &stream);
  virtual void Store(TStream &stream) const;
  void FreeAll();
};

class StrCol : public StreamList {
  TL_CLASS(StrCol, StreamList)
public:
  explicit StrCol(bool duplicates = false) : Duplicates(duplicates) {}
  bool Duplicates;
  // False when the text is present (the item stays the caller's).
  virtual bool Insert(TObject *item);
  virtual bool InsertText(const std::string &text);
  virtual int Compare(const std::string &a, const std::string &b) const;
  virtual std::string KeyOf(TObject *item) const;
  bool Search(const std::string &text, int &index) const;
};

struct TIntervalOptions {
  TDateTime Date = 0;
  std::string ValueField;
  std::string Key2Field;
};

// A step table: zero-padded keys with a value each; a key between two entries takes the value
// of the entry below it.
class TIntervalList : public TStringList {
  TL_CLASS(TIntervalList, TStringList)
public:
  TIntervalList();
  ~TIntervalList() override;

  int Lengte_Een() const { return FLengteEen; }
  void SetLengte_Een(int v) {
    FLengteEen = v;
    FStart2 = v + 1;
  }
  int Lengte_Twee() const { return FLengteTwee; }
  void SetLengte_Twee(int v) { FLengteTwee = v; }
  double LessThanMin() const { return FLessThanMin; }
  void SetLessThanMin(double v) { FLessThanMin = v; }
  bool UseLessThanMin() const { return FUseLessThanMin; }
  void SetUseLessThanMin(bool v) { FUseLessThanMin = v; }

  // Adds a key (already padded) with its value unless the key is there; answers whether it was added.
  bool AddValue(const std::string &key, double value);
  std::string KeyText(int64_t key) const;
  std::string KeyText2(int64_t key1, int64_t key2) const;
  double GetValue(int64_t key) const;
  double GetValue2(int64_t key1, int64_t key2) const;
  void LoadFromTable(TDataSet &table, const std::string &keyField, const std::string &valueField, TDateTime date);
  void LoadFromTable2(TDataSet &table, const std::string &key1Field, const TIntervalOptions &options);

private:
  double ValueAt(int index) const;
  std::string Part1(int index) const;
  std::string Part2(int index) const;
  int FLengteEen = 0, FLengteTwee = 0, FStart2 = 1;
  double FLessThanMin = 0;
  bool FUseLessThanMin = false;
};
