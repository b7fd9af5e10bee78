#include "core/objects/docDataSetSn.h"

#include "core/objects/docDate.h"
#include "core/objects/docDateTime.h"
#include "core/objects/docTime.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"

TL_IMPLEMENT_CLASS(TdocRelation, TdocNameOrderedItem)
TL_IMPLEMENT_CLASS(TdocDataSetItem, TdocNameOrderedItem)
TL_IMPLEMENT_CLASS(TdocClassDataSetItem, TdocDataSetItem)
TL_IMPLEMENT_CLASS(TdocClassWriterDataSetItem, TdocClassDataSetItem)
TL_IMPLEMENT_CLASS(TdocClassReaderDataSetItem, TdocClassDataSetItem)
TL_IMPLEMENT_CLASS(TdocManyToManyRelationDataSetItem, TdocDataSetItem)
TL_IMPLEMENT_CLASS(TdocManyToManyRelationWriterDataSetItem, TdocManyToManyRelationDataSetItem)
TL_IMPLEMENT_CLASS(TdocManyToManyRelationReaderDataSetItem, TdocManyToManyRelationDataSetItem)
TL_IMPLEMENT_CLASS(TdocRelationalSerializationWriter, TdocSerializationWriter)
TL_IMPLEMENT_CLASS(TdocdxMemDataSetWriter, TdocRelationalSerializationWriter)
TL_IMPLEMENT_CLASS(TdocRelationalSerializationReader, TdocSerializationReader)
TL_IMPLEMENT_CLASS(TdocDataSetReader, TdocRelationalSerializationReader)

namespace {

const char *KindWord(TdocRelationKind k) {
  switch (k) {
  case rkOneToOne: return "one-to-one";
  case rkOneToMany: return "one-to-many";
  default: return "many-to-many";
  }
}

bool HasFieldDef(TDataSet *ds, const std::string &name) {
  for (int i = 0; i < ds->FieldDefs().Count(); ++i)
    if (SameText(ds->FieldDefs()[i]->Name(), name)) return true;
  return false;
}

void OpenDefined(TDataSet *ds) {
  if (auto *mt = dynamic_cast<TkbmMemTable *>(ds)) mt->CreateTable();
  else ds->Open();
}

// Back to a remembered row and into edit, when there was one.
void MoveBack(TDataSet *ds, int recNo) {
  if (ds->State() == dsEdit || ds->State() == dsInsert) ds->Post();
  if (recNo > 0 && recNo <= ds->RecordCount()) {
    ds->SetRecNo(recNo);
    ds->Edit();
  }
}

} // namespace

// ---------------------------------------------------------------- items

std::string TdocDataSetItem::GetName() const { return FDataSet ? FDataSet->Name() : std::string(); }

TdocClassDataSetItem::TdocClassDataSetItem(TDataSet *dataSet, const TMetaClass *itemClass)
    : TdocDataSetItem(dataSet, false), FItemClass(itemClass), FRelations(new TdocNameOrderedSet()) {
  FRelations->AddRef();
}

TdocClassDataSetItem::~TdocClassDataSetItem() { FRelations->Release(); }

TdocRelation *TdocClassDataSetItem::FindRelation(const std::string &name) const {
  return static_cast<TdocRelation *>(FRelations->FindByName(name));
}

TdocClassWriterDataSetItem::TdocClassWriterDataSetItem(TDataSet *dataSet, const TMetaClass *itemClass)
    : TdocClassDataSetItem(dataSet, itemClass) {}

TdocClassWriterDataSetItem::~TdocClassWriterDataSetItem() { delete FDataSet; }

TdocManyToManyRelationDataSetItem::TdocManyToManyRelationDataSetItem(TDataSet *dataSet, const std::string &relationName,
                                                                     const TMetaClass *source, const TMetaClass *target)
    : TdocDataSetItem(dataSet, false), FRelation(new TdocRelation(relationName, rkManyToMany, source, target)) {
  FRelation->AddRef();
}

TdocManyToManyRelationDataSetItem::~TdocManyToManyRelationDataSetItem() { FRelation->Release(); }

std::string TdocManyToManyRelationDataSetItem::LinkName(const std::string &relationName, const TMetaClass *source,
                                                        const TMetaClass *target) {
  return source->ClassName() + "_" + relationName + "_" + target->ClassName();
}

std::string TdocManyToManyRelationDataSetItem::GetName() const {
  return LinkName(FRelation->Name, FRelation->SourceClass, FRelation->TargetClass);
}

TdocManyToManyRelationWriterDataSetItem::~TdocManyToManyRelationWriterDataSetItem() { delete FDataSet; }

// ---------------------------------------------------------------- relational writer base

void TdocRelationalSerializationWriter::DefinePublishedProperties(TObject *object) {
  TdocPublishedPropertiesIterator it(object);
  while (it.HasNext()) {
    const TPropInfo *p = it.Next();
    if (!IsReadWriteProperty(*p)) {
      Report(1330, "DefinePublishedProperties", {p->Name});
      continue;
    }
    switch (PropertyFamily(*p)) {
    case pfInteger: DefineIntegerProperty(p->Name); break;
    case pfChar: DefineCharProperty(p->Name); break;
    case pfBoolean: DefineBooleanProperty(p->Name); break;
    case pfEnum: DefineEnumProperty(p->Name); break;
    case pfReal: DefineRealProperty(p->Name); break;
    case pfString: DefineStringProperty(p->Name, 128); break;
    case pfWideString: DefineWideStringProperty(p->Name, 128); break;
    case pfInt64: DefineInt64Property(p->Name); break;
    case pfObject: break;
    default: Report(1332, "DefinePublishedProperties", {p->TypeName, p->Name}); break;
    }
  }
}

