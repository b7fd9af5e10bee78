#include <gtest/gtest.h>

#include "core/objects/docMessage.h"

TEST(MessageKinds, TypeCodeFollowsTheClass) {
  TdocQNMessage qn("s", 1, "t", "ti", awYes);
  TdocIFMessage inf("s", 1, "t", "ti");
  TdocDGMessage dg("s", 1, "t", "ti");
  TdocWAMessage wa("s", 1, "t", "ti");
  TdocERMessage er("s", 1, "t", "ti");
  TdocFEMessage fe("s", 1, "t", "ti");
  TdocMessage plain("s", 1, "t", "ti");
  const struct {
    const TObject *Msg;
    int Code;
    const char *Name;
  } cases[] = {{&qn, 1, "mtQuestion"}, {&inf, 2, "mtInformation"}, {&dg, 3, "mtDebug"}, {&wa, 4, "mtWarning"},
               {&er, 5, "mtError"},    {&fe, 6, "mtFatalError"},   {&plain, 0, "mtUnknown"}, {nullptr, 0, "mtUnknown"}};
  for (const auto &c : cases) {
    EXPECT_EQ(GetMessageType(c.Msg), c.Code);
    EXPECT_EQ(MessageTypeName(GetMessageType(c.Msg)), c.Name);
  }
  EXPECT_EQ(MessageTypeName(7), "mtUnknown");
}

TEST(MessageKinds, FieldsKeepTheConstructorOrder) {
  TdocQNMessage m("TClass.Op()", 42, "the text", "the title", awNo);
  EXPECT_EQ(m.Source(), "TClass.Op()");
  EXPECT_EQ(m.Number(), 42);
  EXPECT_EQ(m.Text(), "the text");
  EXPECT_EQ(m.Title(), "the title");
  EXPECT_EQ(m.Answer(), awNo);
}

TEST(MessageKinds, AnswerNames) {
  const char *names[] = {"awUnknown", "awYes", "awNo", "awOK", "awCancel", "awAbort", "awRetry",
                         "awIgnore", "awAll", "awNoToAll", "awYesToAll", "awHelp", "awUnknown"};
  for (int i = 0; i <= 12; ++i) EXPECT_EQ(AnswerName(i), names[i]) << i;
  EXPECT_EQ(AnswerBit(awYes) | AnswerBit(awNo), 6);
  EXPECT_EQ(AnswerBit(awOK), 8);
}

TEST(MessageTypeConfiguration, SixConfigsAllEnabled) {
  TdocDefaultMessageTypeConfiguration def;
  TdocHTMLMessageTypeConfiguration html;
  for (int code = 1; code <= 6; ++code) {
    ASSERT_TRUE(def.GetConfig(code));
    EXPECT_EQ(def.GetConfig(code)->MessageType(), code);
    EXPECT_TRUE(def.GetConfig(code)->Enabled());
    auto *h = html.GetHTMLConfig(code);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Font().Name, "Verdana");
    EXPECT_EQ(h->Font().Size, 8);
    EXPECT_EQ(h->Font().Color, 0u);
    EXPECT_EQ(h->Font().Styles, 0);
  }
  EXPECT_EQ(def.GetConfig(0), nullptr);
  EXPECT_EQ(def.GetConfig(7), nullptr);
}

TEST(MessageKinds, CreateByCode) {
  for (int code = 1; code <= 6; ++code) {
    auto m = CreateMessageOfType(code, "s", 2, "t", "");
    ASSERT_TRUE(m);
    EXPECT_EQ(GetMessageType(m.get()), code);
  }
  EXPECT_EQ(CreateMessageOfType(0, "s", 2, "t", ""), nullptr);
  EXPECT_EQ(CreateMessageOfType(7, "s", 2, "t", ""), nullptr);
}
