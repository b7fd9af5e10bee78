#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "core/objects/docList.h"
#include "core/objects/docSerializeText.h"
#include "docSerializeTestTypes.h"

namespace {

template <class F> std::string Outline(F write) {
  const std::string file = TempFile("outline.txt");
  {
    TdocTxtWriter w(file, "unused", nullptr, true);
    write(w);
    w.Flush();
  }
  return ReadAll(file);
}

} // namespace

TEST(TextOutline, TreeOfNamedNodes) {
  auto *tree = new TdocTreeSet("Root", nullptr);
  tree->AddChild("A", new TSnExpr("A", "1+2"));
  tree->AddChild("B", nullptr);
  const std::string text = Outline([&](TdocTxtWriter &w) { w.WriteObject("T", tree); });
  EXPECT_EQ(text, "\r\n Root\r\n    A=1+2\r\n   B");
  TdocItem::FreeOrRelease(tree);
}

TEST(TextOutline, MultiLineExpressionIsIndentedAndFollowedByAnEmptyLine) {
  auto *e = new TSnExpr("A", "x\r\ny\r\nz");
  const std::string text = Outline([&](TdocTxtWriter &w) { w.WriteObject("E", e); });
  EXPECT_EQ(text, "\r\n A=x\r\n      y\r\n      z\r\n\r\n");
  TdocItem::FreeOrRelease(e);
}

TEST(TextOutline, SharedObjectLeavesNoTraceTheSecondTime) {
  auto *e = new TSnExpr("A", "1");
  auto *list = new TdocList();
  list->Add(e);
  list->Add(e);
  const std::string text = Outline([&](TdocTxtWriter &w) { w.WriteObject("L", list); });
  EXPECT_EQ(text, "\r\n  A=1\r\n");
  TdocItem::FreeOrRelease(list);
}

TEST(TextOutline, BareValuesRunIntoTheLine) {
  auto *obj = new TSnAllKinds();
  obj->SetFlag(true);
  obj->SetColour(1);
  obj->SetCount(3);
  obj->SetBig(4);
  obj->SetAmount(5);
  const std::string text = Outline([&](TdocTxtWriter &w) { w.WriteObject("O", obj); });
  // Text "=" line, Wide (no units), Letter (none), then True, 1, 3, 4, 5 bare.
  EXPECT_EQ(text, "=\r\nTrue1345");
  TdocItem::FreeOrRelease(obj);
}

TEST(TextOutline, UnwritableFileRaisesOnCreate) {
  EXPECT_THROW(TdocTxtWriter("/nonexistent-folder/x.txt", "", nullptr, true), EStreamError);
}

// A class whose char property hands over its code and whose enumeration hands over its name,
// as properties published by hand may do.
class TSnCodes : public TdocItem {
  TL_CLASS(TSnCodes, TdocItem)
public:
  bool IsEqual(TObject *item) override { return item == this; }
  char Letter = 'A';
  int Colour = 2;
};
TL_IMPLEMENT_CREATABLE(TSnCodes, TdocItem)
TL_PUBLISHED(TSnCodes) {
  P.Char("Letter", &TSnCodes::Letter, &TSnCodes::Letter).Get = [](const TObject *o) {
    return Variant(static_cast<int>(static_cast<const TSnCodes *>(o)->Letter));
  };
  P.Enum("Colour", &TSnCodes::Colour, &TSnCodes::Colour, {"clRed", "clGreen", "clBlue"}, "TSnColour").Get =
      [](const TObject *o) {
        static const char *names[] = {"clRed", "clGreen", "clBlue"};
        return Variant(std::string(names[static_cast<const TSnCodes *>(o)->Colour]));
      };
}

TEST(TextOutline, CharIsWrittenAsItsByteAndEnumAsItsOrdinal) {
  struct Case {
    char letter;
    int colour;
    const char *expected;
  };
  const Case cases[] = {{'A', 0, "=\r\nAFalse0000"}, {'7', 2, "=\r\n7False2000"}, {'z', 1, "=\r\nzFalse1000"}};
  for (const Case &c : cases) {
    auto *obj = new TSnAllKinds();
    obj->SetLetter(c.letter);
    obj->SetColour(c.colour);
    const std::string text = Outline([&](TdocTxtWriter &w) { w.WriteObject("O", obj); });
    EXPECT_EQ(text, c.expected) << c.letter;
    TdocItem::FreeOrRelease(obj);
  }
  auto *codes = new TSnCodes();
  EXPECT_EQ(Outline([&](TdocTxtWriter &w) { w.WriteObject("C", codes); }), "A2");
  codes->Letter = 'q';
  codes->Colour = 0;
  EXPECT_EQ(Outline([&](TdocTxtWriter &w) { w.WriteObject("C", codes); }), "q0");
  TdocItem::FreeOrRelease(codes);
}