// ---------------------------------------------------------------- writer

TdocdxMemDataSetWriter::TdocdxMemDataSetWriter(TdocNameOrderedSet *items, IdocMessageSink *sink)
    : TdocRelationalSerializationWriter(sink), FItems(items) {}

TdocdxMemDataSetWriter::~TdocdxMemDataSetWriter() = default;

TdocClassWriterDataSetItem *TdocdxMemDataSetWriter::GetClassItem(const TMetaClass *cls) {
  if (auto *found = dynamic_cast<TdocClassWriterDataSetItem *>(FItems->FindByName(cls->ClassName()))) return found;
  auto *ds = new TkbmMemTable();
  ds->SetName(cls->ClassName());
  ds->FieldDefs().Add("SerializationId", ftInteger);
  ds->FieldDefs().Add("SerializationName", ftString, 128);
  auto *item = new TdocClassWriterDataSetItem(ds, cls);
  FItems->Add(item);
  return item;
}

TdocManyToManyRelationWriterDataSetItem *TdocdxMemDataSetWriter::GetManyToManyItem(const std::string &name,
                                                                                   const TMetaClass *source,
                                                                                   const TMetaClass *target) {
  const std::string link = TdocManyToManyRelationDataSetItem::LinkName(name, source, target);
  if (auto *found = dynamic_cast<TdocManyToManyRelationWriterDataSetItem *>(FItems->FindByName(link))) return found;
  auto *ds = new TkbmMemTable();
  ds->SetName(link);
  ds->FieldDefs().Add(source->ClassName() + "SId", ftInteger);
  ds->FieldDefs().Add(target->ClassName() + "DId", ftInteger);
  ds->SetSortFields(source->ClassName() + "SId");
  ds->CreateTable();
  auto *item = new TdocManyToManyRelationWriterDataSetItem(ds, name, source, target);
  FItems->Add(item);
  return item;
}

void TdocdxMemDataSetWriter::DefineClass(TObject *object) {
  TdocClassWriterDataSetItem *item = CurrentItem();
  item->DataSet()->Close();
  if (auto *r = dynamic_cast<IdocRelationalSerializable *>(object)) {
    Report(1280, "DefineClass", {object->ClassName()});
    r->RelationalDefine(this);
    Report(1281, "DefineClass", {object->ClassName()});
  } else {
    Report(1282, "DefineClass", {object->ClassName()});
    DefinePublishedProperties(object);
    Report(1283, "DefineClass", {object->ClassName()});
  }
  OpenDefined(item->DataSet());
  item->Defined = true;
}

void TdocdxMemDataSetWriter::DefineColumn(const std::string &name, const char *typeWord, int fieldType, int size) {
  Report(1270, "DefineProperty", {name, std::string(typeWord)});
  CurrentItem()->DataSet()->FieldDefs().Add(name, static_cast<TFieldType>(fieldType), size);
  Report(1271, "DefineProperty", {name, std::string(typeWord)});
}

void TdocdxMemDataSetWriter::DefineStringProperty(const std::string &n, int size) { DefineColumn(n, "String", ftString, size); }
void TdocdxMemDataSetWriter::DefineWideStringProperty(const std::string &n, int size) {
  DefineColumn(n, "WideString", ftWideString, size);
}
void TdocdxMemDataSetWriter::DefineCharProperty(const std::string &n) { DefineColumn(n, "Char", ftString, 1); }
void TdocdxMemDataSetWriter::DefineBooleanProperty(const std::string &n) { DefineColumn(n, "Boolean", ftBoolean, 0); }
void TdocdxMemDataSetWriter::DefineEnumProperty(const std::string &n) { DefineColumn(n, "Enum", ftInteger, 0); }
void TdocdxMemDataSetWriter::DefineIntegerProperty(const std::string &n) { DefineColumn(n, "Integer", ftInteger, 0); }
void TdocdxMemDataSetWriter::DefineInt64Property(const std::string &n) { DefineColumn(n, "Int64", ftLargeint, 0); }
void TdocdxMemDataSetWriter::DefineRealProperty(const std::string &n) { DefineColumn(n, "Real", ftFloat, 0); }
void TdocdxMemDataSetWriter::DefineDateProperty(const std::string &n) { DefineColumn(n, "TdocDate", ftDate, 0); }
void TdocdxMemDataSetWriter::DefineTimeProperty(const std::string &n) { DefineColumn(n, "TdocTime", ftTime, 0); }
void TdocdxMemDataSetWriter::DefineDateTimeProperty(const std::string &n) {
  DefineColumn(n, "TdocDateTime", ftDateTime, 0);
}
void TdocdxMemDataSetWriter::DefineBlobProperty(const std::string &n) { DefineColumn(n, "BLOB", ftBlob, 0); }

