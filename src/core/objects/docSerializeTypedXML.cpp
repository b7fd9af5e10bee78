#include "core/objects/docSerializeTypedXML.h"

#include "core/objects/docSerializeXMLDocument.h"
#include "platform/rtl/ScopeGuard.h"

TL_IMPLEMENT_CLASS(TdocTypedXMLWriter, TdocXMLWriter)
TL_IMPLEMENT_CLASS(TdocTypedXMLReader, TdocXMLReader)

// ---------------------------------------------------------------- writer

TdocTypedXMLWriter::TdocTypedXMLWriter(const std::string &fileName, const std::string &rootName,
                                       IdocMessageSink *sink, bool objectReferencing)
    : TdocXMLWriter(TNoHeader{}, fileName, rootName, sink, objectReferencing) {
  WriteHeader(objectReferencing);
}

void TdocTypedXMLWriter::WriteObject(const std::string &name, TObject *object) {
  Report(1205, "WriteObject", {name});
  if (!object) {
    BeginElement("nil");
    if (!name.empty()) SetAttribute("name", name);
    EndElement(true);
    Report(1206, "WriteObject", {name});
  } else if (TdocObjectReference *ref = FObjectReferencing ? FReferences.FindByObject(object) : nullptr) {
    BeginElement(object->ClassName());
    if (!name.empty()) SetAttribute("name", name);
    SetAttribute("reference", "True");
    SetAttribute("id", std::to_string(ref->Id));
    EndElement(true);
    Report(1207, "WriteObject", {name});
  } else {
    const int32_t id = BeginObject(object);
    BeginElement(object->ClassName());
    if (!name.empty()) SetAttribute("name", name);
    if (FObjectReferencing) SetAttribute("id", std::to_string(id));
    WriteObjectContent(name, object);
    EndElement(true);
    EndObject(object);
  }
  Report(1208, "WriteObject", {name});
}

void TdocTypedXMLWriter::WriteProperty(const std::string &name, const std::string &value, const char *typeName) {
  Report(1219, "WriteProperty", {name, std::string(typeName)});
  BeginElement(name);
  SetAttribute("type", typeName);
  SetElementText(value);
  EndElement(false);
  Report(1220, "WriteProperty", {name, std::string(typeName)});
}

void TdocTypedXMLWriter::WriteElement(const std::string &value, const char *typeName) {
  Report(1221, "WriteElement", {std::string(typeName)});
  const std::string eltName = NextElementName();
  Report(1222, "WriteElement", {eltName});
  BeginElement(typeName);
  SetElementText(value);
  EndElement(false);
  Report(1223, "WriteElement", {std::string(typeName)});
}

// ---------------------------------------------------------------- reader

TdocTypedXMLReader::TdocTypedXMLReader(const std::string &fileName, const std::string &rootName,
                                       IdocMessageSink *sink)
    : TdocXMLReader(TNoHeader{}, sink) {
  LoadFile(fileName, rootName);
  ReadHeader();
}

void *TdocTypedXMLReader::FindChildNode(const std::string &name) {
  pugi::xml_node top = FDoc->Top();
  for (pugi::xml_node c = top.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    pugi::xml_attribute a = c.attribute("name");
    if (a ? name == a.value() : name == c.name()) return c.internal_object();
  }
  return nullptr;
}

TObject *TdocTypedXMLReader::ReadObjectFromStream(const std::string &name, void *nodeHandle) {
  pugi::xml_node node(static_cast<pugi::xml_node_struct *>(nodeHandle));
  if (std::string(node.name()) == "nil") {
    Report(3106, "ReadObject", {name});
    return nullptr;
  }
  if (FObjectReferencing && std::string(node.attribute("reference").value()) == "True") {
    Report(3107, "ReadObject", {name});
    return ResolveReference(name, ValueToInteger(node.attribute("id").value()));
  }
  const int32_t id = FObjectReferencing ? ValueToInteger(node.attribute("id").value()) : -1;
  FDoc->Push(node);
  auto pop = tl::ScopeExit([&] { FDoc->Pop(); });
  return CreateAndReadContent(name, node.name(), id);
}

std::string TdocTypedXMLReader::NodeType(void *node) const {
  pugi::xml_node n(static_cast<pugi::xml_node_struct *>(node));
  pugi::xml_attribute t = n.attribute("type");
  return t ? t.value() : n.name();
}

std::string TdocTypedXMLReader::NodeValue(void *node) const {
  return pugi::xml_node(static_cast<pugi::xml_node_struct *>(node)).text().get();
}
