#include "core/objects/docSerializeXML.h"

#include "core/objects/docSerializeXMLDocument.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/rtl/ScopeGuard.h"

TL_IMPLEMENT_CLASS(TdocXMLWriter, TdocUniformSerializationWriter)
TL_IMPLEMENT_CLASS(TdocXMLReader, TdocUniformSerializationReader)

namespace {

// No declaration, no added layout: the layout is the text nodes the writer put in.
constexpr unsigned kSaveFlags = pugi::format_raw | pugi::format_no_declaration;
// Layout text disappears on loading; a value's own line ends stay as written.
constexpr unsigned kParseFlags = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

std::string Indent(int depth) { return "\r\n" + std::string(static_cast<size_t>(2 * depth), ' '); }

std::string OffendingLine(const std::string &fileName, ptrdiff_t offset) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in || offset < 0) return {};
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (static_cast<size_t>(offset) > all.size()) return {};
  size_t begin = all.rfind('\n', offset > 0 ? static_cast<size_t>(offset) - 1 : 0);
  begin = begin == std::string::npos ? 0 : begin + 1;
  size_t end = all.find_first_of("\r\n", static_cast<size_t>(offset));
  return all.substr(begin, (end == std::string::npos ? all.size() : end) - begin);
}

} // namespace

std::string XMLBooleanText(bool value) { return value ? "True" : "False"; }

std::string XMLRealText(double value) { return FloatToStr(value); }

// ---------------------------------------------------------------- writer

TdocXMLWriter::TdocXMLWriter(const std::string &fileName, const std::string &rootName, IdocMessageSink *sink,
                             bool objectReferencing)
    : TdocXMLWriter(TNoHeader{}, fileName, rootName, sink, objectReferencing) {
  WriteHeader(objectReferencing);
}

TdocXMLWriter::TdocXMLWriter(TNoHeader, const std::string &fileName, const std::string &rootName,
                             IdocMessageSink *sink, bool)
    : TdocUniformSerializationWriter(sink, false), FFileName(fileName), FDoc(std::make_unique<TdocXMLDocument>()) {
  pugi::xml_node root = FDoc->Doc.append_child("root");
  root.append_attribute("name").set_value(rootName.c_str());
  FDoc->Push(root);
  FDepth = 1;
}

void TdocXMLWriter::WriteHeader(bool objectReferencing) {
  Report(1100, "Create", {std::string(objectReferencing ? "on" : "off")});
  FObjectReferencing = false;
  FHeader = std::make_unique<TdocSerializationHeader>(1, 0, 0, 0, objectReferencing);
  WriteObject("Header", FHeader.get());
  FObjectReferencing = objectReferencing;
}

TdocXMLWriter::~TdocXMLWriter() = default;

void TdocXMLWriter::BeginElement(const std::string &name) {
  pugi::xml_node parent = FDoc->Top();
  parent.append_child(pugi::node_pcdata).set_value(Indent(FDepth).c_str());
  pugi::xml_node el = parent.append_child(name.c_str());
  FDoc->Stack.push_back({el, {}, 0});
  ++FDepth;
}

void TdocXMLWriter::EndElement(bool closeOnOwnLine) {
  pugi::xml_node el = FDoc->Top();
  FDoc->Pop();
  --FDepth;
  if (closeOnOwnLine && el.first_child()) el.append_child(pugi::node_pcdata).set_value(Indent(FDepth).c_str());
}

void TdocXMLWriter::SetAttribute(const std::string &name, const std::string &value) {
  FDoc->Top().append_attribute(name.c_str()).set_value(value.c_str());
}

void TdocXMLWriter::SetElementText(const std::string &text) {
  if (!text.empty()) FDoc->Top().append_child(pugi::node_pcdata).set_value(text.c_str());
}

std::string TdocXMLWriter::DocumentText() const {
  pugi::xml_node root = FDoc->Doc.document_element();
  pugi::xml_node closing = root.append_child(pugi::node_pcdata);
  closing.set_value("\r\n");
  std::ostringstream out;
  FDoc->Doc.save(out, "", kSaveFlags, pugi::encoding_utf8);
  root.remove_child(closing);
  return out.str();
}

