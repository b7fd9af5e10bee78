#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/docList.h"
#include "core/objects/docSerializeBinary.h"
#include "platform/rtl/Streams.h"
#include "docSerializeTestTypes.h"

namespace {

using namespace sn_bytes;

Bytes HeaderBytes(bool referencing) {
  Bytes b;
  Code(b, 0x00, "Header");
  Str(b, "TdocSerializationHeader");
  Code(b, 0x20, "Version");
  Str(b, "TdocVersion");
  Code(b, 0x27, "Major");
  I32(b, 1);
  Code(b, 0x27, "Minor");
  I32(b, 0);
  Code(b, 0x27, "Release");
  I32(b, 0);
  Code(b, 0x27, "Deployment");
  I32(b, 0);
  Code(b, 0x26, "ObjectReferencingOn");
  b.push_back(referencing ? 1 : 0);
  return b;
}

Bytes StreamBytes(TMemoryStream &ms) {
  Bytes b(static_cast<size_t>(ms.Size()));
  ms.SetPosition(0);
  if (!b.empty()) ms.ReadBuffer(b.data(), static_cast<int64_t>(b.size()));
  return b;
}

void LoadBytes(TMemoryStream &ms, const Bytes &b) {
  ms.SetSize(0);
  if (!b.empty()) ms.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
  ms.SetPosition(0);
}

// Counts the stream writes, and can refuse bytes.
class TCountingStream : public TMemoryStream {
public:
  int Writes = 0;
  int64_t Limit = -1;
  int64_t Write(const void *buffer, int64_t count) override {
    ++Writes;
    if (Limit >= 0) count = std::min(count, Limit);
    return TMemoryStream::Write(buffer, count);
  }
};

} // namespace

TEST(BinaryFormat, HeaderIsTheHandWrittenBytes) {
  for (bool referencing : {true, false}) {
    TMemoryStream ms;
    {
      TdocBinaryWriter w(&ms, nullptr, referencing);
      w.Flush();
    }
    const Bytes expected = HeaderBytes(referencing);
    EXPECT_EQ(expected.size(), 153u);
    EXPECT_EQ(StreamBytes(ms), expected);
  }
}

TEST(BinaryFormat, ObjectWithValuePropertiesIsTheHandWrittenBytes) {
  TMemoryStream ms;
  auto *obj = new TSnAllKinds();
  obj->SetText("ab");
  obj->SetWide("\xC3\xA9"); // e acute, one UTF-16 unit
  obj->SetLetter('x');
  obj->SetFlag(true);
  obj->SetColour(2);
  obj->SetCount(-2);
  obj->SetBig(0x0102030405060708LL);
  obj->SetAmount(1.5);
  {
    TdocBinaryWriter w(&ms, nullptr, true);
    w.WriteObject("Obj", obj);
    w.Flush();
  }
  Bytes e = HeaderBytes(true);
  Code(e, 0x00, "Obj");
  I32(e, 0); // the first object gets id 0
  Str(e, "TSnAllKinds");
  Code(e, 0x23, "Text");
  Str(e, "ab");
  Code(e, 0x24, "Wide");
  I32(e, 1);
  e.push_back(0xE9);
  e.push_back(0x00);
  Code(e, 0x25, "Letter");
  e.push_back('x');
  Code(e, 0x26, "Flag");
  e.push_back(1);
  Code(e, 0x27, "Colour");
  I32(e, 2);
  Code(e, 0x27, "Count");
  I32(e, -2);
  Code(e, 0x28, "Big");
  for (uint8_t v : {8, 7, 6, 5, 4, 3, 2, 1}) e.push_back(v);
  Code(e, 0x29, "Amount");
  for (uint8_t v : {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}) e.push_back(v); // 1.5
  Code(e, 0x21, "Child"); // nil object property
  EXPECT_EQ(StreamBytes(ms), e);
  TdocItem::FreeOrRelease(obj);

  // And back, from the hand-written bytes.
  LoadBytes(ms, e);
  TdocBinaryReader r(&ms, nullptr);
  ASSERT_TRUE(r.Header());
  EXPECT_EQ(r.Header()->Version()->VersionText(), "1.0.0");
  EXPECT_TRUE(r.ObjectReferencing());
  std::unique_ptr<TSnAllKinds> back(dynamic_cast<TSnAllKinds *>(r.ReadObject("Obj")));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Text(), "ab");
  EXPECT_EQ(back->Wide(), "\xC3\xA9");
  EXPECT_EQ(back->Letter(), 'x');
  EXPECT_TRUE(back->Flag());
  EXPECT_EQ(back->Colour(), 2);
  EXPECT_EQ(back->Count(), -2);
  EXPECT_EQ(back->Big(), 0x0102030405060708LL);
  EXPECT_EQ(back->Amount(), 1.5);
  EXPECT_EQ(back->Child(), nullptr);
}

