#pragma once
// The relational form of the serialization protocol: objects become rows of memory data
// sets, one data set per class and one column per published property, with relations kept as
// identifier columns (one-to-one, one-to-many) or link data sets (many-to-many). The payroll
// engines move their object model to and from database tables through it; the reader works
// on any data set whose columns carry the property names.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/docSerialize.h"

class TDataSet;
class TField;
class TStream;
class TdocDate;
class TdocTime;
class TdocDateTime;
class TdocRelationalSerializationWriter;
class TdocRelationalSerializationReader;

enum TdocRelationKind : uint8_t { rkOneToOne = 0, rkOneToMany = 1, rkManyToMany = 2 };

class TdocRelation : public TdocNameOrderedItem {
  TL_CLASS(TdocRelation, TdocNameOrderedItem)
public:
  TdocRelation(std::string name, TdocRelationKind kind, const TMetaClass *source, const TMetaClass *target)
      : Name(std::move(name)), Kind(kind), SourceClass(source), TargetClass(target) {}
  std::string GetName() const override { return Name; }
  std::string Name;
  TdocRelationKind Kind;
  const TMetaClass *SourceClass;
  const TMetaClass *TargetClass;
};

// An object that defines its columns, writes and reads itself in the relational form.
class IdocRelationalSerializable {
public:
  virtual ~IdocRelationalSerializable() = default;
  virtual void RelationalLoadFrom(TdocRelationalSerializationReader *reader) = 0;
  virtual void RelationalDefine(TdocRelationalSerializationWriter *writer) = 0;
  virtual void RelationalSaveTo(TdocRelationalSerializationWriter *writer) = 0;
};

// ---------------------------------------------------------------- data-set items

class TdocDataSetItem : public TdocNameOrderedItem {
  TL_CLASS(TdocDataSetItem, TdocNameOrderedItem)
public:
  explicit TdocDataSetItem(TDataSet *dataSet, bool defined = true) : FDataSet(dataSet), Defined(defined) {}
  std::string GetName() const override;
  TDataSet *DataSet() const { return FDataSet; }

protected:
  TDataSet *FDataSet;

public:
  bool Defined;
};

class TdocCurrentRelation;

class TdocClassDataSetItem : public TdocDataSetItem {
  TL_CLASS(TdocClassDataSetItem, TdocDataSetItem)
public:
  TdocClassDataSetItem(TDataSet *dataSet, const TMetaClass *itemClass);
  ~TdocClassDataSetItem() override;
  std::string GetName() const override { return FItemClass->ClassName(); }
  const TMetaClass *ItemClass() const { return FItemClass; }
  TdocNameOrderedSet *Relations() const { return FRelations; }
  TdocRelation *FindRelation(const std::string &name) const;
  std::vector<TdocCurrentRelation *> CurrentRelations;

private:
  const TMetaClass *FItemClass;
  TdocNameOrderedSet *FRelations;
};

class TdocClassWriterDataSetItem : public TdocClassDataSetItem {
  TL_CLASS(TdocClassWriterDataSetItem, TdocClassDataSetItem)
public:
  // Owns its data set.
  TdocClassWriterDataSetItem(TDataSet *dataSet, const TMetaClass *itemClass);
  ~TdocClassWriterDataSetItem() override;
  TdocWriterObjectReferenceTable References;
};

class TdocClassReaderDataSetItem : public TdocClassDataSetItem {
  TL_CLASS(TdocClassReaderDataSetItem, TdocClassDataSetItem)
public:
  // The data set stays the caller's.
  TdocClassReaderDataSetItem(TDataSet *dataSet, const TMetaClass *itemClass) : TdocClassDataSetItem(dataSet, itemClass) {}
  TdocReaderObjectReferenceTable References;
};

class TdocManyToManyRelationDataSetItem : public TdocDataSetItem {
  TL_CLASS(TdocManyToManyRelationDataSetItem, TdocDataSetItem)
public:
  TdocManyToManyRelationDataSetItem(TDataSet *dataSet, const std::string &relationName, const TMetaClass *source,
                                    const TMetaClass *target);
  ~TdocManyToManyRelationDataSetItem() override;
  // Source class name, "_", relation name, "_", target class name.
  std::string GetName() const override;
  static std::string LinkName(const std::string &relationName, const TMetaClass *source, const TMetaClass *target);
  TdocRelation *Relation() const { return FRelation; }

private:
  TdocRelation *FRelation;
};

