// Object graphs the readers must refuse or clean up after: a stream that makes an object hold
// itself, hands out one object twice, or whose objects a container or a setter refuses. Each
// stream is written by hand in all three formats; the sanitizer build checks that nothing is
// freed twice and nothing is left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/objects/docList.h"
#include "core/objects/docSerializeBinary.h"
#include "core/objects/docSerializeTypedXML.h"
#include "core/objects/docSerializeXML.h"
#include "core/objects/docSets.h"
#include "platform/rtl/Streams.h"
#include "docSerializeTestTypes.h"

namespace {

using namespace sn_bytes;
void Obj(Bytes &b, uint8_t c, const std::string &name, int32_t id, const std::string &cls) {
  Code(b, c, name);
  I32(b, id);
  Str(b, cls);
}
void Int(Bytes &b, const std::string &name, int32_t v) {
  Code(b, 0x27, name);
  I32(b, v);
}
void ContainerHead(Bytes &b, int32_t size, const std::string &listName) {
  Int(b, "Size", size);
  Int(b, "BlockSize", 4);
  Code(b, 0x26, "RefCountEnabled");
  b.push_back(1);
  Code(b, 0x60, listName);
}

Bytes BinaryHeader() {
  Bytes b;
  Code(b, 0x00, "Header");
  Str(b, "TdocSerializationHeader");
  Code(b, 0x20, "Version");
  Str(b, "TdocVersion");
  Int(b, "Major", 1);
  Int(b, "Minor", 0);
  Int(b, "Release", 0);
  Int(b, "Deployment", 0);
  Code(b, 0x26, "ObjectReferencingOn");
  b.push_back(1);
  return b;
}

const char *const kXMLHeader = "<object name=\"Header\" type=\"TdocSerializationHeader\">"
                               "<object name=\"Version\" type=\"TdocVersion\">"
                               "<property name=\"Major\" type=\"Integer\" value=\"1\"/>"
                               "<property name=\"Minor\" type=\"Integer\" value=\"0\"/>"
                               "<property name=\"Release\" type=\"Integer\" value=\"0\"/>"
                               "<property name=\"Deployment\" type=\"Integer\" value=\"0\"/>"
                               "</object>"
                               "<property name=\"ObjectReferencingOn\" type=\"Boolean\" value=\"True\"/>"
                               "</object>";

const char *const kTypedHeader = "<TdocSerializationHeader name=\"Header\"><TdocVersion name=\"Version\">"
                                 "<Major type=\"Integer\">1</Major><Minor type=\"Integer\">0</Minor>"
                                 "<Release type=\"Integer\">0</Release><Deployment type=\"Integer\">0</Deployment>"
                                 "</TdocVersion><ObjectReferencingOn type=\"Boolean\">True</ObjectReferencingOn>"
                                 "</TdocSerializationHeader>";

const char *const kXMLContainerHead = "<property name=\"Size\" type=\"Integer\" value=\"2\"/>"
                                      "<property name=\"BlockSize\" type=\"Integer\" value=\"4\"/>"
                                      "<property name=\"RefCountEnabled\" type=\"Boolean\" value=\"True\"/>";
const char *const kTypedContainerHead = "<Size type=\"Integer\">2</Size><BlockSize type=\"Integer\">4</BlockSize>"
                                        "<RefCountEnabled type=\"Boolean\">True</RefCountEnabled>";

enum class TOutcome { Read, RefusedByReader, RefusedBySetter };

struct TGraphCase {
  const char *Title;
  Bytes Binary;          // after the header
  std::string XML;       // after the header
  std::string TypedXML;  // after the header
  std::vector<std::string> Roots; // read in this order; the last one gives the outcome
  TOutcome Outcome;
  int ValuesLeft; // TSnValue objects alive once the reads are done
};

std::vector<TGraphCase> Cases() {
  std::vector<TGraphCase> cases;
  {
    TGraphCase c{"a node whose link names itself", {}, {}, {}, {"N"}, TOutcome::RefusedByReader, 0};
    Obj(c.Binary, 0x00, "N", 0, "TSnNode");
    Code(c.Binary, 0x23, "Caption");
    Str(c.Binary, "a");
    Int(c.Binary, "Number", 1);
    Code(c.Binary, 0x22, "Link");
    I32(c.Binary, 0);
    c.XML = "<object name=\"N\" type=\"TSnNode\" id=\"0\"><property name=\"Caption\" type=\"String\" value=\"a\"/>"
            "<property name=\"Number\" type=\"Integer\" value=\"1\"/><reference name=\"Link\" id=\"0\"/></object>";
    c.TypedXML = "<TSnNode name=\"N\" id=\"0\"><Caption type=\"String\">a</Caption><Number type=\"Integer\">1</Number>"
                 "<TSnNode name=\"Link\" reference=\"True\" id=\"0\"/></TSnNode>";
    cases.push_back(c);
  }
  {
    // The list's second element is the list itself; its first element is read and must go too.
    TGraphCase c{"a list that holds itself", {}, {}, {}, {"L"}, TOutcome::RefusedByReader, 0};
    Obj(c.Binary, 0x00, "L", 0, "TdocList");
    ContainerHead(c.Binary, 2, "L");
    Obj(c.Binary, 0x40, "elt_0", 1, "TSnValue");
    Int(c.Binary, "Value", 5);
    Code(c.Binary, 0x42, "elt_1");
    I32(c.Binary, 0);
    c.Binary.push_back(0x80);
    c.XML = std::string("<object name=\"L\" type=\"TdocList\" id=\"0\">") + kXMLContainerHead +
            "<list name=\"L\"><object type=\"TSnValue\" id=\"1\"><property name=\"Value\" type=\"Integer\" "
            "value=\"5\"/></object><reference id=\"0\"/></list></object>";
    c.TypedXML = std::string("<TdocList name=\"L\" id=\"0\">") + kTypedContainerHead +
                 "<list name=\"L\"><TSnValue id=\"1\"><Value type=\"Integer\">5</Value></TSnValue>"
                 "<TdocList reference=\"True\" id=\"0\"/></list></TdocList>";
    cases.push_back(c);
  }
  {
    // The caller would get the same object twice and free it twice.
    TGraphCase c{"a second root naming the first", {}, {}, {}, {"A", "B"}, TOutcome::RefusedByReader, 1};
    Obj(c.Binary, 0x00, "A", 0, "TSnValue");
    Int(c.Binary, "Value", 7);
    Code(c.Binary, 0x02, "B");
    I32(c.Binary, 0);
    c.XML = "<object name=\"A\" type=\"TSnValue\" id=\"0\"><property name=\"Value\" type=\"Integer\" value=\"7\"/>"
            "</object><reference name=\"B\" id=\"0\"/>";
    c.TypedXML = "<TSnValue name=\"A\" id=\"0\"><Value type=\"Integer\">7</Value></TSnValue>"
                 "<TSnValue name=\"B\" reference=\"True\" id=\"0\"/>";
    cases.push_back(c);
  }
  {
    TGraphCase c{"a set refusing an equal value", {}, {}, {}, {"S"}, TOutcome::Read, 1};
    Obj(c.Binary, 0x00, "S", 0, "TdocSet");
    ContainerHead(c.Binary, 2, "S");
    Obj(c.Binary, 0x40, "elt_0", 1, "TSnValue");
    Int(c.Binary, "Value", 5);
    Obj(c.Binary, 0x40, "elt_1", 2, "TSnValue");
    Int(c.Binary, "Value", 5);
    c.Binary.push_back(0x80);
    const std::string value = "<property name=\"Value\" type=\"Integer\" value=\"5\"/>";
    c.XML = std::string("<object name=\"S\" type=\"TdocSet\" id=\"0\">") + kXMLContainerHead +
            "<list name=\"S\"><object type=\"TSnValue\" id=\"1\">" + value + "</object>" +
            "<object type=\"TSnValue\" id=\"2\">" + value + "</object></list></object>";
    c.TypedXML = std::string("<TdocSet name=\"S\" id=\"0\">") + kTypedContainerHead +
                 "<list name=\"S\"><TSnValue id=\"1\"><Value type=\"Integer\">5</Value></TSnValue>"
                 "<TSnValue id=\"2\"><Value type=\"Integer\">5</Value></TSnValue></list></TdocSet>";
    cases.push_back(c);
  }
  {
    // Child is typed TSnAllKinds: the setter refuses the value read.
    TGraphCase c{"a setter refusing the object read", {}, {}, {}, {"X"}, TOutcome::RefusedBySetter, 0};
    Obj(c.Binary, 0x00, "X", 0, "TSnAllKinds");
    Code(c.Binary, 0x23, "Text");
    Str(c.Binary, "");
    Code(c.Binary, 0x24, "Wide");
    I32(c.Binary, 0);
    Code(c.Binary, 0x25, "Letter");
    c.Binary.push_back('x');
    Code(c.Binary, 0x26, "Flag");
    c.Binary.push_back(0);
    Int(c.Binary, "Colour", 0);
    Int(c.Binary, "Count", 0);
    Code(c.Binary, 0x28, "Big");
    I32(c.Binary, 0);
    I32(c.Binary, 0);
    Code(c.Binary, 0x29, "Amount");
    I32(c.Binary, 0);
    I32(c.Binary, 0);
    Obj(c.Binary, 0x20, "Child", 1, "TSnValue");
    Int(c.Binary, "Value", 3);
    c.XML = "<object name=\"X\" type=\"TSnAllKinds\" id=\"0\"><object name=\"Child\" type=\"TSnValue\" id=\"1\">"
            "<property name=\"Value\" type=\"Integer\" value=\"3\"/></object></object>";
    c.TypedXML = "<TSnAllKinds name=\"X\" id=\"0\"><TSnValue name=\"Child\" id=\"1\">"
                 "<Value type=\"Integer\">3</Value></TSnValue></TSnAllKinds>";
    cases.push_back(c);
  }
  {
    // A tree node's parent is a link and holds nothing: an object written there would be
    // left to no one.
    TGraphCase c{"a tree whose parent link is a new object", {}, {}, {}, {"T"}, TOutcome::RefusedByReader, 0};
    Obj(c.Binary, 0x00, "T", 0, "TdocTreeSet");
    Code(c.Binary, 0x23, "Name");
    Str(c.Binary, "Root");
    Code(c.Binary, 0x21, "Object");
    Code(c.Binary, 0x22, "Tree");
    I32(c.Binary, 0);
    Obj(c.Binary, 0x20, "Parent", 1, "TSnValue");
    Int(c.Binary, "Value", 1);
    c.XML = "<object name=\"T\" type=\"TdocTreeSet\" id=\"0\"><property name=\"Name\" type=\"String\" value=\"Root\"/>"
            "<object name=\"Object\" value=\"nil\"/><reference name=\"Tree\" id=\"0\"/>"
            "<object name=\"Parent\" type=\"TSnValue\" id=\"1\"><property name=\"Value\" type=\"Integer\" "
            "value=\"1\"/></object></object>";
    c.TypedXML = "<TdocTreeSet name=\"T\" id=\"0\"><Name type=\"String\">Root</Name><nil name=\"Object\"/>"
                 "<TdocTreeSet name=\"Tree\" reference=\"True\" id=\"0\"/>"
                 "<TSnValue name=\"Parent\" id=\"1\"><Value type=\"Integer\">1</Value></TSnValue></TdocTreeSet>";
    cases.push_back(c);
  }
  return cases;
}

// Reads the roots of a case and checks the outcome and what is left alive.
void RunCase(const TGraphCase &c, TdocUniformSerializationReader &r, const TSnSink &sink, const std::string &format) {
  SCOPED_TRACE(format + ": " + c.Title);
  std::vector<TObject *> results;
  for (size_t i = 0; i < c.Roots.size(); ++i) {
    const bool last = i + 1 == c.Roots.size();
    if (!last || c.Outcome == TOutcome::Read) {
      TObject *o = r.ReadObject(c.Roots[i]);
      EXPECT_NE(o, nullptr);
      results.push_back(o);
    } else if (c.Outcome == TOutcome::RefusedByReader) {
      EXPECT_THROW(results.push_back(r.ReadObject(c.Roots[i])), EdocSerializationError);
      EXPECT_TRUE(sink.Has(3523));
    } else {
      EXPECT_THROW(results.push_back(r.ReadObject(c.Roots[i])), Exception);
    }
  }
  EXPECT_EQ(TSnValue::Live, c.ValuesLeft);
  if (c.Outcome == TOutcome::Read) {
    auto *set = dynamic_cast<TdocItemStructure *>(results.back());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetCount(), 1);
  }
  for (TObject *o : results) TdocItem::FreeOrRelease(o);
  EXPECT_EQ(TSnValue::Live, 0);
}

} // namespace

