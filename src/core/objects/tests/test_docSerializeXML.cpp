#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/objects/docList.h"
#include "core/objects/docSerializeTypedXML.h"
#include "core/objects/docSerializeXML.h"
#include "docSerializeTestTypes.h"

namespace {

const char *const kHeaderOn =
    "  <object name=\"Header\" type=\"TdocSerializationHeader\">\r\n"
    "    <object name=\"Version\" type=\"TdocVersion\">\r\n"
    "      <property name=\"Major\" type=\"Integer\" value=\"1\"/>\r\n"
    "      <property name=\"Minor\" type=\"Integer\" value=\"0\"/>\r\n"
    "      <property name=\"Release\" type=\"Integer\" value=\"0\"/>\r\n"
    "      <property name=\"Deployment\" type=\"Integer\" value=\"0\"/>\r\n"
    "    </object>\r\n"
    "    <property name=\"ObjectReferencingOn\" type=\"Boolean\" value=\"True\"/>\r\n"
    "  </object>\r\n";

struct CommaSeparators {
  TFormatSettings saved = FormatSettings;
  CommaSeparators() { FormatSettings.DecimalSeparator = ','; }
  ~CommaSeparators() { FormatSettings = saved; }
};

} // namespace

TEST(XMLFormat, DocumentLayoutIsExact) {
  CommaSeparators commas;
  const std::string file = TempFile("layout.xml");
  auto *obj = new TSnAllKinds();
  obj->SetText("a<b & \"c\"");
  obj->SetLetter('x');
  obj->SetFlag(true);
  obj->SetColour(2);
  obj->SetCount(-7);
  obj->SetBig(12345678901LL);
  obj->SetAmount(2.5);
  {
    TdocXMLWriter w(file, "Test Root", nullptr, true);
    w.WriteObject("Obj", obj);
    w.Flush();
  }
  const std::string expected =
      std::string("<root name=\"Test Root\">\r\n") + kHeaderOn +
      "  <object name=\"Obj\" type=\"TSnAllKinds\" id=\"0\">\r\n"
      "    <property name=\"Text\" type=\"String\" value=\"a&lt;b &amp; &quot;c&quot;\"/>\r\n"
      "    <property name=\"Wide\" type=\"WideString\" value=\"\"/>\r\n"
      "    <property name=\"Letter\" type=\"Char\" value=\"x\"/>\r\n"
      "    <property name=\"Flag\" type=\"Boolean\" value=\"True\"/>\r\n"
      "    <property name=\"Colour\" type=\"Enumeration\" value=\"2\"/>\r\n"
      "    <property name=\"Count\" type=\"Integer\" value=\"-7\"/>\r\n"
      "    <property name=\"Big\" type=\"Int64\" value=\"12345678901\"/>\r\n"
      "    <property name=\"Amount\" type=\"Real\" value=\"2,5\"/>\r\n"
      "    <object name=\"Child\" value=\"nil\"/>\r\n"
      "  </object>\r\n"
      "</root>";
  EXPECT_EQ(ReadAll(file), expected);

  TSnSink sink;
  TdocXMLReader r(file, "Test Root", &sink);
  EXPECT_TRUE(r.Loaded());
  EXPECT_TRUE(r.ObjectReferencing());
  std::unique_ptr<TSnAllKinds> back(dynamic_cast<TSnAllKinds *>(r.ReadObject("Obj")));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Text(), "a<b & \"c\"");
  EXPECT_EQ(back->Letter(), 'x');
  EXPECT_TRUE(back->Flag());
  EXPECT_EQ(back->Colour(), 2);
  EXPECT_EQ(back->Count(), -7);
  EXPECT_EQ(back->Big(), 12345678901LL);
  EXPECT_EQ(back->Amount(), 2.5);
  EXPECT_EQ(sink.Errors(), 0);
  TdocItem::FreeOrRelease(obj);
}

