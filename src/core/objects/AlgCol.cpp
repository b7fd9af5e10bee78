#include "core/objects/AlgCol.h"

#include <cmath>
#include <fstream>

#include "core/objects/AlgText.h"
#include "core/objects/docSortedList.h"
#include "platform/db/DB.h"
#include "platform/rtl/Streams.h"

TL_IMPLEMENT_CREATABLE(Int_Object, TObject)
TL_IMPLEMENT_CREATABLE(IntObj_Object, Int_Object)
TL_IMPLEMENT_CREATABLE(IntStr_Object, IntObj_Object)
TL_IMPLEMENT_CREATABLE(IntDbl_Object, Int_Object)
TL_IMPLEMENT_CREATABLE(IntInt_Object, Int_Object)
TL_IMPLEMENT_CREATABLE(IntTijd, Int_Object)
TL_IMPLEMENT_CREATABLE(IntIntCol, Int_Object)
TL_IMPLEMENT_CREATABLE(Dbl_Obj, TObject)
TL_IMPLEMENT_CREATABLE(StrObject, TPersistent)
TL_IMPLEMENT_CREATABLE(TFunktieProjectUurloon, TObject)
TL_IMPLEMENT_CREATABLE(Int_Col, TList)
TL_IMPLEMENT_CREATABLE(IntTbl_Col, Int_Col)
TL_IMPLEMENT_CREATABLE(Dbl_Col, TList)
TL_IMPLEMENT_CREATABLE(StreamList, TList)
TL_IMPLEMENT_CREATABLE(StrCol, StreamList)
TL_IMPLEMENT_CREATABLE(TIntervalList, TStringList)

TL_PUBLISHED(TIntervalList) {
  P.Integer("Lengte_Een", &TIntervalList::Lengte_Een, &TIntervalList::SetLengte_Een);
  P.Integer("Lengte_Twee", &TIntervalList::Lengte_Twee, &TIntervalList::SetLengte_Twee);
  P.Float("LessThanMin", &TIntervalList::LessThanMin, &TIntervalList::SetLessThanMin);
  P.Boolean("UseLessThanMin", &TIntervalList::UseLessThanMin, &TIntervalList::SetUseLessThanMin);
}

namespace {

// The halving search shared by the sorted lists.
template <class List, class Key> bool HalvingSearch(const List &list, const Key &key, bool duplicates, int &index) {
  return tl::HalvingSearch(list.Count(), duplicates, index, [&](int i) {
    return list.Compare(list.KeyOf(static_cast<TObject *>(list.Get(i))), key);
  });
}

// The platform's component stream values.
constexpr uint8_t vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaString = 6, vaLString = 12,
                  vaUTF8String = 20;

void WriteByte(TStream &s, uint8_t b) { s.WriteBuffer(&b, 1); }
uint8_t ReadByte(TStream &s) {
  uint8_t b;
  if (s.Read(&b, 1) != 1) throw EReadError("Stream read error");
  return b;
}

} // namespace

IntIntCol::~IntIntCol() {
  if (Col) Col->FreeAll();
  delete Col;
}

// ---------------------------------------------------------------- Int_Col

int Int_Col::Compare(int a, int b) const { return a < b ? -1 : (a > b ? 1 : 0); }

int Int_Col::KeyOf(TObject *item) const {
  if (auto *i = dynamic_cast<Int_Object *>(item)) return i->Key;
  if (auto *d = dynamic_cast<Dbl_Obj *>(item)) return static_cast<int>(d->Value);
  return 0;
}

bool Int_Col::Search(int key, int &index) const { return HalvingSearch(*this, key, Duplicates, index); }

bool Int_Col::InsertItem(TObject *item) {
  int index;
  if (Search(KeyOf(item), index) && !Duplicates) {
    delete item;
    return false;
  }
  TList::Insert(index, item);
  return true;
}

bool Int_Col::InsertKey(int key) {
  int index;
  if (Search(key, index) && !Duplicates) return false;
  TList::Insert(index, new Int_Object(key));
  return true;
}

bool Int_Col::InsertValue(int key) {
  int index;
  if (Search(key, index) && !Duplicates) return false;
  TList::Insert(index, new Dbl_Obj(key));
  return true;
}

bool Int_Col::FindLinear(int key, int &index) const {
  for (index = 0; index < Count(); ++index)
    if (KeyOf(static_cast<TObject *>(Get(index))) == key) return true;
  return false;
}

bool Int_Col::DeleteKey(int key) {
  int index;
  if (!Search(key, index)) return false;
  TList::Delete(index);
  return true;
}

std::vector<int16_t> Int_Col::KeysAsSmallInts() const {
  std::vector<int16_t> keys;
  for (int i = 0; i < Count(); ++i) keys.push_back(static_cast<int16_t>(KeyOf(static_cast<TObject *>(Get(i)))));
  return keys;
}

std::vector<int32_t> Int_Col::KeysAsInts() const {
  std::vector<int32_t> keys;
  for (int i = 0; i < Count(); ++i) keys.push_back(KeyOf(static_cast<TObject *>(Get(i))));
  return keys;
}

