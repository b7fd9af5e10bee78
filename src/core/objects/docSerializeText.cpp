#include "core/objects/docSerializeText.h"

#include <algorithm>
#include <cstring>

#include "core/objects/docSerializeBinary.h"
#include "core/objects/docSerializeXML.h"
#include "platform/rtl/Streams.h"

TL_IMPLEMENT_CLASS(TdocTxtWriter, TdocUniformSerializationWriter)

namespace {

std::vector<std::string> Lines(const std::string &text) {
  TStringList l;
  l.SetText(text);
  return l.ToVector();
}

std::string Utf16Bytes(const std::string &utf8) {
  std::string out;
  for (char16_t c : tl::Utf8ToUtf16(utf8)) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

} // namespace

TdocTxtWriter::TdocTxtWriter(const std::string &fileName, const std::string &, IdocMessageSink *sink,
                             bool objectReferencing, int bufferSize)
    : TdocUniformSerializationWriter(sink, false), FStream(std::make_unique<TFileStream>(fileName, fmCreate)),
      FOut(FStream.get(), bufferSize) {
  Report(1100, "Create", {std::string(objectReferencing ? "on" : "off")});
  FHeader = std::make_unique<TdocSerializationHeader>(1, 0, 0, 0, objectReferencing);
  FObjectReferencing = objectReferencing;
}

TdocTxtWriter::~TdocTxtWriter() = default;

void TdocTxtWriter::Flush() { FOut.Flush(); }

void TdocTxtWriter::WriteText(const std::string &s) { FOut.Write(s.data(), s.size()); }

void TdocTxtWriter::WriteObject(const std::string &name, TObject *object) {
  Report(1205, "WriteObject", {name});
  WriteObjectToStream(name, object);
  Report(1208, "WriteObject", {name});
}

void TdocTxtWriter::WriteObjectToStream(const std::string &name, TObject *object) {
  if (!object) {
    Report(1206, "WriteObject", {name});
    return;
  }
  FIndent += ' ';
  if (FObjectReferencing && FReferences.FindByObject(object)) {
    Report(1207, "WriteObject", {name});
  } else {
    BeginObject(object);
    WriteObjectContent(name, object);
    EndObject(object);
  }
  FIndent.pop_back();
}

void TdocTxtWriter::WritePublishedProperties(TObject *object) {
  TdocPublishedPropertiesIterator it(object);
  while (it.HasNext()) {
    const TPropInfo *p = it.Next();
    if (!IsReadWriteProperty(*p)) {
      Report(1330, "WritePublishedProperties", {p->Name});
      continue;
    }
    switch (PropertyFamily(*p)) {
    case pfInteger: WriteIntegerProperty(p->Name, p->Get(object).AsInteger()); break;
    case pfChar: {
      // A char property may hand its value over as a one-letter text or as its code; either
      // way the byte itself is written, never the first digit of the code.
      const Variant v = p->Get(object);
      char c = '\0';
      if (v.IsString()) {
        const std::string s = v.AsString();
        if (!s.empty()) c = s[0];
      } else if (!v.IsNullOrEmpty()) {
        c = static_cast<char>(v.AsInteger());
      }
      WriteCharProperty(p->Name, c);
      break;
    }
    case pfBoolean: WriteBooleanProperty(p->Name, p->Get(object).AsBoolean()); break;
    case pfEnum: {
      // Enumerations are written as their ordinal, also when the property answers the name.
      const Variant v = p->Get(object);
      WriteEnumProperty(p->Name, v.IsString() ? GetEnumValue(*p, v.AsString()) : v.AsInteger());
      break;
    }
    case pfReal: WriteRealProperty(p->Name, p->Get(object).AsFloat()); break;
    case pfString: WriteStringProperty(p->Name, p->Get(object).AsString()); break;
    case pfWideString: WriteWideStringProperty(p->Name, p->Get(object).AsString()); break;
    case pfInt64: WriteInt64Property(p->Name, p->Get(object).AsInt64()); break;
    default: break;
    }
  }
}

void TdocTxtWriter::WriteItemStructure(const std::string &name, TdocItemStructure *container) {
  BeginWriteList(name);
  for (TObject *item : container->Snapshot()) WriteObjectElement(item);
  EndWriteList();
}

void TdocTxtWriter::WriteTreeItem(const std::string &, TdocTreeItem *item) {
  if (!item->Data()) WriteStringProperty("Name", item->Name());
  WriteObjectProperty("Object", item->Data());
  WriteObjectProperty("Children", item->Children());
}

void TdocTxtWriter::WriteStringProperty(const std::string &name, const std::string &value) {
  Report(1219, "WriteStringProperty", {name, std::string(sntString)});
  if (name == "Name") {
    if (!FAtLineStart) WriteText("\r\n");
    WriteText(FIndent);
    FContinuationIndent += "     ";
    FAtLineStart = false;
    WriteText(value);
  } else {
    std::string text = value;
    const std::vector<std::string> lines = Lines(value);
    if (lines.size() > 1) {
      text = lines[0] + "\r\n";
      for (size_t i = 1; i < lines.size(); ++i) text += FIndent + FContinuationIndent + lines[i] + "\r\n";
    }
    WriteText("=" + text);
    WriteText("\r\n");
    FAtLineStart = true;
    FContinuationIndent.clear();
  }
  Report(1220, "WriteStringProperty", {name, std::string(sntString)});
}

void TdocTxtWriter::WriteValue(const char *typeName, const std::string &name, const std::string &text) {
  Report(1219, "WriteProperty", {name, std::string(typeName)});
  WriteText(text);
  Report(1220, "WriteProperty", {name, std::string(typeName)});
}

void TdocTxtWriter::WriteElementValue(const char *typeName, const std::string &text) {
  Report(1221, "WriteElement", {std::string(typeName)});
  NextElementName();
  WriteText(text);
  Report(1223, "WriteElement", {std::string(typeName)});
}

void TdocTxtWriter::WriteWideStringProperty(const std::string &name, const std::string &value) {
  WriteValue(sntWideString, name, Utf16Bytes(value));
}
void TdocTxtWriter::WriteCharProperty(const std::string &name, char value) {
  WriteValue(sntChar, name, value ? std::string(1, value) : std::string());
}
void TdocTxtWriter::WriteBooleanProperty(const std::string &name, bool value) {
  WriteValue(sntBoolean, name, XMLBooleanText(value));
}
void TdocTxtWriter::WriteEnumProperty(const std::string &name, int32_t value) {
  WriteValue(sntEnumeration, name, std::to_string(value));
}
void TdocTxtWriter::WriteIntegerProperty(const std::string &name, int32_t value) {
  WriteValue(sntInteger, name, std::to_string(value));
}
void TdocTxtWriter::WriteInt64Property(const std::string &name, int64_t value) {
  WriteValue(sntInt64, name, std::to_string(value));
}
void TdocTxtWriter::WriteRealProperty(const std::string &name, double value) {
  WriteValue(sntReal, name, XMLRealText(value));
}

void TdocTxtWriter::WriteStringElement(const std::string &value) { WriteElementValue(sntString, value); }
void TdocTxtWriter::WriteWideStringElement(const std::string &value) {
  WriteElementValue(sntWideString, Utf16Bytes(value));
}
void TdocTxtWriter::WriteCharElement(char value) {
  WriteElementValue(sntChar, value ? std::string(1, value) : std::string());
}
void TdocTxtWriter::WriteBooleanElement(bool value) { WriteElementValue(sntBoolean, XMLBooleanText(value)); }
void TdocTxtWriter::WriteEnumElement(int32_t value) { WriteElementValue(sntEnumeration, std::to_string(value)); }
void TdocTxtWriter::WriteIntegerElement(int32_t value) { WriteElementValue(sntInteger, std::to_string(value)); }
void TdocTxtWriter::WriteInt64Element(int64_t value) { WriteElementValue(sntInt64, std::to_string(value)); }
void TdocTxtWriter::WriteRealElement(double value) { WriteElementValue(sntReal, XMLRealText(value)); }

void TdocTxtWriter::WriteObjectProperty(const std::string &name, TObject *object) {
  Report(1219, "WriteObjectProperty", {name, std::string(sntObject)});
  WriteObjectToStream(name, object);
  Report(1220, "WriteObjectProperty", {name, std::string(sntObject)});
}

void TdocTxtWriter::WriteObjectElement(TObject *object) {
  Report(1221, "WriteObjectElement", {std::string(sntObject)});
  const std::string name = NextElementName();
  WriteObjectToStream(name, object);
  Report(1223, "WriteObjectElement", {std::string(sntObject)});
}

void TdocTxtWriter::BeginWriteList(const std::string &name) {
  Report(1241, "BeginWriteList", {name});
  FElementCounters.Push();
  Report(1242, "BeginWriteList", {name});
}

void TdocTxtWriter::EndWriteList() {
  Report(1243, "EndWriteList");
  FElementCounters.Pop();
  Report(1244, "EndWriteList");
}