TField *TdocdxMemDataSetWriter::Column(const std::string &name, const char *typeWord) {
  TdocClassWriterDataSetItem *item = CurrentItem();
  TField *f = item ? item->DataSet()->FindField(name) : nullptr;
  if (!f) Report(1333, "WriteProperty", {name, std::string(typeWord)});
  return f;
}

#define TL_WRITE_COLUMN(Method, Type, Word, Assign)                                            \
  void TdocdxMemDataSetWriter::Method(const std::string &name, Type value) {                   \
    Report(1219, #Method, {name, std::string(Word)});                                          \
    if (TField *f = Column(name, Word)) Assign;                                                \
    Report(1220, #Method, {name, std::string(Word)});                                          \
  }
TL_WRITE_COLUMN(WriteStringProperty, const std::string &, "String", f->SetAsString(value))
TL_WRITE_COLUMN(WriteWideStringProperty, const std::string &, "WideString", f->SetAsString(value))
TL_WRITE_COLUMN(WriteCharProperty, char, "Char", f->SetAsString(value ? std::string(1, value) : std::string()))
TL_WRITE_COLUMN(WriteBooleanProperty, bool, "Boolean", f->SetAsBoolean(value))
TL_WRITE_COLUMN(WriteEnumProperty, int32_t, "Enum", f->SetAsInteger(value))
TL_WRITE_COLUMN(WriteIntegerProperty, int32_t, "Integer", f->SetAsInteger(value))
TL_WRITE_COLUMN(WriteInt64Property, int64_t, "Int64", f->SetAsLargeInt(value))
TL_WRITE_COLUMN(WriteRealProperty, double, "Real", f->SetAsFloat(value))
#undef TL_WRITE_COLUMN

void TdocdxMemDataSetWriter::WriteDateProperty(const std::string &name, TdocDate *value) {
  Report(1219, "WriteDateProperty", {name, std::string("TdocDate")});
  TField *f = Column(name, "TdocDate");
  if (f && value) f->SetAsDateTime(value->GetAsDateTime());
  else if (f) Report(1333, "WriteDateProperty", {name, std::string("TdocDate")});
  Report(1220, "WriteDateProperty", {name, std::string("TdocDate")});
}

void TdocdxMemDataSetWriter::WriteTimeProperty(const std::string &name, TdocTime *value) {
  Report(1219, "WriteTimeProperty", {name, std::string("TdocTime")});
  if (TField *f = Column(name, "TdocTime"); f && value) f->SetAsDateTime(value->GetAsDateTime());
  Report(1220, "WriteTimeProperty", {name, std::string("TdocTime")});
}

void TdocdxMemDataSetWriter::WriteDateTimeProperty(const std::string &name, TdocDateTime *value) {
  Report(1219, "WriteDateTimeProperty", {name, std::string("TdocDateTime")});
  if (TField *f = Column(name, "TdocDateTime"); f && value) f->SetAsDateTime(value->GetAsDateTime());
  Report(1220, "WriteDateTimeProperty", {name, std::string("TdocDateTime")});
}

void TdocdxMemDataSetWriter::WriteBlobProperty(const std::string &name, TStream *stream) {
  Report(1219, "WriteBlobProperty", {name, std::string("BLOB")});
  if (TField *f = Column(name, "BLOB"); f && stream) {
    stream->SetPosition(0);
    f->SetAsString(stream->ReadRest());
  }
  Report(1220, "WriteBlobProperty", {name, std::string("BLOB")});
}

void TdocdxMemDataSetWriter::WriteObject(const std::string &name, TObject *object) {
  WriteTopLevel(name, object, false, -1);
}

void TdocdxMemDataSetWriter::WriteObject(const std::string &name, TObject *object, int32_t serializationId) {
  WriteTopLevel(name, object, true, serializationId);
}

void TdocdxMemDataSetWriter::WriteTopLevel(const std::string &name, TObject *object, bool hasId, int32_t id) {
  Report(1205, "WriteObject", {name});
  if (!object) {
    Report(1206, "WriteObject", {name});
    return;
  }
  TdocClassWriterDataSetItem *item = GetClassItem(object->ClassType());
  TdocObjectReference *ref = item->References.FindByObject(object);
  if (!ref) {
    FClassStack.push_back(item);
    auto pop = tl::ScopeExit([&] { FClassStack.pop_back(); });
    WriteObjectToDataSet(name, object, true, hasId, id);
  } else if (ref->Flag) {
    Report(1331, "WriteObject", {name});
  } else {
    if (hasId && id != ref->Id)
      throw EDuplicateSerializationId(
          Format("Object '%s' has already been written with serialization id %d.", {name, ref->Id}));
    TDataSet *ds = item->DataSet();
    if (ds->State() == dsEdit || ds->State() == dsInsert) ds->Post();
    const int recNo = ds->RecNo();
    if (ds->Locate("SerializationId", Variant(ref->Id))) {
      ds->Edit();
      ds->FieldByName("SerializationName")->SetAsString(name);
      ds->Post();
    }
    MoveBack(ds, recNo);
    ref->Flag = true;
  }
  Report(1208, "WriteObject", {name});
}

int32_t TdocdxMemDataSetWriter::WriteObjectToDataSet(const std::string &name, TObject *object, bool topLevel,
                                                     bool hasId, int32_t id) {
  TdocClassWriterDataSetItem *item = CurrentItem();
  if (TdocObjectReference *ref = item->References.FindByObject(object)) return ref->Id;
  if (!item->Defined) DefineClass(object);
  TdocObjectReference *ref;
  if (hasId) {
    if (item->References.FindById(id))
      throw EDuplicateSerializationId(
          Format("Error writing object '%s', another object (of type '%s') already written with serialization id %d.",
                 {name, object->ClassName(), id}));
    ref = item->References.AddReference(object, id);
  } else {
    ref = item->References.AddReference(object, -1);
  }
  ref->Flag = topLevel;
  TDataSet *ds = item->DataSet();
  ds->Append();
  WriteIntegerProperty("SerializationId", ref->Id);
  WriteStringProperty("SerializationName", name);
  Report(1210, "WriteObject", {object->ClassName(), ref->Id});
  ds->Post();
  ds->Edit();
  if (auto *r = dynamic_cast<IdocRelationalSerializable *>(object)) {
    Report(1217, "WriteObject", {name});
    r->RelationalSaveTo(this);
    Report(1218, "WriteObject", {name});
  } else {
    Report(1203, "WriteObject", {object->ClassName()});
    WritePublishedProperties(object);
    Report(1204, "WriteObject", {object->ClassName()});
  }
  if (ds->State() != dsEdit && ds->State() != dsInsert) ds->Edit();
  for (TObject *o : item->Relations()->Snapshot()) {
    auto *rel = static_cast<TdocRelation *>(o);
    const bool here = (rel->Kind == rkOneToOne && rel->SourceClass == item->ItemClass()) ||
                      (rel->Kind == rkOneToMany && rel->TargetClass == item->ItemClass());
    if (!here) continue;
    if (TField *f = ds->FindField(rel->Name); f && f->IsNull()) f->SetAsInteger(-1);
  }
  ds->Post();
  ds->Edit();
  return ref->Id;
}

void TdocdxMemDataSetWriter::DefineOneToOneRelation(const std::string &name, const TMetaClass *targetClass) {
  Report(1272, "DefineOneToOneRelation", {std::string("one-to-one"), name});
  TdocClassWriterDataSetItem *cur = CurrentItem();
  DefineColumn(name, "Integer", ftInteger, 0);
  auto *rel = new TdocRelation(name, rkOneToOne, cur->ItemClass(), targetClass);
  rel->AddRef();
  cur->Relations()->Add(rel);
  GetClassItem(targetClass)->Relations()->Add(rel);
  rel->Release();
  Report(1274, "DefineOneToOneRelation", {std::string("one-to-one"), name});
}

void TdocdxMemDataSetWriter::DefineOneToManyRelation(const std::string &name, const TMetaClass *elementClass) {
  Report(1272, "DefineOneToManyRelation", {std::string("one-to-many"), name});
  TdocClassWriterDataSetItem *cur = CurrentItem();
  TdocClassWriterDataSetItem *elem = GetClassItem(elementClass);
  if (elem->Defined || HasFieldDef(elem->DataSet(), name)) {
    Report(1273, "DefineOneToManyRelation", {std::string("one-to-many"), name, std::string("many-to-one")});
  } else {
    elem->DataSet()->FieldDefs().Add(name, ftInteger);
    if (!cur->FindRelation(name)) {
      auto *rel = new TdocRelation(name, rkOneToMany, cur->ItemClass(), elementClass);
      rel->AddRef();
      cur->Relations()->Add(rel);
      elem->Relations()->Add(rel);
      rel->Release();
    }
  }
  Report(1274, "DefineOneToManyRelation", {std::string("one-to-many"), name});
}

void TdocdxMemDataSetWriter::DefineManyToOneRelation(const std::string &name, const TMetaClass *ownerClass) {
  Report(1272, "DefineManyToOneRelation", {std::string("many-to-one"), name});
  TdocClassWriterDataSetItem *cur = CurrentItem();
  if (cur->Defined || HasFieldDef(cur->DataSet(), name)) {
    Report(1273, "DefineManyToOneRelation", {std::string("many-to-one"), name, std::string("one-to-many")});
  } else {
    cur->DataSet()->FieldDefs().Add(name, ftInteger);
    if (!cur->FindRelation(name)) {
      auto *rel = new TdocRelation(name, rkOneToMany, ownerClass, cur->ItemClass());
      rel->AddRef();
      cur->Relations()->Add(rel);
      GetClassItem(ownerClass)->Relations()->Add(rel);
      rel->Release();
    }
  }
  Report(1274, "DefineManyToOneRelation", {std::string("many-to-one"), name});
}

void TdocdxMemDataSetWriter::DefineManyToManyRelation(const std::string &name, const TMetaClass *targetClass) {
  Report(1272, "DefineManyToManyRelation", {std::string("many-to-many"), name});
  TdocClassWriterDataSetItem *cur = CurrentItem();
  GetManyToManyItem(name, cur->ItemClass(), targetClass);
  if (!cur->FindRelation(name)) {
    auto *rel = new TdocRelation(name, rkManyToMany, cur->ItemClass(), targetClass);
    cur->Relations()->Add(rel);
  }
  Report(1274, "DefineManyToManyRelation", {std::string("many-to-many"), name});
}

void TdocdxMemDataSetWriter::WriteOneToOneRelation(const std::string &name, TObject *object) {
  WriteOneToOneRelation(name, object, INT32_MIN);
}

void TdocdxMemDataSetWriter::WriteOneToOneRelation(const std::string &name, TObject *object, int32_t serializationId) {
  const bool hasId = serializationId != INT32_MIN;
  Report(1245, "WriteOneToOneRelation", {std::string("one-to-one"), name});
  TdocClassWriterDataSetItem *owner = CurrentItem();
  TdocRelation *rel = owner ? owner->FindRelation(name) : nullptr;
  if (!rel) {
    Report(1334, "WriteOneToOneRelation", {std::string("one-to-one"), name});
  } else if (object && object->ClassType() != rel->TargetClass) {
    Report(1335, "WriteOneToOneRelation",
           {std::string("one-to-one"), name, rel->SourceClass->ClassName(), rel->TargetClass->ClassName(),
            object->ClassName()});
  } else if (object) {
    TDataSet *ods = owner->DataSet();
    const int32_t ownerId = ods->FieldByName("SerializationId")->AsInteger();
    const std::string ownerName = ods->FieldByName("SerializationName")->AsString();
    const int ownerRec = ods->RecNo();
    TdocClassWriterDataSetItem *target = GetClassItem(rel->TargetClass);
    int32_t tid;
    {
      FClassStack.push_back(target);
      auto pop = tl::ScopeExit([&] { FClassStack.pop_back(); });
      const int recNo = target->DataSet()->Active() ? target->DataSet()->RecNo() : -1;
      tid = WriteObjectToDataSet(ownerName + "_" + name, object, false, hasId, serializationId);
      MoveBack(target->DataSet(), recNo);
    }
    if (target == owner) MoveBack(ods, ownerRec);
    (void)ownerId;
    WriteIntegerProperty(name, tid);
  }
  Report(1246, "WriteOneToOneRelation", {std::string("one-to-one"), name});
}

void TdocdxMemDataSetWriter::BeginWriteRelation(const std::string &name, bool manyToMany, const char *operation) {
  const std::string word = KindWord(manyToMany ? rkManyToMany : rkOneToMany);
  Report(1247, operation, {word, name});
  TdocClassWriterDataSetItem *owner = CurrentItem();
  TdocRelation *rel = owner ? owner->FindRelation(name) : nullptr;
  if (!rel) {
    Report(1334, operation, {word, name});
    FRelationPushed.push_back(false);
  } else {
    auto *cr = new TdocCurrentRelation();
    cr->Relation = rel;
    cr->OwnerId = owner->DataSet()->FieldByName("SerializationId")->AsInteger();
    if (manyToMany) cr->LinkItem = GetManyToManyItem(rel->Name, rel->SourceClass, rel->TargetClass);
    owner->CurrentRelations.push_back(cr);
    FRelationPushed.push_back(true);
  }
  Report(1248, operation, {word, name});
}

void TdocdxMemDataSetWriter::BeginWriteOneToManyRelation(const std::string &name) {
  BeginWriteRelation(name, false, "BeginWriteOneToManyRelation");
}

void TdocdxMemDataSetWriter::BeginWriteManyToManyRelation(const std::string &name) {
  BeginWriteRelation(name, true, "BeginWriteManyToManyRelation");
}

void TdocdxMemDataSetWriter::WriteRelationElement(TObject *object, bool hasId, int32_t id, bool manyToMany) {
  TdocClassWriterDataSetItem *owner = CurrentItem();
  const char *word = manyToMany ? "many-to-many" : "one-to-many";
  TdocCurrentRelation *cr = owner && !owner->CurrentRelations.empty() ? owner->CurrentRelations.back() : nullptr;
  if (!cr) {
    Report(1334, "WriteRelationElement", {std::string(word), std::string()});
    return;
  }
  TdocRelation *rel = cr->Relation;
  Report(1245, "WriteRelationElement", {std::string(word), rel->Name});
  const bool fits = object && object->ClassType() == rel->TargetClass &&
                    (!manyToMany || owner->ItemClass() == rel->SourceClass);
  if (!fits) {
    Report(1335, "WriteRelationElement",
           {std::string(word), rel->Name, rel->SourceClass->ClassName(), rel->TargetClass->ClassName(),
            object ? object->ClassName() : std::string("nil")});
  } else {
    TDataSet *ods = owner->DataSet();
    const std::string ownerName = ods->FieldByName("SerializationName")->AsString();
    const int ownerRec = ods->RecNo();
    TdocClassWriterDataSetItem *elem = GetClassItem(rel->TargetClass);
    const bool isNew = !elem->References.FindByObject(object);
    int32_t eid;
    {
      FClassStack.push_back(elem);
      auto pop = tl::ScopeExit([&] { FClassStack.pop_back(); });
      const int recNo = elem->DataSet()->Active() ? elem->DataSet()->RecNo() : -1;
      eid = WriteObjectToDataSet(ownerName + "_" + rel->Name, object, false, hasId, id);
      // An element already written for another owner keeps its row as it is.
      if (isNew && !manyToMany) WriteIntegerProperty(rel->Name, cr->OwnerId);
      MoveBack(elem->DataSet(), recNo);
    }
    if (elem == owner) MoveBack(ods, ownerRec);
    if (manyToMany && cr->LinkItem) {
      TDataSet *link = cr->LinkItem->DataSet();
      link->Append();
      link->FieldByName(rel->SourceClass->ClassName() + "SId")->SetAsInteger(cr->OwnerId);
      link->FieldByName(rel->TargetClass->ClassName() + "DId")->SetAsInteger(eid);
      link->Post();
    }
  }
  Report(1246, "WriteRelationElement", {std::string(word), rel->Name});
}

void TdocdxMemDataSetWriter::WriteOneToManyRelationElement(TObject *object) {
  WriteRelationElement(object, false, -1, false);
}
void TdocdxMemDataSetWriter::WriteOneToManyRelationElement(TObject *object, int32_t id) {
  WriteRelationElement(object, true, id, false);
}
void TdocdxMemDataSetWriter::WriteManyToManyRelationElement(TObject *object) {
  WriteRelationElement(object, false, -1, true);
}
void TdocdxMemDataSetWriter::WriteManyToManyRelationElement(TObject *object, int32_t id) {
  WriteRelationElement(object, true, id, true);
}

void TdocdxMemDataSetWriter::EndWriteRelation(bool manyToMany, const char *operation) {
  const std::string word = KindWord(manyToMany ? rkManyToMany : rkOneToMany);
  Report(1249, operation, {word});
  const bool pushed = !FRelationPushed.empty() && FRelationPushed.back();
  if (!FRelationPushed.empty()) FRelationPushed.pop_back();
  if (pushed && CurrentItem() && !CurrentItem()->CurrentRelations.empty()) {
    delete CurrentItem()->CurrentRelations.back();
    CurrentItem()->CurrentRelations.pop_back();
  }
  Report(1250, operation, {word});
}

void TdocdxMemDataSetWriter::EndWriteOneToManyRelation() { EndWriteRelation(false, "EndWriteOneToManyRelation"); }

void TdocdxMemDataSetWriter::EndWriteManyToManyRelation() { EndWriteRelation(true, "EndWriteManyToManyRelation"); }

// ---------------------------------------------------------------- reader

TdocDataSetReader::TdocDataSetReader(TdocNameOrderedSet *items, IdocMessageSink *sink)
    : TdocRelationalSerializationReader(sink), FItems(items) {}

TdocClassReaderDataSetItem *TdocDataSetReader::FindClassItem(const std::string &className) const {
  for (TObject *o : FItems->Snapshot())
    if (auto *item = dynamic_cast<TdocClassReaderDataSetItem *>(o); item && item->GetName() == className) return item;
  return nullptr;
}

bool TdocDataSetReader::LocateId(TDataSet *ds, int32_t id) {
  return ds->Active() && ds->Locate("SerializationId", Variant(id));
}

TObject *TdocDataSetReader::ReadObject(const std::string &name) {
  Report(3105, "ReadObject", {name});
  TObject *result = nullptr;
  bool found = false;
  for (TObject *o : FItems->Snapshot()) {
    auto *item = dynamic_cast<TdocClassReaderDataSetItem *>(o);
    if (!item || !item->DataSet()->Active()) continue;
    if (!item->DataSet()->Locate("SerializationName", Variant(name))) continue;
    found = true;
    FClassStack.push_back(item);
    auto pop = tl::ScopeExit([&] { FClassStack.pop_back(); });
    result = ReadObjectFromCurrentRecord(item);
    break;
  }
  if (!found) Report(3523, "ReadObject", {name});
  Report(3108, "ReadObject", {name});
  return result;
}

TObject *TdocDataSetReader::ReadObjectFromCurrentRecord(TdocClassReaderDataSetItem *item) {
  TObject *object = CreateObject(item->GetName());
  if (!object) return nullptr;
  TField *idField = item->DataSet()->FindField("SerializationId");
  const int32_t id = idField ? idField->AsInteger() : -1;
  if (!item->References.FindById(id)) item->References.AddReference(object, id);
  if (auto *r = dynamic_cast<IdocRelationalSerializable *>(object)) {
    Report(3117, "ReadObject", {item->GetName()});
    r->RelationalLoadFrom(this);
    Report(3118, "ReadObject", {item->GetName()});
  } else {
    Report(3103, "ReadObject", {object->ClassName()});
    ReadPublishedProperties(object);
    Report(3104, "ReadObject", {object->ClassName()});
  }
  return object;
}

TObject *TdocDataSetReader::GetObjectFromCurrentRecord(TdocClassReaderDataSetItem *item) {
  TField *idField = item->DataSet()->FindField("SerializationId");
  if (idField)
    if (TdocObjectReference *ref = item->References.FindById(idField->AsInteger())) return ref->Object;
  return ReadObjectFromCurrentRecord(item);
}

TField *TdocDataSetReader::Column(const std::string &name, const char *typeWord) {
  TdocClassReaderDataSetItem *item = CurrentItem();
  TField *f = item ? item->DataSet()->FindField(name) : nullptr;
  if (!f) Report(3556, "ReadProperty", {name, std::string(typeWord)});
  return f;
}

#define TL_READ_COLUMN(Method, Type, Word, Value, Default)                                     \
  Type TdocDataSetReader::Method(const std::string &name) {                                    \
    Report(3119, #Method, {name, std::string(Word)});                                          \
    Type result = Default;                                                                     \
    if (TField *f = Column(name, Word)) result = Value;                                        \
    Report(3120, #Method, {name, std::string(Word)});                                          \
    return result;                                                                             \
  }
TL_READ_COLUMN(ReadStringProperty, std::string, "String", f->AsString(), std::string())
TL_READ_COLUMN(ReadWideStringProperty, std::string, "WideString", f->AsString(), std::string())
TL_READ_COLUMN(ReadCharProperty, char, "Char", (f->AsString().empty() ? '\0' : f->AsString()[0]), '\0')
TL_READ_COLUMN(ReadBooleanProperty, bool, "Boolean", f->AsBoolean(), false)
TL_READ_COLUMN(ReadEnumProperty, int32_t, "Enum", f->AsInteger(), 0)
TL_READ_COLUMN(ReadIntegerProperty, int32_t, "Integer", f->AsInteger(), 0)
TL_READ_COLUMN(ReadInt64Property, int64_t, "Int64", f->AsLargeInt(), 0)
TL_READ_COLUMN(ReadRealProperty, double, "Real", f->AsFloat(), 0.0)
TL_READ_COLUMN(ReadDateProperty, TdocDate *, "TdocDate", new TdocDate(f->AsDateTime()), new TdocDate())
TL_READ_COLUMN(ReadTimeProperty, TdocTime *, "TdocTime", new TdocTime(f->AsDateTime()), new TdocTime())
TL_READ_COLUMN(ReadDateTimeProperty, TdocDateTime *, "TdocDateTime", new TdocDateTime(nullptr, f->AsDateTime()),
               new TdocDateTime(nullptr))
#undef TL_READ_COLUMN

void TdocDataSetReader::ReadBlobProperty(const std::string &name, TStream *stream) {
  Report(3119, "ReadBlobProperty", {name, std::string("BLOB")});
  if (TField *f = Column(name, "BLOB"); f && stream) {
    const std::string bytes = f->AsString();
    stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  }
  Report(3120, "ReadBlobProperty", {name, std::string("BLOB")});
}

TObject *TdocDataSetReader::ReadOneToOneRelation(const std::string &name, const TMetaClass *cls) {
  Report(3200, "ReadOneToOneRelation", {std::string("one-to-one"), name});
  TObject *result = nullptr;
  TdocClassReaderDataSetItem *owner = CurrentItem();
  TField *col = owner ? owner->DataSet()->FindField(name) : nullptr;
  if (!col) {
    Report(3555, "ReadOneToOneRelation", {std::string("one-to-one"), name});
  } else if (TdocClassReaderDataSetItem *target = FindClassItem(cls->ClassName()); !target) {
    Report(3557, "ReadOneToOneRelation", {cls->ClassName()});
  } else {
    const int32_t id = col->IsNull() ? -1 : col->AsInteger();
    FClassStack.push_back(target);
    auto pop = tl::ScopeExit([&] { FClassStack.pop_back(); });
    TDataSet *ds = target->DataSet();
    const int recNo = ds->Active() ? ds->RecNo() : -1;
    if (LocateId(ds, id))
      result = GetObjectFromCurrentRecord(target);
    else
      Report(3558, "ReadOneToOneRelation", {cls->ClassName(), name, id});
    if (recNo > 0) ds->SetRecNo(recNo);
  }
  Report(3201, "ReadOneToOneRelation", {std::string("one-to-one"), name});
  return result;
}

void TdocDataSetReader::BeginReadOneToManyRelation(const std::string &name, const TMetaClass *elementClass) {
  Report(3202, "BeginReadOneToManyRelation", {std::string("one-to-many"), name});
  TdocClassReaderDataSetItem *owner = CurrentItem();
  TdocClassReaderDataSetItem *elem = FindClassItem(elementClass->ClassName());
  auto cr = std::make_unique<TdocCurrentRelation>();
  if (!elem || !owner) {
    Report(3555, "BeginReadOneToManyRelation", {std::string("one-to-many"), name});
  } else {
    cr->OwnerId = owner->DataSet()->FieldByName("SerializationId")->AsInteger();
    TdocRelation *rel = owner->FindRelation(name);
    if (!rel) {
      rel = new TdocRelation(name, rkOneToMany, owner->ItemClass(), elementClass);
      owner->Relations()->Add(rel);
    }
    cr->Relation = rel;
    cr->PushedItem = elem;
    FClassStack.push_back(elem);
    if (elem->DataSet()->Active()) elem->DataSet()->First();
  }
  FRelations.push_back(std::move(cr));
  Report(3203, "BeginReadOneToManyRelation", {std::string("one-to-many"), name});
}

bool TdocDataSetReader::EndRelation() {
  if (FRelations.back()->PushedItem && !FClassStack.empty()) FClassStack.pop_back();
  FRelations.pop_back();
  return true;
}

int TdocDataSetReader::NextOwnedRow(TDataSet *ds, TField *ownerColumn, int after, int32_t ownerId) {
  for (int r = after + 1; r <= ds->RecordCount(); ++r) {
    ds->SetRecNo(r);
    if (!ownerColumn->IsNull() && ownerColumn->AsInteger() == ownerId) return r;
  }
  return 0;
}

bool TdocDataSetReader::EndReadOneToManyRelation() {
  if (FRelations.empty()) return true;
  TdocCurrentRelation *cr = FRelations.back().get();
  if (!cr->Relation) return EndRelation();
  TDataSet *ds = cr->PushedItem->DataSet();
  TField *col = ds->Active() ? ds->FindField(cr->Relation->Name) : nullptr;
  if (!col) {
    Report(3555, "EndReadOneToManyRelation", {std::string("one-to-many"), cr->Relation->Name});
    return EndRelation();
  }
  const int recNo = ds->RecNo();
  const int match = NextOwnedRow(ds, col, cr->RowCursor, cr->OwnerId);
  if (recNo > 0) ds->SetRecNo(recNo);
  if (!match) return EndRelation();
  cr->RowCursor = match;
  return false;
}

TObject *TdocDataSetReader::ReadOneToManyRelationElement() {
  Report(3200, "ReadOneToManyRelationElement", {std::string("one-to-many"), std::string()});
  TObject *result = nullptr;
  if (!FRelations.empty() && FRelations.back()->PushedItem) {
    TdocCurrentRelation *cr = FRelations.back().get();
    TDataSet *ds = cr->PushedItem->DataSet();
    const int recNo = ds->RecNo();
    ds->SetRecNo(cr->RowCursor);
    result = GetObjectFromCurrentRecord(static_cast<TdocClassReaderDataSetItem *>(cr->PushedItem));
    if (recNo > 0) ds->SetRecNo(recNo);
  }
  Report(3201, "ReadOneToManyRelationElement", {std::string("one-to-many"), std::string()});
  return result;
}

void TdocDataSetReader::BeginReadManyToManyRelation(const std::string &name, const TMetaClass *targetClass) {
  Report(3202, "BeginReadManyToManyRelation", {std::string("many-to-many"), name});
  TdocClassReaderDataSetItem *owner = CurrentItem();
  TdocClassReaderDataSetItem *target = FindClassItem(targetClass->ClassName());
  TdocManyToManyRelationDataSetItem *link = nullptr;
  if (owner)
    link = dynamic_cast<TdocManyToManyRelationDataSetItem *>(
        FItems->FindByName(TdocManyToManyRelationDataSetItem::LinkName(name, owner->ItemClass(), targetClass)));
  auto cr = std::make_unique<TdocCurrentRelation>();
  if (!target || !link) {
    Report(3555, "BeginReadManyToManyRelation", {std::string("many-to-many"), name});
  } else {
    cr->OwnerId = owner->DataSet()->FieldByName("SerializationId")->AsInteger();
    cr->Relation = link->Relation();
    cr->LinkItem = link;
    cr->PushedItem = target;
    FClassStack.push_back(target);
  }
  FRelations.push_back(std::move(cr));
  Report(3203, "BeginReadManyToManyRelation", {std::string("many-to-many"), name});
}

bool TdocDataSetReader::EndReadManyToManyRelation() {
  if (FRelations.empty()) return true;
  TdocCurrentRelation *cr = FRelations.back().get();
  if (!cr->Relation || !cr->LinkItem) return EndRelation();
  TDataSet *link = cr->LinkItem->DataSet();
  TField *sid = link->Active() ? link->FindField(cr->Relation->SourceClass->ClassName() + "SId") : nullptr;
  if (!sid) return EndRelation();
  const int match = NextOwnedRow(link, sid, cr->RowCursor, cr->OwnerId);
  if (!match) return EndRelation();
  cr->RowCursor = match;
  return false;
}

TObject *TdocDataSetReader::ReadManyToManyRelation() {
  Report(3200, "ReadManyToManyRelation", {std::string("many-to-many"), std::string()});
  TObject *result = nullptr;
  if (!FRelations.empty() && FRelations.back()->LinkItem) {
    TdocCurrentRelation *cr = FRelations.back().get();
    TDataSet *link = cr->LinkItem->DataSet();
    link->SetRecNo(cr->RowCursor);
    TField *did = link->FindField(cr->Relation->TargetClass->ClassName() + "DId");
    if (!did) {
      Report(3555, "ReadManyToManyRelation", {std::string("many-to-many"), cr->Relation->Name});
    } else {
      const int32_t id = did->AsInteger();
      TDataSet *ds = cr->PushedItem->DataSet();
      const int recNo = ds->Active() ? ds->RecNo() : -1;
      if (LocateId(ds, id))
        result = GetObjectFromCurrentRecord(static_cast<TdocClassReaderDataSetItem *>(cr->PushedItem));
      else
        Report(3558, "ReadManyToManyRelation", {cr->PushedItem->GetName(), cr->Relation->Name, id});
      if (recNo > 0) ds->SetRecNo(recNo);
    }
  }
  Report(3201, "ReadManyToManyRelation", {std::string("many-to-many"), std::string()});
  return result;
}
