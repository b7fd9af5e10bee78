#include <gtest/gtest.h>

#include <functional>

#include "crm/Frm_Aantekeningen.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "relations/Frm_AllRelation.h"
#include "relations/Frm_Banknummers.h"
#include "relations/Frm_OneRelatie.h"
#include "relations/Frm_RelationDialogs.h"
#include "relations/Frm_Coc.h"
#include "relations/Frm_Filter.h"
#include "relations/Frm_RelatieAfhankelijkheid.h"
#include "relations/Frm_RelatieZoeken.h"
#include "relations/Frm_RelationDataViews.h"
#include "relations/Frm_WizRelatie.h"
#include "ui/tests/TranslatedFixture.h"

// The relation windows speak Dutch, English and French, and their texts fit on a screen of
// 1280 by 1024.
namespace {

int TextWidthIn(const TControl *c, const std::string &s) {
  TCanvas canvas;
  canvas.SetFont(c->Font());
  std::string shown;
  for (char ch : s)
    if (ch != '&')
      shown += ch;
  return canvas.TextWidth(shown);
}

// Every caption of the window's labels, check boxes, radio buttons and buttons within its
// control, and the window within the screen.
void ExpectTextsFit(TCustomForm *form) {
  EXPECT_LE(form->Width(), 1280) << form->ClassName();
  EXPECT_LE(form->Height(), 1024) << form->ClassName();
  std::function<void(TComponent *)> walk = [&](TComponent *owner) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
      TComponent *c = owner->Components(i);
      auto *control = dynamic_cast<TControl *>(c);
      if (!control)
        continue;
      std::string text;
      int room = control->Width();
      if (auto *l = dynamic_cast<TLabel *>(c)) {
        text = l->Caption();
      } else if (auto *b = dynamic_cast<TButton *>(c)) {
        text = b->Caption();
        room -= 8;
      } else if (auto *k = dynamic_cast<TCustomCheckBox *>(c)) {
        text = k->Caption();
        room -= 22;
      } else if (auto *r = dynamic_cast<TRadioButton *>(c)) {
        text = r->Caption();
        room -= 22;
      }
      if (!text.empty())
        EXPECT_LE(TextWidthIn(control, text), room) << form->ClassName() << "." << c->Name() << ": " << text;
    }
  };
  walk(form);
}

class RelationTexts : public tl::test::TTranslatedSessionFixture {};

TEST_F(RelationTexts, WindowsAreTranslatedAndTheirTextsFit) {
  struct Case {
    int Language;
    const char *Relations, *Debtors, *Next, *Number, *Holder, *Subject;
  } cases[] = {
      {0, "Relatiebeheer", "Debiteuren", "Volgende &>", "Nummer en naam", "Afwijkende tenaamstelling", "Onderwerp"},
      {2, "Relation management", "Debtors", "Next &>", "Number and name", "Different account holder", "Subject"},
      {5, "Gestion des relations", "Débiteurs", "Suivant &>", "Numéro et nom", "Titulaire différent", "Objet"},
  };
  UseMdiMainForm();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Language);
    Use(c.Language);
    auto *all = TForm::Create<TFrmAllRelation>(Application);
    EXPECT_EQ(all->Caption(), c.Relations);
    EXPECT_EQ(all->TabDebiteuren->Caption(), c.Debtors);
    ExpectTextsFit(all);
    ExpectTextsFit(all->OneRelation);
    ExpectTextsFit(all->OneRelation->BankAccountsView);
    ExpectTextsFit(all->OneRelation->InvoicingDataView);
    ExpectTextsFit(all->OneRelation->CreditorDataView);
    ExpectTextsFit(all->OneRelation->NotesView);
    ExpectTextsFit(all->OneRelation->CocView);
    all->Free();
    auto *wiz = TForm::Create<TFrmWizRelatie>(Application);
    EXPECT_EQ(wiz->btnVolgende->Caption(), c.Next);
    EXPECT_EQ(wiz->tabNummerNaam->Caption(), c.Number);
    ExpectTextsFit(wiz);
    wiz->Free();
    auto *bank = TForm::Create<TFrmBanknummerWijzigen>(Application);
    EXPECT_EQ(bank->Find<TLabel>("lblOmschrijving")->Caption(), c.Holder);
    ExpectTextsFit(bank);
    bank->Free();
    for (TCustomForm *dialog : std::initializer_list<TCustomForm *>{
             TForm::Create<TFrmCommunicatieItemWijzigen>(Application), TForm::Create<TFrmContactpersoonWijzigen>(Application),
             TForm::Create<TfrmKvkNewEdit>(Application), TForm::Create<TFrmFilter>(Application),
             TForm::Create<TFrmRelatieZoeken>(Application), TForm::Create<TfrmRelatieAfhankelijkheid>(Application),
             TForm::Create<TfrmRelationExpireDate>(Application)}) {
      ExpectTextsFit(dialog);
      dialog->Free();
    }
    auto *note = TForm::Create<TfrmAantekeningNewEdit>(Application);
    EXPECT_EQ(note->Find<TLabel>("lblOnderwerp")->Caption(), c.Subject);
    ExpectTextsFit(note);
    note->Free();
  }
}

TEST_F(RelationTexts, TheMainWindowFindsTheRelationsWindowByItsName) {
  const TMetaClass *meta = GetClass("TFrmAllRelation");
  ASSERT_NE(meta, nullptr);
  EXPECT_TRUE(meta->InheritsFrom(TFrmRelation::StaticClass()));
  ASSERT_NE(GetClass("TDMRelations"), nullptr);
}

} // namespace