void TdocXMLWriter::Flush() {
  const std::string text = DocumentText();
  std::ofstream out(FFileName, std::ios::binary | std::ios::trunc);
  if (!out) throw EFCreateError(Format("Cannot create file \"%s\".", {FFileName}));
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) throw EFCreateError(Format("Cannot create file \"%s\".", {FFileName}));
}

void TdocXMLWriter::WriteObject(const std::string &name, TObject *object) {
  Report(1205, "WriteObject", {name});
  if (!object) {
    BeginElement("object");
    if (!name.empty()) SetAttribute("name", name);
    SetAttribute("value", "nil");
    EndElement(true);
    Report(1206, "WriteObject", {name});
  } else if (TdocObjectReference *ref = FObjectReferencing ? FReferences.FindByObject(object) : nullptr) {
    BeginElement("reference");
    if (!name.empty()) SetAttribute("name", name);
    SetAttribute("id", std::to_string(ref->Id));
    EndElement(true);
    Report(1207, "WriteObject", {name});
  } else {
    const int32_t id = BeginObject(object);
    BeginElement("object");
    if (!name.empty()) SetAttribute("name", name);
    SetAttribute("type", object->ClassName());
    if (FObjectReferencing) SetAttribute("id", std::to_string(id));
    WriteObjectContent(name, object);
    EndElement(true);
    EndObject(object);
  }
  Report(1208, "WriteObject", {name});
}

void TdocXMLWriter::WriteProperty(const std::string &name, const std::string &value, const char *typeName) {
  Report(1219, "WriteProperty", {name, std::string(typeName)});
  BeginElement("property");
  SetAttribute("name", name);
  SetAttribute("type", typeName);
  SetAttribute("value", value);
  EndElement(true);
  Report(1220, "WriteProperty", {name, std::string(typeName)});
}

void TdocXMLWriter::WriteElement(const std::string &value, const char *typeName) {
  Report(1221, "WriteElement", {std::string(typeName)});
  const std::string eltName = NextElementName();
  Report(1222, "WriteElement", {eltName});
  BeginElement("element");
  SetAttribute("type", typeName);
  SetAttribute("value", value);
  EndElement(true);
  Report(1223, "WriteElement", {std::string(typeName)});
}

void TdocXMLWriter::WriteStringProperty(const std::string &name, const std::string &value) {
  WriteProperty(name, value, sntString);
}
void TdocXMLWriter::WriteWideStringProperty(const std::string &name, const std::string &value) {
  WriteProperty(name, value, sntWideString);
}
void TdocXMLWriter::WriteCharProperty(const std::string &name, char value) {
  WriteProperty(name, value ? std::string(1, value) : std::string(), sntChar);
}
void TdocXMLWriter::WriteBooleanProperty(const std::string &name, bool value) {
  WriteProperty(name, XMLBooleanText(value), sntBoolean);
}
void TdocXMLWriter::WriteEnumProperty(const std::string &name, int32_t value) {
  WriteProperty(name, std::to_string(value), sntEnumeration);
}
void TdocXMLWriter::WriteIntegerProperty(const std::string &name, int32_t value) {
  WriteProperty(name, std::to_string(value), sntInteger);
}
void TdocXMLWriter::WriteInt64Property(const std::string &name, int64_t value) {
  WriteProperty(name, std::to_string(value), sntInt64);
}
void TdocXMLWriter::WriteRealProperty(const std::string &name, double value) {
  WriteProperty(name, XMLRealText(value), sntReal);
}