class TdocManyToManyRelationWriterDataSetItem : public TdocManyToManyRelationDataSetItem {
  TL_CLASS(TdocManyToManyRelationWriterDataSetItem, TdocManyToManyRelationDataSetItem)
public:
  using TdocManyToManyRelationDataSetItem::TdocManyToManyRelationDataSetItem;
  ~TdocManyToManyRelationWriterDataSetItem() override;
};

class TdocManyToManyRelationReaderDataSetItem : public TdocManyToManyRelationDataSetItem {
  TL_CLASS(TdocManyToManyRelationReaderDataSetItem, TdocManyToManyRelationDataSetItem)
public:
  using TdocManyToManyRelationDataSetItem::TdocManyToManyRelationDataSetItem;
};

class TdocCurrentRelation {
public:
  TdocRelation *Relation = nullptr;
  int RowCursor = 0;
  int32_t OwnerId = -1;
  TdocManyToManyRelationDataSetItem *LinkItem = nullptr;
  TdocClassDataSetItem *PushedItem = nullptr; // the element or target item its begin pushed
};

// ---------------------------------------------------------------- writer

class TdocRelationalSerializationWriter : public TdocSerializationWriter {
  TL_CLASS(TdocRelationalSerializationWriter, TdocSerializationWriter)
public:
  using TdocSerializationWriter::TdocSerializationWriter;
  // Every readable and writable published property, by kind (strings 128 characters).
  virtual void DefinePublishedProperties(TObject *object);
  virtual void WriteObject(const std::string &name, TObject *object, int32_t serializationId) = 0;
  using TdocSerializationWriter::WriteObject;
  virtual void DefineStringProperty(const std::string &name, int size) = 0;
  virtual void DefineWideStringProperty(const std::string &name, int size) = 0;
  virtual void DefineCharProperty(const std::string &name) = 0;
  virtual void DefineBooleanProperty(const std::string &name) = 0;
  virtual void DefineEnumProperty(const std::string &name) = 0;
  virtual void DefineIntegerProperty(const std::string &name) = 0;
  virtual void DefineInt64Property(const std::string &name) = 0;
  virtual void DefineRealProperty(const std::string &name) = 0;
  virtual void DefineDateProperty(const std::string &name) = 0;
  virtual void DefineTimeProperty(const std::string &name) = 0;
  virtual void DefineDateTimeProperty(const std::string &name) = 0;
  virtual void DefineBlobProperty(const std::string &name) = 0;
  virtual void WriteDateProperty(const std::string &name, TdocDate *value) = 0;
  virtual void WriteTimeProperty(const std::string &name, TdocTime *value) = 0;
  virtual void WriteDateTimeProperty(const std::string &name, TdocDateTime *value) = 0;
  virtual void WriteBlobProperty(const std::string &name, TStream *stream) = 0;
  virtual void DefineOneToOneRelation(const std::string &name, const TMetaClass *targetClass) = 0;
  virtual void DefineOneToManyRelation(const std::string &name, const TMetaClass *elementClass) = 0;
  virtual void DefineManyToOneRelation(const std::string &name, const TMetaClass *ownerClass) = 0;
  virtual void DefineManyToManyRelation(const std::string &name, const TMetaClass *targetClass) = 0;
  virtual void WriteOneToOneRelation(const std::string &name, TObject *object) = 0;
  virtual void WriteOneToOneRelation(const std::string &name, TObject *object, int32_t serializationId) = 0;
  virtual void BeginWriteOneToManyRelation(const std::string &name) = 0;
  virtual void WriteOneToManyRelationElement(TObject *object) = 0;
  virtual void WriteOneToManyRelationElement(TObject *object, int32_t serializationId) = 0;
  virtual void EndWriteOneToManyRelation() = 0;
  virtual void BeginWriteManyToManyRelation(const std::string &name) = 0;
  virtual void WriteManyToManyRelationElement(TObject *object) = 0;
  virtual void WriteManyToManyRelationElement(TObject *object, int32_t serializationId) = 0;
  virtual void EndWriteManyToManyRelation() = 0;
};

