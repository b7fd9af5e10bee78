#include <gtest/gtest.h>

#include "platform/rtl/Encoding.h"

TEST(Cp1252, EveryByteRoundTrips) {
  // All 256 bytes, the five holes of the code page included, come back unchanged.
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  std::string utf8 = tl::Cp1252ToUtf8(all);
  EXPECT_TRUE(tl::IsValidUtf8(utf8));
  EXPECT_EQ(tl::Utf8ToCp1252(utf8), all);
}

TEST(Cp1252, KnownCharacters) {
  EXPECT_EQ(tl::Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");         // euro
  EXPECT_EQ(tl::Cp1252ToUtf8("\xE9"), "\xC3\xA9");             // é
  EXPECT_EQ(tl::Cp1252ToUtf8("\x93q\x94"), "\xE2\x80\x9Cq\xE2\x80\x9D");
  EXPECT_EQ(tl::Utf8ToCp1252("\xC5\x93uvre"), "\x9Cuvre");     // œ
  EXPECT_EQ(tl::Utf8ToCp1252("\xE2\x98\x83"), "?");            // no snowman in cp1252
  EXPECT_EQ(tl::Utf8ToCp1252("\xF0\x9F\x98\x80!"), "?!");      // nor emoji
  EXPECT_EQ(tl::Utf8ToCp1252("\xC4\x80"), "?");               // Ā
  // A byte that is not UTF-8 is kept as it is: it is cp1252 already.
  EXPECT_EQ(tl::Utf8ToCp1252("caf\xE9"), "caf\xE9");
}

TEST(Utf8Validation, RejectsMalformedSequences) {
  EXPECT_TRUE(tl::IsValidUtf8("plain"));
  EXPECT_TRUE(tl::IsValidUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));
  for (const char *bad : {"\xC3", "\xE9t\xE9", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"})
    EXPECT_FALSE(tl::IsValidUtf8(bad)) << bad;
  EXPECT_TRUE(tl::HasUtf8Bom("\xEF\xBB\xBFx"));
  EXPECT_FALSE(tl::HasUtf8Bom("\xEF\xBB"));
}
