#include <gtest/gtest.h>

#include "platform/rtl/tests/RtlTestSupport.h"

#include "platform/rtl/Variant.h"

namespace {
using SettingsGuard = tl::test::FormatSettingsGuard;

std::string CastMessage(const std::function<void()> &fn) {
  try {
    fn();
  } catch (const EVariantTypeCastError &e) {
    return e.what();
  }
  return "(no error)";
}
} // namespace

TEST(VariantKinds, TypesOfConstructedValues) {
  EXPECT_EQ(Variant().VarType(), varEmpty);
  EXPECT_EQ(Variant::Null().VarType(), varNull);
  EXPECT_EQ(Variant(5).VarType(), varInteger);
  EXPECT_EQ(Variant(5LL).VarType(), varInt64);
  EXPECT_EQ(Variant(1.5).VarType(), varDouble);
  EXPECT_EQ(Variant(true).VarType(), varBoolean);
  EXPECT_EQ(Variant(Currency(2)).VarType(), varCurrency);
  EXPECT_EQ(Variant("x").VarType(), varString);
  EXPECT_EQ(Variant::FromDate(3).VarType(), varDate);
  EXPECT_TRUE(VarIsNull(Null));
  EXPECT_TRUE(VarIsEmpty(Unassigned));
  EXPECT_TRUE(Variant(5).IsNumeric());
  EXPECT_TRUE(Variant(true).IsOrdinal());
  EXPECT_FALSE(Variant(true).IsNumeric());
}

TEST(VariantConversion, ToTextFollowsSettings) {
  SettingsGuard guard;
  FormatSettings = TFormatSettings::Dutch();
  EXPECT_EQ(Variant(1.5).AsString(), "1,5");
  EXPECT_EQ(Variant(Currency(2.25)).AsString(), "2,25");
  EXPECT_EQ(Variant(true).AsString(), "True");
  EXPECT_EQ(Variant(-7).AsString(), "-7");
  EXPECT_EQ(Variant().AsString(), "");
  EXPECT_EQ(Variant::FromDate(EncodeDate(2024, 3, 5)).AsString(), "05-03-2024");
  EXPECT_EQ(Variant("2,5").AsFloat(), 2.5);
  FormatSettings = TFormatSettings::English();
  EXPECT_EQ(Variant(1.5).AsString(), "1.5");
  EXPECT_EQ(Variant("2.5").AsFloat(), 2.5);
  EXPECT_EQ(VarToStr(Null), "");
  EXPECT_EQ(VarToStrDef(Null, "-"), "-");
}

TEST(VariantConversion, NumbersBooleansAndDates) {
  EXPECT_EQ(Variant(2.5).AsInteger(), 2); // banker's rounding
  EXPECT_EQ(Variant(3.5).AsInteger(), 4);
  EXPECT_EQ(Variant(-2.5).AsInteger(), -2);
  EXPECT_EQ(Variant(true).AsInteger(), -1);
  EXPECT_EQ(Variant(" 42").AsInteger(), 42);
  EXPECT_EQ(Variant().AsInteger(), 0);
  EXPECT_EQ(Variant(Currency(2.5)).AsInteger(), 2);
  EXPECT_EQ(Variant(Currency(3.5)).AsInt64(), 4);
  EXPECT_TRUE(Variant("true").AsBoolean());
  EXPECT_TRUE(Variant("1").AsBoolean());
  EXPECT_FALSE(Variant(0).AsBoolean());
  EXPECT_EQ(Variant(7).AsCurrency(), Currency(7));
  EXPECT_EQ(Variant(1.23456).AsCurrency().Scaled(), 12346);
  EXPECT_DOUBLE_EQ(Variant("05-03-2024 10:00").AsDateTime(), EncodeDateTime(2024, 3, 5, 10, 0, 0, 0));
  EXPECT_EQ(VarAsType(Variant("12"), varInteger).VarType(), varInteger);
  EXPECT_EQ(VarAsType(Variant(12), varString).AsString(), "12");
  EXPECT_EQ(VarAsType(Variant(1.0), varBoolean).AsBoolean(), true);
}