TEST(XMLFormat, ListsReferencesAndFlushTwice) {
  const std::string file = TempFile("list.xml");
  auto *list = new TdocList(0, 4, true);
  auto *n = new TSnNode();
  n->SetNumber(3);
  list->Add(n);
  list->Add(n);
  {
    TdocXMLWriter w(file, "R", nullptr, true);
    w.WriteObject("L", list);
    w.Flush();
    w.Flush(); // the closing line break is taken out again after each save
  }
  const std::string expected = std::string("<root name=\"R\">\r\n") + kHeaderOn +
                               "  <object name=\"L\" type=\"TdocList\" id=\"0\">\r\n"
                               "    <property name=\"Size\" type=\"Integer\" value=\"2\"/>\r\n"
                               "    <property name=\"BlockSize\" type=\"Integer\" value=\"4\"/>\r\n"
                               "    <property name=\"RefCountEnabled\" type=\"Boolean\" value=\"True\"/>\r\n"
                               "    <list name=\"L\">\r\n"
                               "      <object type=\"TSnNode\" id=\"1\">\r\n"
                               "        <property name=\"Caption\" type=\"String\" value=\"\"/>\r\n"
                               "        <property name=\"Number\" type=\"Integer\" value=\"3\"/>\r\n"
                               "        <object name=\"Link\" value=\"nil\"/>\r\n"
                               "      </object>\r\n"
                               "      <reference id=\"1\"/>\r\n"
                               "    </list>\r\n"
                               "  </object>\r\n"
                               "</root>";
  EXPECT_EQ(ReadAll(file), expected);

  TdocXMLReader r(file, "R", nullptr);
  auto *back = dynamic_cast<TdocList *>(r.ReadObject("L"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetCount(), 2);
  EXPECT_EQ(back->GetItemAt(0), back->GetItemAt(1));
  EXPECT_EQ(dynamic_cast<TSnNode *>(back->GetItemAt(0))->Number(), 3);
  TdocItem::FreeOrRelease(back);
  TdocItem::FreeOrRelease(list);
}

TEST(XMLFormat, TreeRoundTripsWithLinks) {
  const std::string file = TempFile("tree.xml");
  auto *tree = new TdocTreeSet("Top", nullptr);
  tree->AddChild("B", nullptr);
  tree->AddChild("A", nullptr);
  tree->FindChild("A")->AddChild("C", nullptr);
  {
    TdocXMLWriter w(file, "R", nullptr, true);
    w.WriteObject("T", tree);
    w.Flush();
  }
  TdocXMLReader r(file, "R", nullptr);
  auto *back = dynamic_cast<TdocTreeSet *>(r.ReadObject("T"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Name(), "Top");
  TdocTreeItem *c = back->FindChild("A.C");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetPath(), "Top.A.C");
  EXPECT_EQ(c->TreeSet(), back);
  EXPECT_EQ(c->Parent(), back->FindChild("A"));
  EXPECT_EQ(back->GetChildCount(), 2);
  TdocItem::FreeOrRelease(back);
  TdocItem::FreeOrRelease(tree);
}

TEST(XMLReading, PropertiesMayBeReorderedByHand) {
  const std::string file = TempFile("reorder.xml");
  WriteAll(file, std::string("<root name=\"R\">") + kHeaderOn +
                     "<object name=\"N\" type=\"TSnNode\" id=\"0\">"
                     "<property name=\"Number\" type=\"Integer\" value=\"8\"/>"
                     "<object name=\"Link\" value=\"nil\"/>"
                     "<property name=\"Caption\" type=\"String\" value=\"x\"/>"
                     "</object></root>");
  TSnSink sink;
  TdocXMLReader r(file, "R", &sink);
  std::unique_ptr<TSnNode> n(dynamic_cast<TSnNode *>(r.ReadObject("N")));
  ASSERT_TRUE(n);
  EXPECT_EQ(n->Number(), 8);
  EXPECT_EQ(n->Caption(), "x");
  EXPECT_EQ(sink.Errors(), 0);
}

TEST(XMLReading, BadValuesAndMissingPartsAreReported) {
  const std::string file = TempFile("bad.xml");
  WriteAll(file, std::string("<root name=\"R\">") + kHeaderOn +
                     "<object name=\"A\" type=\"TSnAllKinds\" id=\"0\">"
                     "<property name=\"Flag\" type=\"Boolean\" value=\"true\"/>"
                     "<property name=\"Count\" type=\"String\" value=\"5\"/>"
                     "<property name=\"Letter\" type=\"Char\" value=\"xy\"/>"
                     "</object>"
                     "<object name=\"U\" type=\"TNoSuchClass\" id=\"1\"/>"
                     "</root>");
  TSnSink sink;
  TdocXMLReader r(file, "R", &sink);
  std::unique_ptr<TSnAllKinds> a(dynamic_cast<TSnAllKinds *>(r.ReadObject("A")));
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->Flag());
  EXPECT_TRUE(sink.HasText(3537, "Error interpreting value 'true' as type 'Boolean'."));
  EXPECT_TRUE(sink.HasText(3537, "Error interpreting value 'xy' as type 'Char'."));
  EXPECT_EQ(sink.TextOf(3528), "Cannot read property: incorrect type 'String' for property 'Count', expected 'Integer'.");
  EXPECT_EQ(sink.TextOf(3524), "Cannot read property: no such property 'Text'.");
  EXPECT_EQ(a->Letter(), '\0');
  EXPECT_EQ(r.ReadObject("U"), nullptr);
  EXPECT_EQ(sink.TextOf(3522), "Metaclass 'TNoSuchClass' unregistered: instance cannot be instantiated.");
  EXPECT_EQ(r.ReadObject("Missing"), nullptr);
  EXPECT_EQ(sink.TextOf(3523), "Cannot read top level object: no such object 'Missing'.");
}