void TdocXMLWriter::WriteStringElement(const std::string &value) { WriteElement(value, sntString); }
void TdocXMLWriter::WriteWideStringElement(const std::string &value) { WriteElement(value, sntWideString); }
void TdocXMLWriter::WriteCharElement(char value) {
  WriteElement(value ? std::string(1, value) : std::string(), sntChar);
}
void TdocXMLWriter::WriteBooleanElement(bool value) { WriteElement(XMLBooleanText(value), sntBoolean); }
void TdocXMLWriter::WriteEnumElement(int32_t value) { WriteElement(std::to_string(value), sntEnumeration); }
void TdocXMLWriter::WriteIntegerElement(int32_t value) { WriteElement(std::to_string(value), sntInteger); }
void TdocXMLWriter::WriteInt64Element(int64_t value) { WriteElement(std::to_string(value), sntInt64); }
void TdocXMLWriter::WriteRealElement(double value) { WriteElement(XMLRealText(value), sntReal); }

void TdocXMLWriter::WriteObjectProperty(const std::string &name, TObject *object) {
  Report(1219, "WriteObjectProperty", {name, std::string(sntObject)});
  WriteObject(name, object);
  Report(1220, "WriteObjectProperty", {name, std::string(sntObject)});
}

void TdocXMLWriter::WriteObjectElement(TObject *object) {
  Report(1221, "WriteObjectElement", {std::string(sntObject)});
  const std::string eltName = NextElementName();
  Report(1222, "WriteObjectElement", {eltName});
  WriteObject("", object);
  Report(1223, "WriteObjectElement", {std::string(sntObject)});
}

void TdocXMLWriter::BeginWriteList(const std::string &name) {
  Report(1241, "BeginWriteList", {name});
  FElementCounters.Push();
  BeginElement("list");
  if (!name.empty()) SetAttribute("name", name);
  Report(1242, "BeginWriteList", {name});
}

void TdocXMLWriter::EndWriteList() {
  Report(1243, "EndWriteList");
  EndElement(true);
  FElementCounters.Pop();
  Report(1244, "EndWriteList");
}

// ---------------------------------------------------------------- reader

TdocXMLReader::TdocXMLReader(const std::string &fileName, const std::string &rootName, IdocMessageSink *sink)
    : TdocXMLReader(TNoHeader{}, sink) {
  LoadFile(fileName, rootName);
  ReadHeader();
}

TdocXMLReader::TdocXMLReader(TNoHeader, IdocMessageSink *sink)
    : TdocUniformSerializationReader(sink), FDoc(std::make_unique<TdocXMLDocument>()) {}

TdocXMLReader::~TdocXMLReader() = default;

void TdocXMLReader::ReadHeader() {
  FHeader = ReadSerializationHeader();
}

bool TdocXMLReader::LoadFile(const std::string &fileName, const std::string &rootName) {
  FDoc->Stack.clear();
  FLoaded = false;
  pugi::xml_parse_result result = FDoc->Doc.load_file(fileName.c_str(), kParseFlags, pugi::encoding_utf8);
  if (!result) {
    const std::string reason = std::string("Reason: ") + result.description() + " ," + "URL: " + fileName + " ," +
                               "SrcText: " + OffendingLine(fileName, result.offset);
    Report(4300, "LoadFile", {fileName, reason});
    return false;
  }
  pugi::xpath_node_set roots = FDoc->Doc.select_nodes("//root");
  if (roots.size() == 1 && roots.first().node().attribute("name") &&
      rootName == roots.first().node().attribute("name").value()) {
    FDoc->Push(roots.first().node());
    FFileName = fileName;
    FLoaded = true;
    return true;
  }
  Report(4310, "LoadFile", {fileName});
  return false;
}

void *TdocXMLReader::FindChildNode(const std::string &name) {
  pugi::xml_node top = FDoc->Top();
  for (pugi::xml_node c = top.first_child(); c; c = c.next_sibling()) {
    pugi::xml_attribute a = c.attribute("name");
    if (a && name == a.value()) return c.internal_object();
  }
  return nullptr;
}

TObject *TdocXMLReader::ReadObjectFromStream(const std::string &name, void *nodeHandle) {
  pugi::xml_node node(static_cast<pugi::xml_node_struct *>(nodeHandle));
  if (std::string(node.attribute("value").value()) == "nil") {
    Report(3106, "ReadObject", {name});
    return nullptr;
  }
  if (FObjectReferencing && std::string(node.name()) == "reference") {
    Report(3107, "ReadObject", {name});
    return ResolveReference(name, ValueToInteger(node.attribute("id").value()));
  }
  const int32_t id = FObjectReferencing ? ValueToInteger(node.attribute("id").value()) : -1;
  FDoc->Push(node);
  auto pop = tl::ScopeExit([&] { FDoc->Pop(); });
  return CreateAndReadContent(name, node.attribute("type").value(), id);
}

