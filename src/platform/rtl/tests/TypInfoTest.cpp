#include <gtest/gtest.h>

#include "platform/rtl/Classes.h"
#include "platform/rtl/TypInfo.h"

namespace {

enum TShapeKind { skCircle, skSquare, skTriangle };

class TPen : public TPersistent {
  TL_CLASS(TPen, TPersistent)
public:
  int Width() const { return FWidth; }
  void SetWidth(int w) { FWidth = w; }

private:
  int FWidth = 1;
};

class TShape : public TComponent {
  TL_CLASS(TShape, TComponent)
public:
  explicit TShape(TComponent *owner = nullptr) : TComponent(owner) {}
  ~TShape() override { delete FPen; }
  int Count() const { return FCount; }
  void SetCount(int c) { FCount = c; }
  const std::string &Caption() const { return FCaption; }
  void SetCaption(const std::string &c) { FCaption = c; }
  TShapeKind Kind() const { return FKind; }
  void SetKind(TShapeKind k) { FKind = k; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  double Ratio() const { return FRatio; }
  void SetRatio(double r) { FRatio = r; }
  TDateTime Start() const { return FStart; }
  void SetStart(TDateTime d) { FStart = d; }
  Currency Price() const { return FPrice; }
  void SetPrice(Currency c) { FPrice = c; }
  int64_t Big() const { return FBig; }
  void SetBig(int64_t b) { FBig = b; }
  char Letter() const { return FLetter; }
  void SetLetter(char c) { FLetter = c; }
  unsigned Styles() const { return FStyles; }
  void SetStyles(unsigned s) { FStyles = s; }
  Variant Extra() const { return FExtra; }
  void SetExtra(const Variant &v) { FExtra = v; }
  TPen *Pen() const { return FPen; }
  void SetPen(TPen *p) { FPen = p; }
  TShape *Buddy() const { return FBuddy; }
  void SetBuddy(TShape *b) { FBuddy = b; }
  int Area() const { return FCount * 2; }

private:
  int FCount = 0;
  std::string FCaption;
  TShapeKind FKind = skCircle;
  bool FVisible = true;
  double FRatio = 0;
  TDateTime FStart = 0;
  Currency FPrice;
  int64_t FBig = 0;
  char FLetter = 'a';
  unsigned FStyles = 0;
  Variant FExtra;
  TPen *FPen = new TPen();
  TShape *FBuddy = nullptr;
};

TL_IMPLEMENT_CREATABLE(TPen, TPersistent)
TL_IMPLEMENT_COMPONENT(TShape, TComponent)

TL_REGISTER_CLASS(TPen)

TL_PUBLISHED(TPen) { P.Integer("Width", &TPen::Width, &TPen::SetWidth); }

TL_PUBLISHED(TShape) {
  P.Integer("Count", &TShape::Count, &TShape::SetCount).Default = 0;
  P.String("Caption", &TShape::Caption, &TShape::SetCaption);
  P.Enum("Kind", &TShape::Kind, &TShape::SetKind, {"skCircle", "skSquare", "skTriangle"}, "TShapeKind");
  P.Boolean("Visible", &TShape::Visible, &TShape::SetVisible);
  P.Float("Ratio", &TShape::Ratio, &TShape::SetRatio);
  P.DateTime("Start", &TShape::Start, &TShape::SetStart);
  P.Currency("Price", &TShape::Price, &TShape::SetPrice);
  P.Int64("Big", &TShape::Big, &TShape::SetBig);
  P.Char("Letter", &TShape::Letter, &TShape::SetLetter);
  P.Set("Styles", &TShape::Styles, &TShape::SetStyles, {"fsBold", "fsItalic", "fsUnderline"}, "TFontStyles");
  P.Variant("Extra", &TShape::Extra, &TShape::SetExtra);
  P.Object<TPen>("Pen", &TShape::Pen);
  P.Object<TShape>("Buddy", &TShape::Buddy, &TShape::SetBuddy);
  P.Integer("Area", &TShape::Area);
}

} // namespace

TEST(PublishedProperties, DeclarationOrderWithInheritedFirst) {
  TShape s;
  std::vector<std::string> names;
  for (const TPropInfo *p : GetPropList(&s)) names.push_back(p->Name);
  std::vector<std::string> expected = {"Name", "Tag",   "Count",  "Caption", "Kind", "Visible", "Ratio", "Start",
                                       "Price", "Big", "Letter", "Styles",  "Extra", "Pen",   "Buddy", "Area"};
  EXPECT_EQ(names, expected);
}

TEST(PublishedProperties, TypedReadWriteByName) {
  TShape s;
  SetPropValue(&s, "count", 5);
  EXPECT_EQ(s.Count(), 5);
  EXPECT_EQ(GetPropValue(&s, "Count").AsInteger(), 5);
  SetPropValue(&s, "Count", "12"); // text into an integer is converted
  EXPECT_EQ(s.Count(), 12);
  SetStrProp(&s, "Caption", "Hallo");
  EXPECT_EQ(GetStrProp(&s, "caption"), "Hallo");
  SetPropValue(&s, "Ratio", 0.25);
  EXPECT_DOUBLE_EQ(GetFloatProp(&s, "Ratio"), 0.25);
  SetPropValue(&s, "Start", Variant::FromDate(EncodeDate(2024, 1, 2)));
  EXPECT_DOUBLE_EQ(s.Start(), EncodeDate(2024, 1, 2));
  EXPECT_EQ(GetPropValue(&s, "Start").VarType(), varDate);
  SetPropValue(&s, "Price", Currency(9.95));
  EXPECT_EQ(s.Price(), Currency(9.95));
  EXPECT_EQ(GetPropValue(&s, "Price").VarType(), varCurrency);
  SetPropValue(&s, "Big", Variant(1LL << 40));
  EXPECT_EQ(s.Big(), 1LL << 40);
  EXPECT_EQ(GetOrdProp(&s, "Big"), 1LL << 40);
  SetPropValue(&s, "Letter", "Zebra");
  EXPECT_EQ(s.Letter(), 'Z');
  EXPECT_EQ(GetOrdProp(&s, "Letter"), 'Z');
  SetPropValue(&s, "Extra", Null);
  EXPECT_TRUE(s.Extra().IsNull());
  SetPropValue(&s, "Extra", "text");
  EXPECT_EQ(GetPropValue(&s, "Extra").AsString(), "text");
  SetPropValue(&s, "Name", "Shape1");
  EXPECT_EQ(s.Name(), "Shape1");
  EXPECT_EQ(PropType(&s, "Pen"), tkClass);
  EXPECT_EQ(PropType(&s, "Kind"), tkEnumeration);
}

TEST(PublishedProperties, EnumsAndBooleansByName) {
  TShape s;
  SetEnumProp(&s, "Kind", "skSquare");
  EXPECT_EQ(s.Kind(), skSquare);
  EXPECT_EQ(GetEnumProp(&s, "Kind"), "skSquare");
  EXPECT_EQ(GetPropValue(&s, "Kind").AsString(), "skSquare");
  SetPropValue(&s, "Kind", "SKTRIANGLE");
  EXPECT_EQ(s.Kind(), skTriangle);
  SetPropValue(&s, "Kind", 0);
  EXPECT_EQ(s.Kind(), skCircle);
  EXPECT_EQ(GetOrdProp(&s, "Kind"), 0);
  EXPECT_THROW(SetEnumProp(&s, "Kind", "skHexagon"), EPropertyError);
  EXPECT_THROW(SetPropValue(&s, "Kind", 3), EPropertyError);
  EXPECT_EQ(s.Kind(), skCircle);
  const TPropInfo *kind = GetPropInfo(&s, "Kind");
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->TypeName, "TShapeKind");
  EXPECT_EQ(GetEnumValue(*kind, "skSquare"), 1);
  EXPECT_EQ(GetEnumName(*kind, 2), "skTriangle");
  SetPropValue(&s, "Visible", "False");
  EXPECT_FALSE(s.Visible());
  SetEnumProp(&s, "Visible", "True");
  EXPECT_TRUE(s.Visible());
  SetOrdProp(&s, "Visible", 0);
  EXPECT_FALSE(s.Visible());
  EXPECT_EQ(GetPropValue(&s, "Visible").VarType(), varBoolean);
  EXPECT_EQ(GetEnumProp(&s, "Visible"), "False");
}

