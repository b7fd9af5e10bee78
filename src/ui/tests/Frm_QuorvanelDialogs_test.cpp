#include <gtest/gtest.h>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/ToolEdit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/Frm_QuorvanelDialogs.h"

TEST(OkCancelDialog, ButtonsCentredAndAnswered) {
  tl::test::ScriptedDialogs dialogs;
  auto *f = dynamic_cast<TFrmQuorvanelOkCancel *>(CreateFormByClassName("TFrmQuorvanelOkCancel", Application));
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(658, f->pnlButtons->Width());
  EXPECT_EQ(329 - f->btnOk->Width() - 6, f->btnOk->Left());
  EXPECT_EQ(329 + 6, f->btnCancel->Left());
  f->SetHeader("Contract", "Kies een contract.");
  EXPECT_EQ("<BR><IND x=\"20\"><B>Contract</B><BR><BR><IND x=\"40\">Kies een contract.<BR><BR>",
            f->pnlHeader->HTMLText());
  struct Case {
    const char *Button;
    int Result;
  } cases[] = {{"btnOk", mrOk}, {"btnCancel", mrCancel}};
  for (const Case &c : cases) {
    dialogs.OnModal([&](TCustomForm *m) { tl::test::Click(m->Find<TButton>(c.Button)); });
    EXPECT_EQ(c.Result, f->ShowModal()) << c.Button;
  }
  EXPECT_NE(nullptr, f->Find<TButton>("btnCancel")) << "a modal dialog is not freed by closing";
  f->Free();
}

TEST(InfoDialog, TextsAndKeys) {
  tl::test::ScriptedDialogs dialogs;
  auto *f = dynamic_cast<TFrmQuorvanelOk *>(CreateFormByClassName("TFrmQuorvanelOk", Application));
  ASSERT_NE(nullptr, f);
  EXPECT_EQ("Info screen", f->Caption());
  EXPECT_EQ(f->pnlButtons->Width() / 2 - f->btnOk->Width() / 2, f->btnOk->Left());
  SetPropValue(f, "Title", Variant(std::string("<B>Saldi</B>")));
  f->SetBodyText("Alle saldi zijn bijgewerkt.");
  EXPECT_EQ("<B>Saldi</B>", f->pnlTitle->HTMLText());
  EXPECT_EQ("Alle saldi zijn bijgewerkt.", GetStrProp(f, "BodyText"));
  struct Case {
    WORD Key;
    int Result;
  } cases[] = {{VK_RETURN, mrOk}, {VK_ESCAPE, mrCancel}, {'A', mrNone}};
  for (const Case &c : cases) {
    f->SetModalResult(mrNone);
    WORD key = c.Key;
    f->OnKeyDown(f, key, 0);
    EXPECT_EQ(c.Result, f->ModalResult()) << c.Key;
  }
  f->Free();
}

TEST(WizardPageBase, CreatedByNameFromItsResource) {
  auto *f = dynamic_cast<TfrmVRNOWizardForm *>(CreateFormByClassName("TfrmVRNOWizardForm", Application));
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(586, f->ClientWidth());
  EXPECT_EQ(0, f->ResultIndex);
  f->Free();
}

TEST(OkCancelDialog, CtrlEnterInAButtonEditClicksItsFirstButton) {
  auto *f = dynamic_cast<TFrmQuorvanelOkCancel *>(CreateFormByClassName("TFrmQuorvanelOkCancel", Application));
  ASSERT_NE(nullptr, f);
  auto *edit = new TButtonEdit(f);
  edit->SetParent(f);
  edit->AddButton();
  edit->AddButton();
  edit->Buttons(0).Default = true; // its own Ctrl+Enter must not click a second time
  std::vector<int> clicks;
  edit->OnButtonClick = [&](TObject *, int index) { clicks.push_back(index); };
  edit->OnKeyDown = [f](TObject *s, WORD &k, TShiftState sh) { f->ButtonEditKeyDown(s, k, sh); };
  f->Show();
  tl::test::Realize(f);
  struct Case {
    WORD Key;
    TShiftState Shift;
    size_t Clicks;
  } cases[] = {{VK_RETURN, ssCtrl, 1}, {VK_RETURN, ssCtrl | ssShift, 1}, {VK_RETURN, 0, 1}, {VK_F2, ssCtrl, 1},
               {VK_RETURN, ssCtrl, 2}};
  for (const Case &c : cases) {
    tl::test::PressKey(edit, c.Key, c.Shift);
    EXPECT_EQ(c.Clicks, clicks.size()) << c.Key << "/" << c.Shift;
  }
  EXPECT_EQ((std::vector<int>{0, 0}), clicks);
  // Without a click handler nothing happens.
  edit->OnButtonClick = nullptr;
  WORD key = VK_RETURN;
  f->ButtonEditKeyDown(edit, key, ssCtrl);
  EXPECT_EQ(VK_RETURN, key);
  f->Free();
}
