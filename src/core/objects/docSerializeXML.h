#pragma once
// The XML form of the serialization protocol: a document whose one top element `root` holds
// `object`, `reference`, `property`, `element` and `list` elements, indented with CR LF and
// two spaces per level. The reader finds objects and properties by their name attribute and
// list elements in document order, so properties may be reordered by hand. The program's
// settings.xml is written in this form; the typed variant builds on these two classes.

#include <cstdint>
#include <memory>
#include <string>

#include "core/objects/docSerialize.h"

struct TdocXMLDocument; // the document model, kept out of the header

class TdocXMLWriter : public TdocUniformSerializationWriter {
  TL_CLASS(TdocXMLWriter, TdocUniformSerializationWriter)
public:
  // Builds the document with its `root` (attribute name = rootName) and the header; nothing
  // is written to the file before Flush.
  TdocXMLWriter(const std::string &fileName, const std::string &rootName, IdocMessageSink *sink,
                bool objectReferencing);
  ~TdocXMLWriter() override;

  void WriteObject(const std::string &name, TObject *object) override;
  void WriteStringProperty(const std::string &name, const std::string &value) override;
  void WriteWideStringProperty(const std::string &name, const std::string &value) override;
  void WriteCharProperty(const std::string &name, char value) override;
  void WriteBooleanProperty(const std::string &name, bool value) override;
  void WriteEnumProperty(const std::string &name, int32_t value) override;
  void WriteIntegerProperty(const std::string &name, int32_t value) override;
  void WriteInt64Property(const std::string &name, int64_t value) override;
  void WriteRealProperty(const std::string &name, double value) override;
  // Saves the document to the file (replacing it); the writer can go on and save again.
  // A file that cannot be written raises EFCreateError.
  void Flush() override;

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
  void BeginWriteList(const std::string &name) override;
  void EndWriteList() override;

  // The document as Flush saves it (for callers that keep it elsewhere than in a file).
  std::string DocumentText() const;
  const std::string &FileName() const { return FFileName; }
  TdocSerializationHeader *Header() const { return FHeader.get(); }

protected:
  // For the typed form: the document and root without the header, which the derived
  // constructor writes (virtual calls reach a derived class only after its construction).
  struct TNoHeader {};
  TdocXMLWriter(TNoHeader, const std::string &fileName, const std::string &rootName, IdocMessageSink *sink,
                bool objectReferencing);
  void WriteHeader(bool objectReferencing);

  // On the element on top of the node stack; attributes keep the order they were set in.
  virtual void SetAttribute(const std::string &name, const std::string &value);
  virtual void WriteProperty(const std::string &name, const std::string &value, const char *typeName);
  virtual void WriteElement(const std::string &value, const char *typeName);

  void BeginElement(const std::string &name);
  void EndElement(bool closeOnOwnLine);
  // Element text of the element on top of the node stack.
  void SetElementText(const std::string &text);

  std::string FFileName;
  int FDepth = 0;
  std::unique_ptr<TdocXMLDocument> FDoc;
  std::unique_ptr<TdocSerializationHeader> FHeader;
};

class TdocXMLReader : public TdocUniformSerializationReader {
  TL_CLASS(TdocXMLReader, TdocUniformSerializationReader)
public:
  // Loads the file and reads and checks its header. A file that does not load reports 4300,
  // one without a single `root` of that name 4310; reading then gives nil and empty values.
  TdocXMLReader(const std::string &fileName, const std::string &rootName, IdocMessageSink *sink);
  ~TdocXMLReader() override;

  bool LoadFile(const std::string &fileName, const std::string &rootName);
  bool Loaded() const { return FLoaded; }

  TObject *ReadObject(const std::string &name) override;
  std::string ReadStringProperty(const std::string &name) override;
  std::string ReadWideStringProperty(const std::string &name) override;
  char ReadCharProperty(const std::string &name) override;
  bool ReadBooleanProperty(const std::string &name) override;
  int32_t ReadEnumProperty(const std::string &name) override;
  int32_t ReadIntegerProperty(const std::string &name) override;
  int64_t ReadInt64Property(const std::string &name) override;
  double ReadRealProperty(const std::string &name) override;

  TObject *ReadObjectProperty(const std::string &name) override;
  TObject *ReadObjectElement() override;
  std::string ReadStringElement() override;
  std::string ReadWideStringElement() override;
  char ReadCharElement() override;
  bool ReadBooleanElement() override;
  int32_t ReadEnumElement() override;
  int32_t ReadIntegerElement() override;
  int64_t ReadInt64Element() override;
  double ReadRealElement() override;
  void BeginReadList(const std::string &name) override;
  bool EndOfList() override;

  TdocSerializationHeader *Header() const { return FHeader.get(); }

  // The value conversions; 3537 and the empty value when the text does not convert.
  char ValueToChar(const std::string &value);
  bool ValueToBoolean(const std::string &value);
  int32_t ValueToInteger(const std::string &value);
  int64_t ValueToInt64(const std::string &value);
  double ValueToReal(const std::string &value);

protected:
  struct TNoHeader {};
  TdocXMLReader(TNoHeader, IdocMessageSink *sink);

  // The object for a node found under a name; the node handle is the document's own.
  virtual TObject *ReadObjectFromStream(const std::string &name, void *node);
  virtual void *FindChildNode(const std::string &name);
  virtual bool ReadProperty(const std::string &name, const char *typeName, std::string &value);
  virtual bool ReadElement(const char *typeName, std::string &value);
  // The type a value node was written with, and its value, as this file format stores them.
  virtual std::string NodeType(void *node) const;
  virtual std::string NodeValue(void *node) const;
  void ReadHeader();

  std::string FFileName;
  bool FLoaded = false;
  std::unique_ptr<TdocXMLDocument> FDoc;
  std::unique_ptr<TdocSerializationHeader> FHeader;

  friend struct TdocXMLDocument;
};

// The value texts of both XML forms.
std::string XMLBooleanText(bool value);
std::string XMLRealText(double value);