TEST(ReadersRefuseBadGraphs, BinaryStreams) {
  for (const TGraphCase &c : Cases()) {
    Bytes b = BinaryHeader();
    b.insert(b.end(), c.Binary.begin(), c.Binary.end());
    TMemoryStream ms;
    ms.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
    ms.SetPosition(0);
    TSnSink sink;
    TdocBinaryReader r(&ms, &sink);
    RunCase(c, r, sink, "binary");
  }
}

TEST(ReadersRefuseBadGraphs, XMLFiles) {
  const std::string file = TempFile("graph.xml");
  for (const TGraphCase &c : Cases()) {
    WriteAll(file, std::string("<root name=\"R\">") + kXMLHeader + c.XML + "</root>");
    TSnSink sink;
    TdocXMLReader r(file, "R", &sink);
    ASSERT_TRUE(r.ObjectReferencing());
    RunCase(c, r, sink, "XML");
  }
}

TEST(ReadersRefuseBadGraphs, TypedXMLFiles) {
  const std::string file = TempFile("graph-typed.xml");
  for (const TGraphCase &c : Cases()) {
    WriteAll(file, std::string("<root name=\"R\">") + kTypedHeader + c.TypedXML + "</root>");
    TSnSink sink;
    TdocTypedXMLReader r(file, "R", &sink);
    ASSERT_TRUE(r.ObjectReferencing());
    RunCase(c, r, sink, "typed XML");
  }
}