class TdocdxMemDataSetWriter : public TdocRelationalSerializationWriter {
  TL_CLASS(TdocdxMemDataSetWriter, TdocRelationalSerializationWriter)
public:
  // Items is the caller's set; the writer adds its data-set items to it.
  TdocdxMemDataSetWriter(TdocNameOrderedSet *items, IdocMessageSink *sink);
  ~TdocdxMemDataSetWriter() override;

  void WriteObject(const std::string &name, TObject *object) override;
  void WriteObject(const std::string &name, TObject *object, int32_t serializationId) override;
  void WriteStringProperty(const std::string &name, const std::string &value) override;
  void WriteWideStringProperty(const std::string &name, const std::string &value) override;
  void WriteCharProperty(const std::string &name, char value) override;
  void WriteBooleanProperty(const std::string &name, bool value) override;
  void WriteEnumProperty(const std::string &name, int32_t value) override;
  void WriteIntegerProperty(const std::string &name, int32_t value) override;
  void WriteInt64Property(const std::string &name, int64_t value) override;
  void WriteRealProperty(const std::string &name, double value) override;
  void Flush() override {}

  void DefineStringProperty(const std::string &name, int size) override;
  void DefineWideStringProperty(const std::string &name, int size) override;
  void DefineCharProperty(const std::string &name) override;
  void DefineBooleanProperty(const std::string &name) override;
  void DefineEnumProperty(const std::string &name) override;
  void DefineIntegerProperty(const std::string &name) override;
  void DefineInt64Property(const std::string &name) override;
  void DefineRealProperty(const std::string &name) override;
  void DefineDateProperty(const std::string &name) override;
  void DefineTimeProperty(const std::string &name) override;
  void DefineDateTimeProperty(const std::string &name) override;
  void DefineBlobProperty(const std::string &name) override;
  void WriteDateProperty(const std::string &name, TdocDate *value) override;
  void WriteTimeProperty(const std::string &name, TdocTime *value) override;
  void WriteDateTimeProperty(const std::string &name, TdocDateTime *value) override;
  void WriteBlobProperty(const std::string &name, TStream *stream) override;
  void DefineOneToOneRelation(const std::string &name, const TMetaClass *targetClass) override;
  void DefineOneToManyRelation(const std::string &name, const TMetaClass *elementClass) override;
  void DefineManyToOneRelation(const std::string &name, const TMetaClass *ownerClass) override;
  void DefineManyToManyRelation(const std::string &name, const TMetaClass *targetClass) override;
  void WriteOneToOneRelation(const std::string &name, TObject *object) override;
  void WriteOneToOneRelation(const std::string &name, TObject *object, int32_t serializationId) override;
  void BeginWriteOneToManyRelation(const std::string &name) override;
  void WriteOneToManyRelationElement(TObject *object) override;
  void WriteOneToManyRelationElement(TObject *object, int32_t serializationId) override;
  void EndWriteOneToManyRelation() override;
  void BeginWriteManyToManyRelation(const std::string &name) override;
  void WriteManyToManyRelationElement(TObject *object) override;
  void WriteManyToManyRelationElement(TObject *object, int32_t serializationId) override;
  void EndWriteManyToManyRelation() override;

  TdocClassWriterDataSetItem *GetClassItem(const TMetaClass *cls);
  TdocManyToManyRelationWriterDataSetItem *GetManyToManyItem(const std::string &name, const TMetaClass *source,
                                                            const TMetaClass *target);

private:
  TdocClassWriterDataSetItem *CurrentItem() const { return FClassStack.empty() ? nullptr : FClassStack.back(); }
  void WriteTopLevel(const std::string &name, TObject *object, bool hasId, int32_t id);
  int32_t WriteObjectToDataSet(const std::string &name, TObject *object, bool topLevel, bool hasId, int32_t id);
  void DefineClass(TObject *object);
  void DefineColumn(const std::string &name, const char *typeWord, int fieldType, int size);
  TField *Column(const std::string &name, const char *typeWord);
  void WriteRelationElement(TObject *object, bool hasId, int32_t id, bool manyToMany);
  void BeginWriteRelation(const std::string &name, bool manyToMany, const char *operation);
  void EndWriteRelation(bool manyToMany, const char *operation);

