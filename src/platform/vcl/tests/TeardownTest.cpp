// A control being destroyed hears nothing more from its native widget, whatever the widget
// still does while it goes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

namespace {

// The user types into an edit's widget at the moment the edit leaves its form: the form lays
// out its other controls again then, and a handler of theirs runs.
TEST(ControlTeardown, AnEditBeingDestroyedIgnoresWhatItsWidgetStillDoes) {
  TForm *form = TForm::Create<TForm>(Application);
  form->SetBounds(0, 0, 300, 200);
  auto *edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetAlign(alTop);
  edit->SetText("Jansen");
  auto *memo = new TMemo(form);
  memo->SetParent(form);
  memo->SetAlign(alClient);
  form->Show();
  tl::test::Realize(form);
  QPointer<QLineEdit> le = qobject_cast<QLineEdit *>(tl::vcl::ExistingWidget(edit));
  ASSERT_TRUE(le);
  edit->SetFocus();
  edit->SelectAll();
  int heard = 0;
  edit->OnChange = [&](TObject *) { ++heard; };
  edit->OnKeyPress = [&](TObject *, char &) { ++heard; };
  edit->OnKeyDown = [&](TObject *, WORD &, TShiftState) { ++heard; };
  // While alive the edit hears its widget.
  QKeyEvent first(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(le, &first);
  ASSERT_GT(heard, 0);
  ASSERT_EQ(edit->Text(), "a");
  heard = 0;
  int typed = 0;
  memo->OnResize = [&](TObject *) {
    if (!le) return;
    ++typed;
    le->selectAll();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(le, &press);
    le->deselect();
  };
  delete edit;
  EXPECT_GT(typed, 0) << "the form laid out its controls again while the edit went";
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(le) << "the widget went with its control";
  form->Free();
}

} // namespace