TEST(PublishedProperties, SetsAsBracketedNames) {
  TShape s;
  SetPropValue(&s, "Styles", "[fsBold, fsUnderline]");
  EXPECT_EQ(s.Styles(), 5u);
  EXPECT_EQ(GetPropValue(&s, "Styles").AsString(), "[fsBold,fsUnderline]");
  SetPropValue(&s, "Styles", "[]");
  EXPECT_EQ(s.Styles(), 0u);
  EXPECT_THROW(SetPropValue(&s, "Styles", "[fsWide]"), EPropertyError);
  SetOrdProp(&s, "Styles", 2);
  EXPECT_EQ(GetPropValue(&s, "Styles").AsString(), "[fsItalic]");
}

TEST(PublishedProperties, ClassTypedProperties) {
  TComponent owner;
  auto *a = new TShape(&owner);
  auto *b = new TShape(&owner);
  SetObjectProp(a, "Buddy", b);
  EXPECT_EQ(a->Buddy(), b);
  EXPECT_EQ(GetObjectProp(a, "Buddy"), b);
  SetPropValue(a, "Buddy", Null);
  EXPECT_EQ(a->Buddy(), nullptr);
  TPen pen;
  EXPECT_THROW(SetObjectProp(a, "Buddy", &pen), EPropertyError); // a pen is no shape
  // A sub-object without a setter is read and its own properties written in place.
  TObject *p = GetObjectProp(a, "Pen");
  ASSERT_NE(p, nullptr);
  SetPropValue(p, "Width", 3);
  EXPECT_EQ(a->Pen()->Width(), 3);
  EXPECT_THROW(SetObjectProp(a, "Pen", &pen), EPropertyError);
  const TPropInfo *info = GetPropInfo(a, "Pen");
  EXPECT_EQ(info->PropClass, TPen::StaticClass());
  EXPECT_EQ(info->TypeName, "TPen");
}

