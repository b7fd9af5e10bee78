#pragma once
// The wage journal is an expression tree of three levels below its root: journal groups,
// journal items (one per rubric) and per item the expressions of its rubric number, debit,
// credit, hours, days, base and percentage. This writer takes such a tree through the ordinary
// serialization calls and, instead of writing a file, collects one journal item per item; the
// expression-tree dialog then stores them in tbl_journal_expression.
//
// The levels are told apart by the nesting depth at which the expressions' properties arrive:
// 5 for first-level nodes, 8 for second-level nodes and 11 for third-level nodes.

#include <map>
#include <memory>
#include <string>

#include "core/objects/docSerialize.h"

// One journal item: the expression texts (not values) as the wage modules read them back.
struct TJournalItem {
  std::string Group;
  std::string Name;
  std::string Debet;
  std::string Credit;
  std::string Base;
  std::string Percentage;
  std::string Days;
  std::string Hours;
  int ID = 0;
};

// Group + "." + Name, compared without regard to case.
struct TJournalKeyLess {
  bool operator()(const std::string &A, const std::string &B) const;
};
using TJournalItems = std::map<std::string, std::unique_ptr<TJournalItem>, TJournalKeyLess>;

class TdocJournalSqlWriter : public TdocUniformSerializationWriter {
  TL_CLASS(TdocJournalSqlWriter, TdocUniformSerializationWriter)
public:
  // File and root name have no effect: nothing is written to a file.
  TdocJournalSqlWriter(const std::string &FileName, int BufferSize, bool ObjectReferencing, IdocMessageSink *Sink,
                       const std::string &RootName);
  ~TdocJournalSqlWriter() override;

  void WriteObject(const std::string &Name, TObject *Object) override;
  void WriteStringProperty(const std::string &Name, const std::string &Value) override;
  void WriteWideStringProperty(const std::string &Name, const std::string &Value) override;
  void WriteCharProperty(const std::string &Name, char Value) override;
  void WriteBooleanProperty(const std::string &Name, bool Value) override;
  void WriteEnumProperty(const std::string &Name, int32_t Value) override;
  void WriteIntegerProperty(const std::string &Name, int32_t Value) override;
  void WriteInt64Property(const std::string &Name, int64_t Value) override;
  void WriteRealProperty(const std::string &Name, double Value) override;
  // Also takes in the journal item still open: the last item of a tree has no successor to
  // commit it.
  void Flush() override;

  void WriteItemStructure(const std::string &Name, TdocItemStructure *Container) override;
  void WriteTreeItem(const std::string &Name, TdocTreeItem *Item) override;
  void WriteObjectProperty(const std::string &Name, TObject *Object) override;
  void WriteObjectElement(TObject *Object) override;
  void WriteStringElement(const std::string &Value) override;
  void WriteWideStringElement(const std::string &Value) override;
  void WriteCharElement(char Value) override;
  void WriteBooleanElement(bool Value) override;
  void WriteEnumElement(int32_t Value) override;
  void WriteIntegerElement(int32_t Value) override;
  void WriteInt64Element(int64_t Value) override;
  void WriteRealElement(double Value) override;
  void BeginWriteList(const std::string &Name) override;
  void EndWriteList() override;

  // The items by key Group + "." + Name; the writer keeps owning them.
  const TJournalItems &Items() const { return FItems; }
  int Depth() const { return FDepth; }

private:
  void WriteObjectToStream(const std::string &Name, TObject *Object);
  void CommitCurrentItem();
  void Value(int Begin, int End, const char *TypeName, const std::string &Name);

  int FDepth = 0;
  std::string FCurrentGroup;
  std::string FCurrentItemName;
  std::string FCurrentPropertyName;
  std::unique_ptr<TJournalItem> FCurrentItem;
  TJournalItems FItems;
  std::unique_ptr<TdocSerializationHeader> FHeader;
};