TEST(XMLReading, FilesThatDoNotLoad) {
  struct Case {
    const char *Content;
    int Expected;
  };
  const Case cases[] = {
      {"<root name=\"R\"><object", 4300},
      {"<root name=\"Other\"></root>", 4310},
      {"<a><root name=\"R\"/><root name=\"R\"/></a>", 4310},
  };
  int i = 0;
  for (const Case &c : cases) {
    const std::string file = TempFile("load" + std::to_string(i++) + ".xml");
    WriteAll(file, c.Content);
    TSnSink sink;
    TdocXMLReader r(file, "R", &sink);
    EXPECT_FALSE(r.Loaded()) << c.Content;
    EXPECT_TRUE(sink.Has(c.Expected)) << c.Content;
    EXPECT_TRUE(sink.Has(3550)) << c.Content;
    EXPECT_EQ(r.ReadObject("X"), nullptr);
  }
  TSnSink sink;
  TdocXMLReader r(TempFile("does-not-exist.xml"), "R", &sink);
  EXPECT_TRUE(sink.Has(4300));
  EXPECT_EQ(sink.TextOf(4300).rfind("Error loading XML file '", 0), 0u);
}

TEST(XMLReading, OldHeaderSwitchesReferencingOff) {
  const std::string file = TempFile("old.xml");
  std::string header = kHeaderOn;
  header.replace(header.find("\"Major\" type=\"Integer\" value=\"1\""), 32, "\"Major\" type=\"Integer\" value=\"0\"");
  header.replace(header.find("\"Minor\" type=\"Integer\" value=\"0\""), 32, "\"Minor\" type=\"Integer\" value=\"9\"");
  WriteAll(file, "<root name=\"R\">" + header + "</root>");
  TSnSink sink;
  TdocXMLReader r(file, "R", &sink);
  EXPECT_FALSE(r.ObjectReferencing());
  EXPECT_EQ(sink.TextOf(3554), "Error reading header: version 0.9.0 not supported.");
}

TEST(XMLWriting, SaveErrorReachesTheCaller) {
  TdocXMLWriter w("/nonexistent-folder/x/y.xml", "R", nullptr, true);
  EXPECT_THROW(w.Flush(), EFCreateError);
}

