#pragma once
// The text outline of an object graph, for people: one line per named node, the name indented
// by its depth and its expression text behind "=". Write-only; the expression-tree export
// offers it as its text choice.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/docSerialize.h"

class TFileStream;

class TdocTxtWriter : public TdocUniformSerializationWriter {
  TL_CLASS(TdocTxtWriter, TdocUniformSerializationWriter)
public:
  // Creates or replaces the file; RootName is not used. A file that cannot be created raises
  // the platform's file-creation error.
  TdocTxtWriter(const std::string &fileName, const std::string &rootName, IdocMessageSink *sink,
                bool objectReferencing, int bufferSize = 32768);
  ~TdocTxtWriter() override;

  void WriteObject(const std::string &name, TObject *object) override;
  void WriteStringProperty(const std::string &name, const std::string &value) override;
  void WriteWideStringProperty(const std::string &name, const std::string &value) override;
  void WriteCharProperty(const std::string &name, char value) override;
  void WriteBooleanProperty(const std::string &name, bool value) override;
  void WriteEnumProperty(const std::string &name, int32_t value) override;
  void WriteIntegerProperty(const std::string &name, int32_t value) override;
  void WriteInt64Property(const std::string &name, int64_t value) override;
  void WriteRealProperty(const std::string &name, double value) override;
  void Flush() override;

  // Value properties only; class-typed properties are not written.
  void WritePublishedProperties(TObject *object) override;
  // Only the list: no "Size", "BlockSize" or "RefCountEnabled".
  void WriteItemStructure(const std::string &name, TdocItemStructure *container) override;
  // "Name" (only for a node without object), then "Object" and "Children".
  void WriteTreeItem(const std::string &name, TdocTreeItem *item) override;
  void WriteObjectProperty(const std::string &name, TObject *object) override;
  void WriteObjectElement(TObject *object) override;
  void WriteStringElement(const std::string &value) override;
  void WriteWideStringElement(const std::string &value) override;
  void WriteCharElement(char value) override;
  void WriteBooleanElement(bool value) override;
  void WriteEnumElement(int32_t value) override;
  void WriteIntegerElement(int32_t value) override;
  void WriteInt64Element(int64_t value) override;
  void WriteRealElement(double value) override;
  // They write nothing: only the element counters follow the lists.
  void BeginWriteList(const std::string &name) override;
  void EndWriteList() override;

  TdocSerializationHeader *Header() const { return FHeader.get(); }

private:
  void WriteObjectToStream(const std::string &name, TObject *object);
  void WriteText(const std::string &s);
  void WriteValue(const char *typeName, const std::string &name, const std::string &text);
  void WriteElementValue(const char *typeName, const std::string &text);

  std::unique_ptr<TFileStream> FStream;
  tl::SnWriteBuffer FOut;
  bool FAtLineStart = false;
  std::string FIndent;
  std::string FContinuationIndent;
  std::unique_ptr<TdocSerializationHeader> FHeader;
};
