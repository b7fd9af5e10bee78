// A control whose widget is asked for before its form has one gets exactly one widget: making
// the form's widget makes the children's, and the control must not make a second one after.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

namespace {

int WidgetsOf(const TControl *c) {
  int n = 0;
  for (QWidget *w : QApplication::allWidgets())
    if (w->property("tlControl").value<void *>() == c) ++n;
  return n;
}

TEST(WidgetCreation, AControlAskedBeforeItsFormHasOneWidget) {
  TForm *form = TForm::Create<TForm>(Application);
  form->SetBounds(0, 0, 300, 200);
  auto *panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetAlign(alClient);
  auto *box = new TCheckBox(form);
  box->SetParent(panel);
  box->SetCaption("Totalen");
  // Painting the box needs its widget, and so its panel's and its form's first.
  TBitmap picture(100, 30);
  box->PaintTo(picture.Canvas(), 0, 0);
  EXPECT_EQ(WidgetsOf(panel), 1);
  EXPECT_EQ(WidgetsOf(box), 1);
  // The window can be shown, given the focus and freed with nothing left pointing at the box.
  form->Show();
  tl::test::Realize(form);
  box->SetFocus();
  tl::test::ProcessEvents();
  form->Free();
  tl::test::ProcessEvents();
  EXPECT_EQ(WidgetsOf(box), 0);
}

} // namespace