TEST(TypedXMLFormat, DocumentLayoutIsExact) {
  const std::string file = TempFile("typed.xml");
  auto *list = new TdocList(0, 4, true);
  auto *n = new TSnNode();
  n->SetCaption("line1\r\nline2");
  list->Add(n);
  list->Add(nullptr);
  {
    TdocTypedXMLWriter w(file, "docSerialize XML File", nullptr, true);
    w.WriteObject("L", list);
    w.Flush();
  }
  const std::string expected = "<root name=\"docSerialize XML File\">\r\n"
                               "  <TdocSerializationHeader name=\"Header\">\r\n"
                               "    <TdocVersion name=\"Version\">\r\n"
                               "      <Major type=\"Integer\">1</Major>\r\n"
                               "      <Minor type=\"Integer\">0</Minor>\r\n"
                               "      <Release type=\"Integer\">0</Release>\r\n"
                               "      <Deployment type=\"Integer\">0</Deployment>\r\n"
                               "    </TdocVersion>\r\n"
                               "    <ObjectReferencingOn type=\"Boolean\">True</ObjectReferencingOn>\r\n"
                               "  </TdocSerializationHeader>\r\n"
                               "  <TdocList name=\"L\" id=\"0\">\r\n"
                               "    <Size type=\"Integer\">2</Size>\r\n"
                               "    <BlockSize type=\"Integer\">4</BlockSize>\r\n"
                               "    <RefCountEnabled type=\"Boolean\">True</RefCountEnabled>\r\n"
                               "    <list name=\"L\">\r\n"
                               "      <TSnNode id=\"1\">\r\n"
                               "        <Caption type=\"String\">line1\r\nline2</Caption>\r\n"
                               "        <Number type=\"Integer\">0</Number>\r\n"
                               "        <nil name=\"Link\"/>\r\n"
                               "      </TSnNode>\r\n"
                               "      <nil/>\r\n"
                               "    </list>\r\n"
                               "  </TdocList>\r\n"
                               "</root>";
  EXPECT_EQ(ReadAll(file), expected);

  TSnSink sink;
  TdocTypedXMLReader r(file, "docSerialize XML File", &sink);
  EXPECT_TRUE(r.ObjectReferencing());
  auto *back = dynamic_cast<TdocList *>(r.ReadObject("L"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetCount(), 1); // the nil element is dropped
  EXPECT_EQ(dynamic_cast<TSnNode *>(back->First())->Caption(), "line1\r\nline2");
  EXPECT_EQ(sink.Errors(), 0);
  TdocItem::FreeOrRelease(back);
  TdocItem::FreeOrRelease(list);
}

TEST(TypedXMLReading, ElementTypesAndNameAttributes) {
  const std::string file = TempFile("typed-elements.xml");
  WriteAll(file, "<root name=\"R\">"
                 "<TdocSerializationHeader name=\"Header\"><TdocVersion name=\"Version\">"
                 "<Major type=\"Integer\">1</Major><Minor type=\"Integer\">0</Minor>"
                 "<Release type=\"Integer\">0</Release><Deployment type=\"Integer\">0</Deployment>"
                 "</TdocVersion><ObjectReferencingOn type=\"Boolean\">False</ObjectReferencingOn>"
                 "</TdocSerializationHeader>"
                 "<TSnNode name=\"N\"><Other name=\"Number\" type=\"Integer\">4</Other>"
                 "<Number type=\"Integer\">9</Number></TSnNode>"
                 "<list name=\"Items\"><Integer>5</Integer><Integer>6</Integer></list>"
                 "</root>");
  TSnSink sink;
  TdocTypedXMLReader r(file, "R", &sink);
  EXPECT_FALSE(r.ObjectReferencing());
  std::unique_ptr<TSnNode> n(dynamic_cast<TSnNode *>(r.ReadObject("N")));
  ASSERT_TRUE(n);
  // The element with the name attribute wins over the element named Number.
  EXPECT_EQ(n->Number(), 4);

  r.BeginReadList("Items");
  EXPECT_FALSE(r.EndOfList());
  EXPECT_EQ(r.ReadIntegerElement(), 5);
  EXPECT_EQ(r.ReadStringElement(), "");
  EXPECT_EQ(sink.TextOf(3533), "Cannot read element: incorrect type 'Integer' for element 'elt_1', expected: 'String'.");
  EXPECT_TRUE(r.EndOfList());
}

TEST(TypedXMLReading, PlainFileYieldsNoObjects) {
  const std::string file = TempFile("plain-for-typed.xml");
  auto *n = new TSnNode();
  {
    TdocXMLWriter w(file, "R", nullptr, true);
    w.WriteObject("N", n);
    w.Flush();
  }
  TSnSink sink;
  TdocTypedXMLReader r(file, "R", &sink);
  EXPECT_TRUE(sink.Has(3522));
  EXPECT_TRUE(sink.Has(3550));
  EXPECT_EQ(r.ReadObject("N"), nullptr);
  TdocItem::FreeOrRelease(n);
}