TEST(BinaryFormat, ContainerWritesSizeBlockSizeAndAList) {
  TMemoryStream ms;
  auto *list = new TdocList(0, 7, true);
  auto *node = new TSnNode();
  node->SetCaption("c");
  node->SetNumber(5);
  list->Add(node);
  {
    TdocBinaryWriter w(&ms, nullptr, true);
    w.WriteObject("L", list);
    w.Flush();
  }
  Bytes e = HeaderBytes(true);
  Code(e, 0x00, "L");
  I32(e, 0);
  Str(e, "TdocList");
  Code(e, 0x27, "Size");
  I32(e, 1);
  Code(e, 0x27, "BlockSize");
  I32(e, 7);
  Code(e, 0x26, "RefCountEnabled");
  e.push_back(1);
  Code(e, 0x60, "L");
  Code(e, 0x40, "elt_0");
  I32(e, 1);
  Str(e, "TSnNode");
  Code(e, 0x23, "Caption");
  Str(e, "c");
  Code(e, 0x27, "Number");
  I32(e, 5);
  Code(e, 0x21, "Link");
  e.push_back(0x80);
  EXPECT_EQ(StreamBytes(ms), e);
  TdocItem::FreeOrRelease(list);

  LoadBytes(ms, e);
  TdocBinaryReader r(&ms, nullptr);
  auto *back = dynamic_cast<TdocList *>(r.ReadObject("L"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetCount(), 1);
  EXPECT_EQ(back->GrowStep(), 7);
  auto *n = dynamic_cast<TSnNode *>(back->First());
  ASSERT_TRUE(n);
  EXPECT_EQ(n->Caption(), "c");
  EXPECT_EQ(n->Number(), 5);
  TdocItem::FreeOrRelease(back);
}

TEST(BinaryFormat, EmptyContainerEndsItsListAtOnce) {
  TMemoryStream ms;
  auto *list = new TdocList();
  {
    TdocBinaryWriter w(&ms, nullptr, true);
    w.WriteObject("L", list);
    w.Flush();
  }
  Bytes e = StreamBytes(ms);
  ASSERT_GE(e.size(), 2u);
  EXPECT_EQ(e.back(), 0x80);
  EXPECT_EQ(e[e.size() - 7], 0x60); // list begin with the name "L", then the end
  ms.SetPosition(0);
  TdocBinaryReader r(&ms, nullptr);
  auto *back = dynamic_cast<TdocList *>(r.ReadObject("L"));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->IsEmpty());
  TdocItem::FreeOrRelease(back);
  TdocItem::FreeOrRelease(list);
}

TEST(BinaryFormat, SharedObjectIsWrittenOnceThenReferenced) {
  TMemoryStream ms;
  auto *shared = new TdocIntegerItem(9);
  auto *list = new TdocList();
  list->Add(shared);
  list->Add(shared);
  {
    TdocBinaryWriter w(&ms, nullptr, true);
    w.WriteObject("L", list);
    w.Flush();
  }
  Bytes all = StreamBytes(ms);
  Bytes ref;
  Code(ref, 0x42, "elt_1");
  I32(ref, 1);
  ref.push_back(0x80);
  ASSERT_GE(all.size(), ref.size());
  EXPECT_TRUE(std::equal(ref.begin(), ref.end(), all.end() - static_cast<long>(ref.size())));

  ms.SetPosition(0);
  TdocBinaryReader r(&ms, nullptr);
  auto *back = dynamic_cast<TdocList *>(r.ReadObject("L"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetCount(), 2);
  EXPECT_EQ(back->GetItemAt(0), back->GetItemAt(1));
  TdocItem::FreeOrRelease(back);
  TdocItem::FreeOrRelease(list);
}

TEST(BinaryFormat, TreeParentIsAReferenceBlock) {
  TMemoryStream ms;
  auto *tree = new TdocTreeSet("Root", nullptr);
  auto *data = new TSnNode();
  data->SetNumber(1);
  ASSERT_TRUE(tree->AddChild("A", data));
  {
    TdocBinaryWriter w(&ms, nullptr, true);
    w.WriteObject("T", tree);
    w.Flush();
  }
  Bytes all = StreamBytes(ms);
  Bytes parentRef;
  Code(parentRef, 0x22, "Parent");
  I32(parentRef, 0);
  EXPECT_NE(std::search(all.begin(), all.end(), parentRef.begin(), parentRef.end()), all.end());

  ms.SetPosition(0);
  TdocBinaryReader r(&ms, nullptr);
  auto *back = dynamic_cast<TdocTreeSet *>(r.ReadObject("T"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Name(), "Root");
  EXPECT_EQ(back->TreeSet(), back);
  EXPECT_EQ(back->Parent(), nullptr);
  TdocTreeItem *a = back->FindChild("A");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Parent(), back);
  EXPECT_EQ(a->TreeSet(), back);
  ASSERT_TRUE(dynamic_cast<TSnNode *>(a->Data()));
  EXPECT_EQ(dynamic_cast<TSnNode *>(a->Data())->Number(), 1);
  TdocItem::FreeOrRelease(back);
  TdocItem::FreeOrRelease(tree);
}

TEST(BinaryFormat, TreeWithReferencingOffIsRefusedInsteadOfLooping) {
  TMemoryStream ms;
  auto *tree = new TdocTreeSet("Root", nullptr);
  tree->AddChild("A", nullptr);
  TdocBinaryWriter w(&ms, nullptr, false);
  EXPECT_THROW(w.WriteObject("T", tree), EdocSerializationError);
  TdocItem::FreeOrRelease(tree);
}

TEST(BinaryFormat, LongStringIsSplitOverBufferWritesAndReadsBackWhole) {
  TCountingStream ms;
  auto *obj = new TSnAllKinds();
  obj->SetText(std::string(40000, 'q'));
  {
    TdocBinaryWriter w(&ms, nullptr, true, 32768);
    w.WriteObject("Obj", obj);
    w.Flush();
  }
  EXPECT_EQ(ms.Writes, 2);
  ms.SetPosition(0);
  TdocBinaryReader r(&ms, nullptr, 32768);
  std::unique_ptr<TSnAllKinds> back(dynamic_cast<TSnAllKinds *>(r.ReadObject("Obj")));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Text(), std::string(40000, 'q'));
  TdocItem::FreeOrRelease(obj);
}