void Int_Col::InsertSmallInts(const std::vector<int16_t> &values) {
  for (int16_t v : values) InsertKey(v);
}

void Int_Col::InsertInts(const std::vector<int32_t> &values) {
  for (int32_t v : values) InsertKey(v);
}

void Int_Col::FreeAll() {
  for (int i = 0; i < Count(); ++i) delete static_cast<TObject *>(Get(i));
  TList::Clear();
}

void Int_Col::SaveKeysToTextFile(const std::string &fileName) const {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out) throw EFCreateError("Cannot create file \"" + fileName + "\".");
  for (int i = 0; i < Count(); ++i) out << KeyOf(static_cast<TObject *>(Get(i))) << "\r\n";
  if (!out) throw EWriteError("Cannot write file \"" + fileName + "\".");
}

void IntTbl_Col::LoadFromTable(TDataSet &table) {
  if (!table.Active()) table.Open();
  table.First();
  while (!table.Eof()) {
    Insert(new IntStr_Object(table.FieldByName(KeyField)->AsInteger(), table.FieldByName(TextField)->AsString()));
    table.Next();
  }
}

std::string IntTbl_Col::GetText(int key) const {
  int index;
  if (!Search(key, index)) return "";
  auto *item = dynamic_cast<IntStr_Object *>(static_cast<TObject *>(Get(index)));
  return item ? item->Str : "";
}

// ---------------------------------------------------------------- Dbl_Col

int Dbl_Col::Compare(double a, double b) const {
  if (std::fabs(a - b) < Tolerance) return 0;
  return a < b ? -1 : 1;
}

double Dbl_Col::KeyOf(TObject *item) const {
  auto *d = dynamic_cast<Dbl_Obj *>(item);
  return d ? d->Value : 0;
}

bool Dbl_Col::Search(double value, int &index) const { return HalvingSearch(*this, value, Duplicates, index); }

bool Dbl_Col::Insert(TObject *item) {
  int index;
  if (Search(KeyOf(item), index)) {
    delete item;
    return false;
  }
  TList::Insert(index, item);
  return true;
}

bool Dbl_Col::InsertValue(double value) { return Insert(new Dbl_Obj(value)); }

void Dbl_Col::FreeAll() {
  for (int i = 0; i < Count(); ++i) delete static_cast<TObject *>(Get(i));
  TList::Clear();
}

// ---------------------------------------------------------------- stream lists

StreamList::~StreamList() { FreeAll(); }

void StreamList::FreeAll() {
  for (int i = 0; i < Count(); ++i) delete static_cast<TObject *>(Get(i));
  TList::Clear();
}

void StreamList::Store(TStream &stream) const {
  WriteByte(stream, vaList);
  int32_t n = Count();
  WriteByte(stream, vaInt32);
  stream.WriteBuffer(&n, 4);
  for (int i = 0; i < Count(); ++i) {
    const std::string &text = At(i)->Text;
    if (text.size() <= 255) {
      WriteByte(stream, vaString);
      WriteByte(stream, static_cast<uint8_t>(text.size()));
    } else {
      WriteByte(stream, vaLString);
      int32_t len = static_cast<int32_t>(text.size());
      stream.WriteBuffer(&len, 4);
    }
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  }
  WriteByte(stream, vaNull);
}

void StreamList::Load(TStream &stream) {
  auto damaged = [] { throw EReadError("Invalid stream format"); };
  if (ReadByte(stream) != vaList) damaged();
  int64_t count = 0;
  switch (ReadByte(stream)) {
  case vaInt8: {
    int8_t v = static_cast<int8_t>(ReadByte(stream));
    count = v;
    break;
  }
  case vaInt16: {
    int16_t v;
    stream.ReadBuffer(&v, 2);
    count = v;
    break;
  }
  case vaInt32: {
    int32_t v;
    stream.ReadBuffer(&v, 4);
    count = v;
    break;
  }
  default:
    damaged();
  }
  if (count < 0) damaged();
  std::vector<std::unique_ptr<StrObject>> read;
  for (int64_t i = 0; i < count; ++i) {
    uint8_t kind = ReadByte(stream);
    int64_t len;
    if (kind == vaString) {
      len = ReadByte(stream);
    } else if (kind == vaLString || kind == vaUTF8String) {
      int32_t l;
      stream.ReadBuffer(&l, 4);
      len = l;
    } else {
      damaged();
    }
    if (len < 0 || len > stream.Size() - stream.Position()) damaged();
    std::string text(static_cast<size_t>(len), '\0');
    if (len) stream.ReadBuffer(text.data(), len);
    read.push_back(std::make_unique<StrObject>(text));
  }
  if (ReadByte(stream) != vaNull) damaged();
  FreeAll();
  for (auto &s : read) TList::Add(s.release());
}

int StrCol::Compare(const std::string &a, const std::string &b) const {
  int order;
  CompareTexts(a, b, order);
  return order;
}

std::string StrCol::KeyOf(TObject *item) const {
  auto *s = dynamic_cast<StrObject *>(item);
  return s ? s->Text : std::string();
}

