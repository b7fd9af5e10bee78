// The memory table's files.

#include "platform/db/kbmMemTable.h"
#include "platform/rtl/Streams.h"

namespace {

const char kMagic[] = "TLMEMTB1";

enum ValueTag : uint8_t { tNull, tString, tInt32, tInt64, tDouble, tCurrency, tBool, tDate };

void WriteValue(TStream &s, const Variant &v) {
  if (v.IsNullOrEmpty()) {
    s.WriteByte(tNull);
    return;
  }
  switch (v.VarType()) {
  case varString: case varUString:
    s.WriteByte(tString);
    s.WriteLengthString(v.AsString());
    break;
  case varInteger: case varSmallint: case varShortInt: case varByte: case varWord:
    s.WriteByte(tInt32);
    s.WriteInt32(v.AsInteger());
    break;
  case varInt64: case varLongWord:
    s.WriteByte(tInt64);
    s.WriteInt64(v.AsInt64());
    break;
  case varCurrency:
    s.WriteByte(tCurrency);
    s.WriteInt64(v.AsCurrency().Scaled());
    break;
  case varBoolean:
    s.WriteByte(tBool);
    s.WriteBoolean(v.AsBoolean());
    break;
  case varDate:
    s.WriteByte(tDate);
    s.WriteDouble(v.AsDateTime());
    break;
  default:
    s.WriteByte(tDouble);
    s.WriteDouble(v.AsFloat());
    break;
  }
}

Variant ReadValue(TStream &s) {
  switch (s.ReadByte()) {
  case tNull: return ::Null;
  case tString: return Variant(s.ReadLengthString());
  case tInt32: return Variant(static_cast<int>(s.ReadInt32()));
  case tInt64: return Variant(static_cast<long long>(s.ReadInt64()));
  case tCurrency: return Variant(Currency::FromScaled(s.ReadInt64()));
  case tBool: return Variant(s.ReadBoolean());
  case tDate: return Variant::FromDate(s.ReadDouble());
  case tDouble: return Variant(s.ReadDouble());
  default: DatabaseError("The memory table file is damaged");
  }
}

} // namespace

void TkbmMemTable::SaveToStream(TStream &stream, TkbmMemTableSaveFlags flags) {
  CheckActive();
  CheckBrowseMode();
  stream.WriteString(std::string_view(kMagic, 8));
  int n = FieldDefs().Count();
  stream.WriteInt32(n);
  for (int i = 0; i < n; ++i) {
    TFieldDef *d = FieldDefs()[i];
    stream.WriteLengthString(d->Name());
    stream.WriteInt32(static_cast<int32_t>(d->DataType()));
    stream.WriteInt32(d->Size());
    stream.WriteBoolean(d->Required());
    stream.WriteInt32(d->Precision());
    stream.WriteInt32(d->Scale());
  }
  const auto &view = View();
  int rows = (flags & mtfSaveData) ? static_cast<int>(view.size()) : 0;
  stream.WriteInt32(rows);
  for (int r = 0; r < rows; ++r)
    for (int i = 0; i < n; ++i) {
      const Variant &v = i < static_cast<int>(view[r]->Data.size()) ? view[r]->Data[i] : ::Null;
      bool blob = IsBlobType(FieldDefs()[i]->DataType());
      WriteValue(stream, blob && !(flags & mtfSaveBlobs) ? ::Null : v);
    }
}

void TkbmMemTable::LoadFromStream(TStream &stream) {
  std::string magic = stream.ReadString(8);
  if (magic != std::string_view(kMagic, 8)) DatabaseError("The file is not a memory table file");
  int n = stream.ReadInt32();
  if (n < 0 || n > 100000) DatabaseError("The memory table file is damaged");
  TFieldDefs defs;
  for (int i = 0; i < n; ++i) {
    std::string name = stream.ReadLengthString();
    auto type = static_cast<TFieldType>(stream.ReadInt32());
    int size = stream.ReadInt32();
    bool required = stream.ReadBoolean();
    TFieldDef *d = defs.Add(name, type, size, required);
    d->SetPrecision(stream.ReadInt32());
    d->SetScale(stream.ReadInt32());
  }
  int rows = stream.ReadInt32();
  if (rows < 0) DatabaseError("The memory table file is damaged");
  // Read everything first: a damaged file changes nothing.
  std::vector<std::vector<Variant>> data;
  data.reserve(rows);
  for (int r = 0; r < rows; ++r) {
    std::vector<Variant> row(n);
    for (int i = 0; i < n; ++i) row[i] = ReadValue(stream);
    data.push_back(std::move(row));
  }
  if (!Active()) {
    if (FieldDefs().Count() == 0 && Fields().Count() == 0) FieldDefs() = defs;
    Open();
  }
  CheckBrowseMode();
  std::vector<int> target(n, -1);
  for (int i = 0; i < n; ++i) target[i] = FieldDefs().IndexOf(defs[i]->Name());
  ClearRecords();
  bool track = TracksChanges();
  for (auto &row : data) {
    std::vector<Variant> values(FieldDefs().Count(), ::Null);
    for (int i = 0; i < n; ++i)
      if (target[i] >= 0) values[target[i]] = tl::NormalizeFieldValue(FieldDefs()[target[i]]->DataType(), row[i]);
    AddLoadedRecord(std::move(values));
    if (track) Store().back()->Status = usInserted;
  }
  RebuildView();
  First();
  DataEvent(deDataSetChange);
}

void TkbmMemTable::SaveToFile(const std::string &fileName, TkbmMemTableSaveFlags flags) {
  TMemoryStream ms;
  SaveToStream(ms, flags);
  ms.SetPosition(0);
  TFileStream fs(fileName, fmCreate);
  fs.CopyFrom(ms, ms.Size());
}

void TkbmMemTable::LoadFromFile(const std::string &fileName) {
  TFileStream fs(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(fs);
}

void TkbmMemTable::UpdateIndexes() {
  if (!Active()) return;
  RebuildView();
  DataEvent(deDataSetChange);
}