TObject *TdocXMLReader::ReadObject(const std::string &name) {
  Report(3105, "ReadObject", {name});
  TObject *result = nullptr;
  if (void *node = FindChildNode(name))
    result = GuardTopLevel([&] { return ReadObjectFromStream(name, node); });
  else
    Report(3523, "ReadObject", {name});
  Report(3108, "ReadObject", {name});
  return result;
}

TObject *TdocXMLReader::ReadObjectProperty(const std::string &name) {
  Report(3119, "ReadObjectProperty", {name, std::string(sntObject)});
  TObject *result = nullptr;
  if (void *node = FindChildNode(name))
    result = ReadObjectFromStream(name, node);
  else
    Report(3524, "ReadObjectProperty", {name});
  Report(3120, "ReadObjectProperty", {name, std::string(sntObject)});
  return result;
}

TObject *TdocXMLReader::ReadObjectElement() {
  Report(3121, "ReadObjectElement", {std::string(sntObject)});
  const std::string eltName = NextElementName();
  Report(3122, "ReadObjectElement", {eltName});
  TObject *result = nullptr;
  if (pugi::xml_node node = FDoc->NextChild())
    result = ReadObjectFromStream(eltName, node.internal_object());
  else
    Report(3531, "ReadObjectElement", {eltName});
  Report(3123, "ReadObjectElement", {std::string(sntObject)});
  return result;
}

std::string TdocXMLReader::NodeType(void *node) const {
  return pugi::xml_node(static_cast<pugi::xml_node_struct *>(node)).attribute("type").value();
}

std::string TdocXMLReader::NodeValue(void *node) const {
  return pugi::xml_node(static_cast<pugi::xml_node_struct *>(node)).attribute("value").value();
}

bool TdocXMLReader::ReadProperty(const std::string &name, const char *typeName, std::string &value) {
  Report(3119, "ReadProperty", {name, std::string(typeName)});
  bool ok = false;
  value.clear();
  if (void *handle = FindChildNode(name)) {
    const std::string found = NodeType(handle);
    if (found != typeName)
      Report(3528, "ReadProperty", {found, name, std::string(typeName)});
    else {
      value = NodeValue(handle);
      ok = true;
    }
  } else {
    Report(3524, "ReadProperty", {name});
  }
  Report(3120, "ReadProperty", {name, std::string(typeName)});
  return ok;
}

bool TdocXMLReader::ReadElement(const char *typeName, std::string &value) {
  Report(3121, "ReadElement", {std::string(typeName)});
  const std::string eltName = NextElementName();
  Report(3122, "ReadElement", {eltName});
  bool ok = false;
  value.clear();
  if (pugi::xml_node node = FDoc->NextChild()) {
    const std::string found = NodeType(node.internal_object());
    if (found != typeName)
      Report(3533, "ReadElement", {found, eltName, std::string(typeName)});
    else {
      value = NodeValue(node.internal_object());
      ok = true;
    }
  } else {
    Report(3531, "ReadElement", {eltName});
  }
  Report(3123, "ReadElement", {std::string(typeName)});
  return ok;
}

char TdocXMLReader::ValueToChar(const std::string &value) {
  if (value.size() == 1) return value[0];
  Report(3537, "ValueToChar", {value, std::string(sntChar)});
  return '\0';
}

bool TdocXMLReader::ValueToBoolean(const std::string &value) {
  if (value == "True") return true;
  if (value != "False") Report(3537, "ValueToBoolean", {value, std::string(sntBoolean)});
  return false;
}

int32_t TdocXMLReader::ValueToInteger(const std::string &value) {
  int v;
  if (TryStrToInt(value, v)) return v;
  Report(3537, "ValueToInteger", {value, std::string(sntInteger)});
  return 0;
}