bool StrCol::Search(const std::string &text, int &index) const { return HalvingSearch(*this, text, Duplicates, index); }

bool StrCol::Insert(TObject *item) {
  int index;
  if (Search(KeyOf(item), index) && !Duplicates) return false;
  TList::Insert(index, item);
  return true;
}

bool StrCol::InsertText(const std::string &text) {
  auto *s = new StrObject(text);
  if (Insert(s)) return true;
  delete s;
  return false;
}

// ---------------------------------------------------------------- interval list

TIntervalList::TIntervalList() {
  SetSorted(true);
  SetDuplicates(dupIgnore);
  SetCaseSensitive(true);
  SetOwnsObjects(true);
}

TIntervalList::~TIntervalList() = default;

bool TIntervalList::AddValue(const std::string &key, double value) {
  int index;
  if (Find(key, index)) return false;
  AddObject(key, new Dbl_Obj(value));
  return true;
}

std::string TIntervalList::KeyText(int64_t key) const { return PadLeft(IntToStr(key), FLengteEen, '0'); }

std::string TIntervalList::KeyText2(int64_t key1, int64_t key2) const {
  return PadLeft(IntToStr(key1), FLengteEen, '0') + PadLeft(IntToStr(key2), FLengteTwee, '0');
}

double TIntervalList::ValueAt(int index) const {
  auto *d = dynamic_cast<Dbl_Obj *>(GetObject(index));
  return d ? d->Value : 0;
}

std::string TIntervalList::Part1(int index) const { return Get(index).substr(0, FStart2 - 1); }
std::string TIntervalList::Part2(int index) const {
  std::string s = Get(index);
  return s.size() >= static_cast<size_t>(FStart2 - 1) ? s.substr(FStart2 - 1) : std::string();
}

double TIntervalList::GetValue(int64_t key) const {
  if (Count() == 0) return FUseLessThanMin ? FLessThanMin : 0;
  std::string k = KeyText(key);
  int index;
  if (Find(k, index)) return ValueAt(index);
  int p = std::min(index, Count() - 1);
  if (k < Get(p)) {
    if (p > 0) return ValueAt(p - 1);
    return FUseLessThanMin ? FLessThanMin : ValueAt(0);
  }
  return ValueAt(Count() - 1);
}

double TIntervalList::GetValue2(int64_t key1, int64_t key2) const {
  if (Count() == 0) return FUseLessThanMin ? FLessThanMin : 0;
  std::string k1 = PadLeft(IntToStr(key1), FLengteEen, '0'), k2 = PadLeft(IntToStr(key2), FLengteTwee, '0');
  int index;
  if (Find(k1 + k2, index)) return ValueAt(index);
  const int last = Count() - 1;
  int q = std::min(index, last);
  std::string e1 = Part1(q), e2 = Part2(q);
  int p = 0;
  if (k1 != e1) {
    if (k1 < e1) {
      p = q == 0 ? q : q - 1;
    } else if (q != last) {
      std::string next1 = Part1(q + 1);
      if (next1 == k1) p = q + 1;
      else if (k1 < next1) p = q;
    } else {
      p = last;
    }
  } else if (k2 > e2) {
    p = q;
  } else if (q == 0) {
    if (FUseLessThanMin) return FLessThanMin;
    p = q;
  } else if (Part1(q - 1) != k1) {
    if (FUseLessThanMin) return FLessThanMin;
    p = q;
  } else {
    p = q - 1;
  }
  return ValueAt(p);
}

namespace {
// The date part of a field; 0 for a null field.
double DayOf(TField *f) { return f->IsNull() ? 0 : std::floor(f->AsDateTime()); }
} // namespace

void TIntervalList::LoadFromTable(TDataSet &table, const std::string &keyField, const std::string &valueField,
                                  TDateTime date) {
  if (!table.Active()) table.Open();
  const double day = std::floor(date);
  table.First();
  while (!table.Eof()) {
    double from = DayOf(table.FieldByName("DATE_FROM"));
    double to = DayOf(table.FieldByName("DATE_TO"));
    // An empty end date (null, or the empty date 0) leaves the row open-ended.
    if (from <= day && (to < 1 || to >= day))
      AddValue(PadLeft(table.FieldByName(keyField)->AsString(), FLengteEen, '0'),
               table.FieldByName(valueField)->AsFloat());
    table.Next();
  }
}

void TIntervalList::LoadFromTable2(TDataSet &table, const std::string &key1Field, const TIntervalOptions &options) {
  if (!table.Active()) table.Open();
  const double day = std::floor(options.Date);
  table.First();
  while (!table.Eof()) {
    double from = DayOf(table.FieldByName("DATE_FROM"));
    double to = DayOf(table.FieldByName("DATE_TO"));
    if (from <= day && (to <= 1 || to >= day))
      AddValue(PadLeft(table.FieldByName(key1Field)->AsString(), FLengteEen, '0') +
                   PadLeft(table.FieldByName(options.Key2Field)->AsString(), FLengteTwee, '0'),
               table.FieldByName(options.ValueField)->AsFloat());
    table.Next();
  }
}