  TdocNameOrderedSet *FItems;
  std::vector<TdocClassWriterDataSetItem *> FClassStack;
  std::vector<bool> FRelationPushed;
};

// ---------------------------------------------------------------- reader

class TdocRelationalSerializationReader : public TdocSerializationReader {
  TL_CLASS(TdocRelationalSerializationReader, TdocSerializationReader)
public:
  using TdocSerializationReader::TdocSerializationReader;
  // The date, time and date-time objects read are new; the caller frees them.
  virtual TdocDate *ReadDateProperty(const std::string &name) = 0;
  virtual TdocTime *ReadTimeProperty(const std::string &name) = 0;
  virtual TdocDateTime *ReadDateTimeProperty(const std::string &name) = 0;
  virtual void ReadBlobProperty(const std::string &name, TStream *stream) = 0;
  virtual TObject *ReadOneToOneRelation(const std::string &name, const TMetaClass *cls) = 0;
  virtual void BeginReadOneToManyRelation(const std::string &name, const TMetaClass *elementClass) = 0;
  virtual TObject *ReadOneToManyRelationElement() = 0;
  virtual bool EndReadOneToManyRelation() = 0;
  virtual void BeginReadManyToManyRelation(const std::string &name, const TMetaClass *targetClass) = 0;
  virtual TObject *ReadManyToManyRelation() = 0;
  virtual bool EndReadManyToManyRelation() = 0;
};

class TdocDataSetReader : public TdocRelationalSerializationReader {
  TL_CLASS(TdocDataSetReader, TdocRelationalSerializationReader)
public:
  TdocDataSetReader(TdocNameOrderedSet *items, IdocMessageSink *sink);

  TObject *ReadObject(const std::string &name) override;
  std::string ReadStringProperty(const std::string &name) override;
  std::string ReadWideStringProperty(const std::string &name) override;
  char ReadCharProperty(const std::string &name) override;
  bool ReadBooleanProperty(const std::string &name) override;
  int32_t ReadEnumProperty(const std::string &name) override;
  int32_t ReadIntegerProperty(const std::string &name) override;
  int64_t ReadInt64Property(const std::string &name) override;
  double ReadRealProperty(const std::string &name) override;

  TdocDate *ReadDateProperty(const std::string &name) override;
  TdocTime *ReadTimeProperty(const std::string &name) override;
  TdocDateTime *ReadDateTimeProperty(const std::string &name) override;
  void ReadBlobProperty(const std::string &name, TStream *stream) override;
  TObject *ReadOneToOneRelation(const std::string &name, const TMetaClass *cls) override;
  void BeginReadOneToManyRelation(const std::string &name, const TMetaClass *elementClass) override;
  TObject *ReadOneToManyRelationElement() override;
  bool EndReadOneToManyRelation() override;
  void BeginReadManyToManyRelation(const std::string &name, const TMetaClass *targetClass) override;
  TObject *ReadManyToManyRelation() override;
  bool EndReadManyToManyRelation() override;

private:
  TdocClassReaderDataSetItem *CurrentItem() const { return FClassStack.empty() ? nullptr : FClassStack.back(); }
  TdocClassReaderDataSetItem *FindClassItem(const std::string &className) const;
  TObject *ReadObjectFromCurrentRecord(TdocClassReaderDataSetItem *item);
  TObject *GetObjectFromCurrentRecord(TdocClassReaderDataSetItem *item);
  TField *Column(const std::string &name, const char *typeWord);
  // Moves to the row whose "SerializationId" is the id; false when there is none.
  static bool LocateId(TDataSet *ds, int32_t id);
  // The first row after a row number whose owner column holds the owner's id, left current;
  // 0 when there is none.
  static int NextOwnedRow(TDataSet *ds, TField *ownerColumn, int after, int32_t ownerId);
  // Drops the innermost relation being read, with the class it pushed; always true (the end).
  bool EndRelation();

  TdocNameOrderedSet *FItems;
  std::vector<TdocClassReaderDataSetItem *> FClassStack;
  std::vector<std::unique_ptr<TdocCurrentRelation>> FRelations; // begun and not yet ended
  std::vector<bool> FManyToManyPushed;
};