int64_t TdocXMLReader::ValueToInt64(const std::string &value) {
  int64_t v;
  if (TryStrToInt64(value, v)) return v;
  Report(3537, "ValueToInt64", {value, std::string(sntInt64)});
  return 0;
}

double TdocXMLReader::ValueToReal(const std::string &value) {
  double v;
  if (TryStrToFloat(value, v)) return v;
  Report(3537, "ValueToReal", {value, std::string(sntReal)});
  return 0;
}

std::string TdocXMLReader::ReadStringProperty(const std::string &name) {
  std::string v;
  ReadProperty(name, sntString, v);
  return v;
}
std::string TdocXMLReader::ReadWideStringProperty(const std::string &name) {
  std::string v;
  ReadProperty(name, sntWideString, v);
  return v;
}
char TdocXMLReader::ReadCharProperty(const std::string &name) {
  std::string v;
  return ReadProperty(name, sntChar, v) ? ValueToChar(v) : '\0';
}
bool TdocXMLReader::ReadBooleanProperty(const std::string &name) {
  std::string v;
  return ReadProperty(name, sntBoolean, v) ? ValueToBoolean(v) : false;
}
int32_t TdocXMLReader::ReadEnumProperty(const std::string &name) {
  std::string v;
  return ReadProperty(name, sntEnumeration, v) ? ValueToInteger(v) : 0;
}
int32_t TdocXMLReader::ReadIntegerProperty(const std::string &name) {
  std::string v;
  return ReadProperty(name, sntInteger, v) ? ValueToInteger(v) : 0;
}
int64_t TdocXMLReader::ReadInt64Property(const std::string &name) {
  std::string v;
  return ReadProperty(name, sntInt64, v) ? ValueToInt64(v) : 0;
}
double TdocXMLReader::ReadRealProperty(const std::string &name) {
  std::string v;
  return ReadProperty(name, sntReal, v) ? ValueToReal(v) : 0.0;
}

std::string TdocXMLReader::ReadStringElement() {
  std::string v;
  ReadElement(sntString, v);
  return v;
}
std::string TdocXMLReader::ReadWideStringElement() {
  std::string v;
  ReadElement(sntWideString, v);
  return v;
}
char TdocXMLReader::ReadCharElement() {
  std::string v;
  return ReadElement(sntChar, v) ? ValueToChar(v) : '\0';
}
bool TdocXMLReader::ReadBooleanElement() {
  std::string v;
  return ReadElement(sntBoolean, v) ? ValueToBoolean(v) : false;
}
int32_t TdocXMLReader::ReadEnumElement() {
  std::string v;
  return ReadElement(sntEnumeration, v) ? ValueToInteger(v) : 0;
}
int32_t TdocXMLReader::ReadIntegerElement() {
  std::string v;
  return ReadElement(sntInteger, v) ? ValueToInteger(v) : 0;
}
int64_t TdocXMLReader::ReadInt64Element() {
  std::string v;
  return ReadElement(sntInt64, v) ? ValueToInt64(v) : 0;
}
double TdocXMLReader::ReadRealElement() {
  std::string v;
  return ReadElement(sntReal, v) ? ValueToReal(v) : 0.0;
}

void TdocXMLReader::BeginReadList(const std::string &name) {
  FElementCounters.Push();
  pugi::xml_node node;
  if (!name.empty()) {
    node = pugi::xml_node(static_cast<pugi::xml_node_struct *>(FindChildNode(name)));
    // A container written as an element of another list has a nameless list of its own.
    if (!node) node = FDoc->Top().child("list");
  } else {
    node = FDoc->NextChild();
  }
  FDoc->Push(node);
}

bool TdocXMLReader::EndOfList() {
  if (FDoc->Stack.empty() || FElementCounters.IsEmpty()) return true;
  if (FElementCounters.Top() >= FDoc->Stack.back().ChildCount) {
    FDoc->Pop();
    FElementCounters.Pop();
    return true;
  }
  return false;
}