TEST(VariantConversion, ErrorsCarryThePlatformMessage) {
  EXPECT_EQ(CastMessage([] { Null.AsInteger(); }), "Could not convert variant of type (Null) into type (Integer)");
  EXPECT_EQ(CastMessage([] { Null.AsString(); }), "Could not convert variant of type (Null) into type (String)");
  EXPECT_EQ(CastMessage([] { Null.AsFloat(); }), "Could not convert variant of type (Null) into type (Double)");
  EXPECT_EQ(CastMessage([] { Null.AsBoolean(); }), "Could not convert variant of type (Null) into type (Boolean)");
  EXPECT_EQ(CastMessage([] { Variant("abc").AsInteger(); }),
            "Could not convert variant of type (String) into type (Integer)");
  EXPECT_EQ(CastMessage([] { Variant("abc").AsFloat(); }),
            "Could not convert variant of type (String) into type (Double)");
  EXPECT_EQ(CastMessage([] { Variant("ja").AsBoolean(); }),
            "Could not convert variant of type (String) into type (Boolean)");
  EXPECT_EQ(CastMessage([] { Variant("x").AsDateTime(); }), "Could not convert variant of type (String) into type (Date)");
  EXPECT_EQ(CastMessage([] { Variant("x").AsCurrency(); }),
            "Could not convert variant of type (String) into type (Currency)");
  EXPECT_EQ(CastMessage([] { VarArrayOf({1, 2}).AsInteger(); }),
            "Could not convert variant of type (Array Variant) into type (Integer)");
  // A type-cast error is a variant error is an Exception.
  EXPECT_THROW(Null.AsInteger(), EVariantError);
  EXPECT_THROW(Null.AsInteger(), Exception);
  EXPECT_THROW(Variant(3e9).AsInteger(), EVariantOverflowError);
  EXPECT_EQ(Variant(3e9).AsInt64(), 3000000000LL);
}

TEST(VariantCompare, NullNumbersAndStrings) {
  EXPECT_TRUE(Null == Null);
  EXPECT_FALSE(Null == Variant(0));
  EXPECT_FALSE(Variant("") == Null);
  EXPECT_TRUE(Variant(2) == Variant(2.0));
  EXPECT_TRUE(Variant(Currency(1.5)) == Variant(1.5));
  EXPECT_TRUE(Variant("12") == Variant(12));
  EXPECT_FALSE(Variant("abc") == Variant(12)); // no number: unequal, not an error
  EXPECT_TRUE(Variant("abc") == Variant(std::string("abc")));
  EXPECT_FALSE(Variant("abc") == Variant("ABC"));
  EXPECT_TRUE(Variant() == Variant(0));
  EXPECT_TRUE(Variant() == Variant(""));
  EXPECT_EQ(Null.Compare(Variant(-100)), -1);
  EXPECT_EQ(Variant(3).Compare(Variant(2.5)), 1);
  EXPECT_EQ(Variant("a").Compare(Variant("B")), -1);
  EXPECT_EQ(Variant(true).Compare(Variant(-1)), 0);
  EXPECT_EQ(Variant("abc").Compare(Variant(12)), 1); // as texts: "abc" after "12"
}

TEST(VariantArrays, BoundsAndCopyOnWrite) {
  Variant a = VarArrayOf({1, "two", 3.0});
  EXPECT_TRUE(VarIsArray(a));
  EXPECT_EQ(VarArrayLowBound(a), 0);
  EXPECT_EQ(VarArrayHighBound(a), 2);
  EXPECT_EQ(a[1].AsString(), "two");
  Variant b = a;
  b[0] = Variant(10);
  EXPECT_EQ(a[0].AsInteger(), 1);
  EXPECT_EQ(b[0].AsInteger(), 10);
  EXPECT_THROW(a[3], EVariantArrayBoundsError);
  EXPECT_THROW(Variant(1)[0], EVariantError);
  EXPECT_THROW(VarArrayHighBound(Variant(1)), EVariantError);
  EXPECT_TRUE(VarArrayOf({1, 2}) == VarArrayOf({1, 2.0}));
  EXPECT_FALSE(VarArrayOf({1, 2}) == VarArrayOf({1}));
}

TEST(VariantInFormat, TakenAsTheKindItHolds) {
  const TFormatSettings en = TFormatSettings::English();
  Variant count = 3, name = "Jan", amount = 2.5, none = Null;
  EXPECT_EQ(Format("%d x %s = %.2f", {count, name, amount}, en), "3 x Jan = 2.50");
  EXPECT_EQ(Format("[%s]", {none}, en), "[]");
  EXPECT_THROW(Format("%d", {name}, en), EConvertError);
}
