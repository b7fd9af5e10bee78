// The memory table's files.

#include "platform/db/kbmMemTable.h"
#include "platform/rtl/Streams.h"

#include <algorithm>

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
      Variant v = DataValue(*view[r], i);
      bool blob = IsBlobType(FieldDefs()[i]->DataType());
      WriteValue(stream, blob && !(flags & mtfSaveBlobs) ? ::Null : v);
    }
}

namespace {

// The least a field definition takes in a file: name length, type, size, required, precision
// and scale.
constexpr int64_t kMinFieldDefBytes = 4 + 4 + 4 + 1 + 4 + 4;

[[noreturn]] void Damaged() { DatabaseError("The memory table file is damaged"); }

// What is left of the stream: every count read from the file is held against it, so that a
// damaged count cannot make us reserve more than the file could ever fill.
int64_t Remaining(TStream &s) { return std::max<int64_t>(0, s.Size() - s.Position()); }

bool ValidFieldType(int32_t t) { return t > ftUnknown && t <= ftWideMemo; }

} // namespace

void TkbmMemTable::LoadFromStream(TStream &stream) {
  TFieldDefs defs;
  std::vector<std::vector<Variant>> data;
  // Read and check everything first: a damaged file changes nothing.
  try {
    if (Remaining(stream) < 8 || stream.ReadString(8) != std::string_view(kMagic, 8))
      DatabaseError("The file is not a memory table file");
    if (Remaining(stream) < 4) Damaged();
    int32_t n = stream.ReadInt32();
    if (n < 1 || n > Remaining(stream) / kMinFieldDefBytes) Damaged();
    for (int i = 0; i < n; ++i) {
      std::string name = stream.ReadLengthString();
      int32_t type = stream.ReadInt32();
      int32_t size = stream.ReadInt32();
      bool required = stream.ReadBoolean();
      int32_t precision = stream.ReadInt32();
      int32_t scale = stream.ReadInt32();
      if (name.empty() || !ValidFieldType(type) || size < 0 || precision < 0 || scale < 0) Damaged();
      TFieldDef *d = defs.Add(name, static_cast<TFieldType>(type), size, required);
      d->SetPrecision(precision);
      d->SetScale(scale);
    }
    if (Remaining(stream) < 4) Damaged();
    int32_t rows = stream.ReadInt32();
    // Every value takes at least its one tag byte.
    if (rows < 0 || rows > Remaining(stream) / n) Damaged();
    data.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      std::vector<Variant> row(n);
      for (int i = 0; i < n; ++i) row[i] = ReadValue(stream);
      data.push_back(std::move(row));
    }
  } catch (EDatabaseError &) {
    throw;
  } catch (Exception &) {
    Damaged(); // a short read or a bad length inside
  }

  bool opened = false;
  TFieldDefs oldDefs;
  if (!Active()) {
    oldDefs = FieldDefs();
    if (FieldDefs().Count() == 0 && Fields().Count() == 0) FieldDefs() = defs;
    Open();
    opened = true;
  }
  try {
    CheckBrowseMode();
    std::vector<int> target(defs.Count(), -1);
    for (int i = 0; i < defs.Count(); ++i) target[i] = FieldDefs().IndexOf(defs[i]->Name());
    // Convert every value before the rows are replaced: a value that does not fit its field
    // leaves the table as it was.
    std::vector<std::vector<Variant>> converted;
    converted.reserve(data.size());
    for (auto &row : data) {
      std::vector<Variant> values(FieldDefs().Count(), ::Null);
      for (int i = 0; i < defs.Count(); ++i)
        if (target[i] >= 0) {
          try {
            values[target[i]] = tl::NormalizeFieldValue(FieldDefs()[target[i]]->DataType(), row[i]);
          } catch (Exception &) {
            Damaged();
          }
        }
      converted.push_back(std::move(values));
      row.clear();
    }
    ClearRecords();
    bool track = TracksChanges();
    for (auto &values : converted) {
      AddLoadedRecord(std::move(values));
      if (track) Store().back()->Status = usInserted;
    }
  } catch (...) {
    if (opened) {
      Close();
      FieldDefs() = oldDefs;
    }
    throw;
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