TEST(BinaryFormat, StreamRefusingBytesRaisesOnFlush) {
  TCountingStream ms;
  ms.Limit = 10;
  TdocBinaryWriter w(&ms, nullptr, true);
  try {
    w.Flush();
    FAIL() << "no error";
  } catch (const EReadError &e) {
    EXPECT_STREQ(e.what(), "Only 10 bytes could be written, 153 bytes were expected to be written.");
  }
}

TEST(BinaryReading, HeaderOnlyStreamThenEndOfStream) {
  TMemoryStream ms;
  LoadBytes(ms, HeaderBytes(false));
  TdocBinaryReader r(&ms, nullptr);
  ASSERT_TRUE(r.Header());
  EXPECT_FALSE(r.Header()->ObjectReferencingOn());
  EXPECT_FALSE(r.ObjectReferencing());
  EXPECT_THROW(r.ReadObject("X"), EReadError);
}

TEST(BinaryReading, EmptyStreamFailsInCreate) {
  TMemoryStream ms;
  try {
    TdocBinaryReader r(&ms, nullptr);
    FAIL() << "no error";
  } catch (const EReadError &e) {
    EXPECT_STREQ(e.what(), "No more bytes could read from the stream, 1 bytes were expected still to be read.");
  }
}

TEST(BinaryReading, CutOffBlobRaisesAndLeavesNothingBehind) {
  TMemoryStream ms;
  auto *list = new TdocList();
  for (int i = 0; i < 5; ++i) list->Add(new TdocIntegerItem(i));
  {
    TdocBinaryWriter w(&ms, nullptr, true);
    w.WriteObject("L", list);
    w.Flush();
  }
  Bytes all = StreamBytes(ms);
  TdocItem::FreeOrRelease(list);
  // Every cut inside the object raises the end-of-stream error; nothing leaks (the sanitizer
  // build checks the objects built half way are disposed of).
  for (size_t cut = 154; cut < all.size(); cut += 7) {
    LoadBytes(ms, Bytes(all.begin(), all.begin() + static_cast<long>(cut)));
    TdocBinaryReader r(&ms, nullptr);
    EXPECT_THROW(r.ReadObject("L"), Exception) << "cut at " << cut;
  }
}

TEST(BinaryReading, InvalidCodeByteIsAClearError) {
  TMemoryStream ms;
  Bytes b = HeaderBytes(true);
  b.push_back(0xE0);
  LoadBytes(ms, b);
  TdocBinaryReader r(&ms, nullptr);
  EXPECT_THROW(r.ReadObject("X"), EdocSerializationError);
}

