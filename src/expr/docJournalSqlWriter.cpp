#include "expr/docJournalSqlWriter.h"

#include <algorithm>
#include <cctype>

TL_IMPLEMENT_CLASS(TdocJournalSqlWriter, TdocUniformSerializationWriter)

bool TJournalKeyLess::operator()(const std::string &A, const std::string &B) const {
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

TdocJournalSqlWriter::TdocJournalSqlWriter(const std::string &, int, bool ObjectReferencing, IdocMessageSink *Sink,
                                           const std::string &)
    : TdocUniformSerializationWriter(Sink, ObjectReferencing) {
  FHeader = std::make_unique<TdocSerializationHeader>(1, 0, 0, 0, ObjectReferencing);
}

TdocJournalSqlWriter::~TdocJournalSqlWriter() = default;

void TdocJournalSqlWriter::WriteObject(const std::string &Name, TObject *Object) {
  Report(1205, "WriteObject", {Name});
  WriteObjectToStream(Name, Object);
  Report(1208, "WriteObject", {Name});
}

void TdocJournalSqlWriter::WriteObjectToStream(const std::string &Name, TObject *Object) {
  if (!Object) {
    Report(1206, "WriteObject", {Name});
    return;
  }
  ++FDepth;
  if (FObjectReferencing && FReferences.FindByObject(Object)) {
    Report(1207, "WriteObject", {Name});
  } else {
    BeginObject(Object);
    WriteObjectContent(Name, Object);
    EndObject(Object);
  }
  --FDepth;
}

void TdocJournalSqlWriter::CommitCurrentItem() {
  if (!FCurrentItem) return;
  std::unique_ptr<TJournalItem> item = std::move(FCurrentItem);
  if (item->Name == "Group" || item->Name == "Costs") return;
  const std::string key = item->Group + "." + item->Name;
  // The first item of a key stays.
  FItems.try_emplace(key, std::move(item));
}

void TdocJournalSqlWriter::WriteStringProperty(const std::string &Name, const std::string &Value) {
  Report(1219, "WriteStringProperty", {Name, std::string(sntString)});
  if (Name == "Name") {
    if (FDepth == 5) {
      FCurrentGroup = Value;
    } else if (FDepth == 8) {
      CommitCurrentItem();
      FCurrentItemName = Value;
      FCurrentItem = std::make_unique<TJournalItem>();
      FCurrentItem->Group = FCurrentGroup;
      FCurrentItem->Name = Value;
    } else if (FDepth == 11) {
      FCurrentPropertyName = Value;
    }
  } else if (FDepth == 11 && FCurrentItem) {
    const std::string &p = FCurrentPropertyName;
    if (p == "Base") FCurrentItem->Base = Value;
    else if (UpperCase(p) == "ID") FCurrentItem->ID = StrToInt(Value);
    else if (p == "Percentage") FCurrentItem->Percentage = Value;
    else if (p == "Days") FCurrentItem->Days = Value;
    else if (p == "Hours") FCurrentItem->Hours = Value;
    else if (p == "Debet") FCurrentItem->Debet = Value;
    else if (p == "Credit") FCurrentItem->Credit = Value;
  }
  Report(1220, "WriteStringProperty", {Name, std::string(sntString)});
}

void TdocJournalSqlWriter::Value(int Begin, int End, const char *TypeName, const std::string &Name) {
  Report(Begin, "WriteProperty", {Name, std::string(TypeName)});
  Report(End, "WriteProperty", {Name, std::string(TypeName)});
}

void TdocJournalSqlWriter::WriteWideStringProperty(const std::string &Name, const std::string &) {
  Value(1219, 1220, sntWideString, Name);
}
void TdocJournalSqlWriter::WriteCharProperty(const std::string &Name, char) { Value(1219, 1220, sntChar, Name); }
void TdocJournalSqlWriter::WriteBooleanProperty(const std::string &Name, bool) {
  Value(1219, 1220, sntBoolean, Name);
}
void TdocJournalSqlWriter::WriteEnumProperty(const std::string &Name, int32_t) {
  Value(1219, 1220, sntEnumeration, Name);
}
void TdocJournalSqlWriter::WriteIntegerProperty(const std::string &Name, int32_t) {
  Value(1219, 1220, sntInteger, Name);
}
void TdocJournalSqlWriter::WriteInt64Property(const std::string &Name, int64_t) {
  Value(1219, 1220, sntInt64, Name);
}
void TdocJournalSqlWriter::WriteRealProperty(const std::string &Name, double) { Value(1219, 1220, sntReal, Name); }

void TdocJournalSqlWriter::Flush() { CommitCurrentItem(); }

void TdocJournalSqlWriter::WriteItemStructure(const std::string &Name, TdocItemStructure *Container) {
  BeginWriteList(Name);
  for (TObject *item : Container->Snapshot()) WriteObjectElement(item);
  EndWriteList();
}

void TdocJournalSqlWriter::WriteTreeItem(const std::string &, TdocTreeItem *Item) {
  ++FDepth;
  if (!Item->Data()) WriteStringProperty("Name", Item->Name());
  WriteObjectProperty("Object", Item->Data());
  WriteObjectProperty("Children", Item->Children());
  --FDepth;
}

void TdocJournalSqlWriter::WriteObjectProperty(const std::string &Name, TObject *Object) {
  Report(1219, "WriteObjectProperty", {Name, std::string(sntObject)});
  WriteObjectToStream(Name, Object);
  Report(1220, "WriteObjectProperty", {Name, std::string(sntObject)});
}

void TdocJournalSqlWriter::WriteObjectElement(TObject *Object) {
  Report(1221, "WriteObjectElement", {std::string(sntObject)});
  const std::string name = NextElementName();
  WriteObjectToStream(name, Object);
  Report(1223, "WriteObjectElement", {std::string(sntObject)});
}

void TdocJournalSqlWriter::WriteStringElement(const std::string &) { NextElementName(); }
void TdocJournalSqlWriter::WriteWideStringElement(const std::string &) { NextElementName(); }
void TdocJournalSqlWriter::WriteCharElement(char) { NextElementName(); }
void TdocJournalSqlWriter::WriteBooleanElement(bool) { NextElementName(); }
void TdocJournalSqlWriter::WriteEnumElement(int32_t) { NextElementName(); }
void TdocJournalSqlWriter::WriteIntegerElement(int32_t) { NextElementName(); }
void TdocJournalSqlWriter::WriteInt64Element(int64_t) { NextElementName(); }
void TdocJournalSqlWriter::WriteRealElement(double) { NextElementName(); }

void TdocJournalSqlWriter::BeginWriteList(const std::string &Name) {
  Report(1241, "BeginWriteList", {Name});
  FElementCounters.Push();
  Report(1242, "BeginWriteList", {Name});
}

void TdocJournalSqlWriter::EndWriteList() {
  Report(1243, "EndWriteList");
  FElementCounters.Pop();
  Report(1244, "EndWriteList");
}
