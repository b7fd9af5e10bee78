#pragma once
// The typed XML form: element names carry the class, property and type names, and values are
// element text. Wage-calculation exports, expression trees of update scripts and the typed
// choice of the expression-tree export are kept in it.

#include "core/objects/docSerializeXML.h"

class TdocTypedXMLWriter : public TdocXMLWriter {
  TL_CLASS(TdocTypedXMLWriter, TdocXMLWriter)
public:
  TdocTypedXMLWriter(const std::string &fileName, const std::string &rootName, IdocMessageSink *sink,
                     bool objectReferencing);
  void WriteObject(const std::string &name, TObject *object) override;

protected:
  void WriteProperty(const std::string &name, const std::string &value, const char *typeName) override;
  void WriteElement(const std::string &value, const char *typeName) override;
};

class TdocTypedXMLReader : public TdocXMLReader {
  TL_CLASS(TdocTypedXMLReader, TdocXMLReader)
public:
  TdocTypedXMLReader(const std::string &fileName, const std::string &rootName, IdocMessageSink *sink);

protected:
  TObject *ReadObjectFromStream(const std::string &name, void *node) override;
  // The first child whose name attribute is Name; a child without one matches by its element
  // name (properties are found by element name, objects by their name attribute).
  void *FindChildNode(const std::string &name) override;
  // A value's type is its type attribute, else its element name; the value is the element's text.
  std::string NodeType(void *node) const override;
  std::string NodeValue(void *node) const override;
};