TEST(BinaryReading, MismatchesAreReportedWithDefaults) {
  TSnSink sink;
  TMemoryStream ms;
  Bytes b = HeaderBytes(true);
  Code(b, 0x27, "Flag"); // an integer block where a Boolean is asked
  I32(b, 1);
  LoadBytes(ms, b);
  TdocBinaryReader r(&ms, &sink);
  EXPECT_FALSE(r.ReadBooleanProperty("Flag"));
  EXPECT_TRUE(sink.Has(3546));
  EXPECT_EQ(sink.TextOf(3546), "Reader: incorrect header block kind 'hbkInteger', expected: 'hbkBoolean'.");
  // The payload stayed unread: the next read meets the integer's bytes as a code byte.
  EXPECT_EQ(r.Block().Identifier, hbiProperty);
}

TEST(BinaryReading, EnumerationReadsThroughEnumOrInteger) {
  TMemoryStream ms;
  Bytes b = HeaderBytes(true);
  Code(b, 0x27, "E");
  I32(b, 3);
  Code(b, 0x27, "E");
  I32(b, 3);
  LoadBytes(ms, b);
  TdocBinaryReader r(&ms, nullptr);
  EXPECT_EQ(r.ReadEnumProperty("E"), 3);
  EXPECT_EQ(r.ReadIntegerProperty("E"), 3);
}

TEST(BinaryReading, OldHeaderVersionSwitchesReferencingOff) {
  TSnSink sink;
  TMemoryStream ms;
  Bytes b = HeaderBytes(true);
  // Major 1 -> 0, minor 0 -> 9: version 0.9.0
  Bytes v;
  Code(v, 0x27, "Major");
  auto at = std::search(b.begin(), b.end(), v.begin(), v.end()) - b.begin() + static_cast<long>(v.size());
  b[at] = 0;
  Bytes m;
  Code(m, 0x27, "Minor");
  at = std::search(b.begin(), b.end(), m.begin(), m.end()) - b.begin() + static_cast<long>(m.size());
  b[at] = 9;
  LoadBytes(ms, b);
  TdocBinaryReader r(&ms, &sink);
  EXPECT_FALSE(r.ObjectReferencing());
  EXPECT_EQ(sink.TextOf(3554), "Error reading header: version 0.9.0 not supported.");
}

TEST(BinaryReading, UnregisteredClassReadsAsNil) {
  TSnSink sink;
  TMemoryStream ms;
  Bytes b = HeaderBytes(true);
  Code(b, 0x00, "X");
  I32(b, 0);
  Str(b, "TNoSuchClass");
  LoadBytes(ms, b);
  TdocBinaryReader r(&ms, &sink);
  EXPECT_EQ(r.ReadObject("X"), nullptr);
  EXPECT_EQ(sink.TextOf(3522), "Metaclass 'TNoSuchClass' unregistered: instance cannot be instantiated.");
}

TEST(BinaryReading, ReferenceToAnIdNeverRegisteredIsNil) {
  TSnSink sink;
  TMemoryStream ms;
  Bytes b = HeaderBytes(true);
  Code(b, 0x02, "X");
  I32(b, 42);
  LoadBytes(ms, b);
  TdocBinaryReader r(&ms, &sink);
  EXPECT_EQ(r.ReadObject("X"), nullptr);
  EXPECT_TRUE(sink.Has(3523));
}

// The blobs the administrations hold keep 8-bit text in code page 1252; wide strings stay
// UTF-16LE. A character outside the code page is stored as '?'.
TEST(BinaryFormat, EightBitTextIsCodePage1252) {
  struct Case {
    std::string Text;  // UTF-8, as the program holds it
    Bytes Stored;      // the 8-bit bytes in the stream
    std::string Back;  // what reading the stored bytes gives
  };
  const Case cases[] = {
      {"caf\xC3\xA9 \xE2\x82\xAC", {'c', 'a', 'f', 0xE9, ' ', 0x80}, "caf\xC3\xA9 \xE2\x82\xAC"},
      {"a\xE2\x98\x83z", {'a', '?', 'z'}, "a?z"}, // a snowman has no cp1252 byte
      {"", {}, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    TMemoryStream ms;
    {
      TdocBinaryWriter w(&ms, nullptr, false);
      w.WriteStringProperty("S", c.Text);
      w.WriteWideStringProperty("W", "\xC3\xA9\xE2\x82\xAC");
      w.Flush();
    }
    Bytes e = HeaderBytes(false);
    Code(e, 0x23, "S");
    Str(e, std::string(c.Stored.begin(), c.Stored.end()));
    Code(e, 0x24, "W");
    I32(e, 2);
    for (uint8_t v : {0xE9, 0x00, 0xAC, 0x20}) e.push_back(v); // U+00E9, U+20AC
    EXPECT_EQ(StreamBytes(ms), e);

    LoadBytes(ms, e);
    TdocBinaryReader r(&ms, nullptr);
    EXPECT_EQ(r.ReadStringProperty("S"), c.Back);
    EXPECT_EQ(r.ReadWideStringProperty("W"), "\xC3\xA9\xE2\x82\xAC");
  }
}