// An XML file may be read by name more than once: each read is a graph of its own, so freeing
// one leaves the other whole.
TEST(ReadersRefuseBadGraphs, XMLObjectReadTwiceGivesTwoGraphs) {
  const std::string file = TempFile("twice.xml");
  auto *list = new TdocList(0, 4, true);
  auto *v = new TSnValue(4);
  list->Add(v);
  list->Add(v);
  {
    TdocXMLWriter w(file, "R", nullptr, true);
    w.WriteObject("L", list);
    w.Flush();
  }
  TdocItem::FreeOrRelease(list);
  TdocXMLReader r(file, "R", nullptr);
  auto *first = dynamic_cast<TdocList *>(r.ReadObject("L"));
  auto *second = dynamic_cast<TdocList *>(r.ReadObject("L"));
  ASSERT_TRUE(first && second);
  ASSERT_EQ(second->GetCount(), 2);
  EXPECT_NE(first->GetItemAt(0), second->GetItemAt(0));
  EXPECT_EQ(second->GetItemAt(0), second->GetItemAt(1));
  TdocItem::FreeOrRelease(first);
  EXPECT_EQ(dynamic_cast<TSnValue *>(second->GetItemAt(1))->Value(), 4);
  TdocItem::FreeOrRelease(second);
  EXPECT_EQ(TSnValue::Live, 0);
}
