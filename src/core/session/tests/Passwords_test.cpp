#include <gtest/gtest.h>

#include "core/session/DM_Security.h"

using namespace tl::session;

TEST(PasswordScramble, OldFormIsTwoHexDigitsPerCharacter) {
  struct Case {
    std::string Text;
  } cases[] = {{""}, {"a"}, {"geheim"}, {"P@ss w0rd!"}};
  for (const auto &c : cases) {
    std::string s = EncodePassword(PasswordScrambleKey, c.Text);
    ASSERT_EQ(s.size(), c.Text.size() * 2) << c.Text;
    for (char ch : s)
      EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')) << s;
  }
  // Key bytes 213 and 6: 'a' (0x61) ^ 213 = 0xB4, 'b' (0x62) ^ 6 = 0x64.
  EXPECT_EQ(EncodePassword(PasswordScrambleKey, "ab"), "B464");
}

TEST(PasswordHashing, HashesVerifyOnlyTheirPassword) {
  SetPasswordHashLimits(MinimalPasswordHashLimits());
  std::string h1 = HashPassword("geheim");
  std::string h2 = HashPassword("geheim");
  EXPECT_TRUE(IsPasswordHash(h1));
  EXPECT_NE(h1, h2) << "every hash has its own salt";
  EXPECT_TRUE(PasswordMatches(h1, "geheim"));
  EXPECT_FALSE(PasswordMatches(h1, "Geheim"));
  EXPECT_FALSE(PasswordMatches(h1, ""));
  EXPECT_EQ(h1.find("geheim"), std::string::npos);
}

TEST(PasswordHashing, OldScrambledValuesMatchAndEmptyStoredNeverDoes) {
  const std::string old = EncodePassword(PasswordScrambleKey, "welkom01");
  EXPECT_FALSE(IsPasswordHash(old));
  EXPECT_TRUE(PasswordMatches(old, "welkom01"));
  EXPECT_FALSE(PasswordMatches(old, "welkom02"));
  EXPECT_FALSE(PasswordMatches(old, "welkom0"));
  EXPECT_FALSE(PasswordMatches("", ""));
  EXPECT_FALSE(PasswordMatches("", "x"));
}