TEST(PublishedProperties, ErrorsForUnknownAndReadOnly) {
  TShape s;
  try {
    GetPropValue(&s, "Colour");
    FAIL();
  } catch (const EPropertyError &e) {
    EXPECT_STREQ(e.what(), "Unknown property: 'Colour'");
  }
  EXPECT_THROW(SetPropValue(&s, "Colour", 1), EPropertyError);
  EXPECT_FALSE(IsPublishedProp(&s, "Colour"));
  EXPECT_TRUE(IsPublishedProp(&s, "COUNT"));
  s.SetCount(4);
  EXPECT_EQ(GetPropValue(&s, "Area").AsInteger(), 8);
  EXPECT_TRUE(GetPropInfo(&s, "Area")->ReadOnly);
  EXPECT_THROW(SetPropValue(&s, "Area", 1), EPropertyError);
  EXPECT_THROW(SetPropValue(&s, "Count", "many"), EPropertyError);
  EXPECT_EQ(s.Count(), 4);
  EXPECT_THROW(GetFloatProp(&s, "Caption"), EPropertyError);
  EXPECT_EQ(GetPropInfo(&s, "Count")->Default.AsInteger(), 0);
  EXPECT_TRUE(GetPropInfo(&s, "Caption")->Default.IsEmpty());
}

TEST(PublishedProperties, PlainPersistentHasOnlyItsOwn) {
  TPen pen;
  auto props = GetPropList(&pen);
  ASSERT_EQ(props.size(), 1u);
  EXPECT_EQ(props[0]->Name, "Width");
  EXPECT_EQ(TPen::StaticClass()->ClassParent(), TPersistent::StaticClass());
}

TEST(ClassRegistration, RegisteredAtStartCreatesByName) {
  const TMetaClass *cls = GetClass("TPen");
  ASSERT_EQ(cls, TPen::StaticClass());
  std::unique_ptr<TObject> o(cls->Create());
  ASSERT_NE(dynamic_cast<TPen *>(o.get()), nullptr);
  SetPropValue(o.get(), "Width", 4);
  EXPECT_EQ(static_cast<TPen *>(o.get())->Width(), 4);
}
