#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"

namespace {

using tl::test::WindowOpacity;

struct FreeForm {
  void operator()(TForm *f) const { f->Free(); }
};
using FormPtr = std::unique_ptr<TForm, FreeForm>;

TEST(FormAlphaBlend, TheWindowGetsTheOpacityBeforeAndAfterItIsShown) {
  // Set before the window exists: it is applied when the form is shown.
  FormPtr early(TForm::Create<TForm>(nullptr));
  early->SetAlphaBlendValue(200);
  early->SetAlphaBlend(true);
  tl::test::Realize(early.get());
  EXPECT_NEAR(WindowOpacity(early.get()), 200 / 255.0, 0.01);

  // Changed while shown: the window follows at once; off makes it opaque again.
  FormPtr shown(TForm::Create<TForm>(nullptr));
  tl::test::Realize(shown.get());
  EXPECT_NEAR(WindowOpacity(shown.get()), 1.0, 0.01);
  shown->SetAlphaBlendValue(128); // without AlphaBlend the value has no effect
  EXPECT_NEAR(WindowOpacity(shown.get()), 1.0, 0.01);
  shown->SetAlphaBlend(true);
  EXPECT_NEAR(WindowOpacity(shown.get()), 128 / 255.0, 0.01);
  shown->SetAlphaBlend(false);
  EXPECT_NEAR(WindowOpacity(shown.get()), 1.0, 0.01);
}

TEST(FormAlphaBlend, TheValueStaysWithinAByte) {
  FormPtr f(TForm::Create<TForm>(nullptr));
  const struct {
    int Given, Kept;
  } cases[] = {{-5, 0}, {0, 0}, {200, 200}, {255, 255}, {300, 255}};
  for (const auto &c : cases) {
    f->SetAlphaBlendValue(c.Given);
    EXPECT_EQ(f->AlphaBlendValue(), c.Kept) << c.Given;
  }
}

} // namespace
