#include <gtest/gtest.h>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_Quorvanel.h"
#include "ui/vizCheckWizard.h"
#include "ui/vizWizard.h"
#include "ui/vizWizardForms.h"
#include "ui/tests/WizardTestKit.h"

// A wizard page from its resource: a name that must be filled before the wizard goes on.
class TfrmTestNaamPagina : public TfrmWizardForm {
  TL_CLASS(TfrmTestNaamPagina, TfrmWizardForm)
public:
  explicit TfrmTestNaamPagina(TComponent *AOwner) : TfrmWizardForm(AOwner) {}
  TEdit *edtNaam = nullptr;
  static inline std::vector<std::string> Saved;
  void PageCheckNext(TfrmWizardForm *, bool &Allow) { Allow = !edtNaam->Text().empty(); }
  void PageSave(TfrmWizardForm *) { Saved.push_back(edtNaam->Text()); }

protected:
  void BindComponents() override { Bind(edtNaam, "edtNaam"); }
};
TL_IMPLEMENT_FORM(TfrmTestNaamPagina, TfrmWizardForm)
TL_PUBLISHED(TfrmTestNaamPagina) {
  P.Method<TvizWizardCheckEvent>("PageCheckNext", &TfrmTestNaamPagina::PageCheckNext);
  P.Method<TvizWizardFormEvent>("PageSave", &TfrmTestNaamPagina::PageSave);
}

// A window that declares its wizard in its resource.
class TFrmTestNieuweRelatie : public TFrmQuorvanel {
  TL_CLASS(TFrmTestNieuweRelatie, TFrmQuorvanel)
public:
  explicit TFrmTestNieuweRelatie(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TvizWizard *wizRelatie = nullptr;
  TvizCheckWizard *wizControle = nullptr;
  int Finished = 0;
  void wizRelatieAfterFinish(TvizWizard *) { ++Finished; }

protected:
  void BindComponents() override {
    Bind(wizRelatie, "wizRelatie");
    Bind(wizControle, "wizControle");
  }
};
TL_IMPLEMENT_FORM(TFrmTestNieuweRelatie, TFrmQuorvanel)
TL_PUBLISHED(TFrmTestNieuweRelatie) {
  P.Method<TvizWizardFinishEvent>("wizRelatieAfterFinish", &TFrmTestNieuweRelatie::wizRelatieAfterFinish);
}

namespace {

const char *const kPagina = R"(inherited frmTestNaamPagina: TfrmTestNaamPagina
  OnCheckNext = PageCheckNext
  OnSaveInformation = PageSave
  object edtNaam: TEdit
    Left = 16
    Top = 16
    Width = 200
  end
end
)";
const char *const kRelatie = R"(inherited FrmTestNieuweRelatie: TFrmTestNieuweRelatie
  object wizRelatie: TvizWizard
    Title = 'Nieuwe relatie'
    ConfirmCancel = False
    ShowProgressBar = True
    Items = <
      item
        ID = '0'
        Name = 'Naam'
        Form = 'TfrmTestNaamPagina'
        HtmlDescription.Html = '<B>Naam</B>'
        Children = <
          item
            ID = '1'
            Name = 'Adres'
            Form = 'TfrmTestNaamPagina'
          end>
      end>
    AfterFinish = wizRelatieAfterFinish
  end
  object wizControle: TvizCheckWizard
    Title = 'Artikel controle'
    Description.Html = 'Controleert de artikelen'
    CheckItems = <
      item
        Name = 'ciPrijzen'
        DisplayName = 'Prijzen'
        DoCheck = True
      end>
  end
end
)";
const bool kRegistered = tl::ui::RegisterFormResource("TfrmTestNaamPagina", kPagina, "frmTestNaamPagina.form") &&
                         tl::ui::RegisterFormResource("TFrmTestNieuweRelatie", kRelatie, "FrmTestNieuweRelatie.form");

using tl::test::WizardMain;
TfrmTestNaamPagina *Page(TCustomForm *f) { return dynamic_cast<TfrmTestNaamPagina *>(WizardMain(f)->Page()); }

TEST(WizardResource, AWizardFromItsResourceRunsItsPagesAndRefusesAnEmptyName) {
  ASSERT_TRUE(kRegistered);
  tl::test::ScriptedDialogs dialogs;
  TfrmTestNaamPagina::Saved.clear();
  auto *w = dynamic_cast<TFrmTestNieuweRelatie *>(CreateFormByClassName("TFrmTestNieuweRelatie", nullptr));
  ASSERT_NE(w, nullptr);
  TvizWizard *wiz = w->wizRelatie;
  ASSERT_EQ(wiz->Items()->Count(), 1);
  EXPECT_EQ(wiz->Items()->GetItem(0)->Children()->GetItem(0)->Name(), "Adres");
  EXPECT_EQ(wiz->Items()->GetItem(0)->Children()->GetItem(0)->GetWizard(), wiz);
  dialogs.OnModal([](TCustomForm *f) {
    auto *m = WizardMain(f);
    EXPECT_EQ(m->Caption(), "Nieuwe relatie - Naam");
    ASSERT_NE(Page(f), nullptr);
    tl::test::Click(m->btnNext); // empty: refused
    EXPECT_EQ(m->Caption(), "Nieuwe relatie - Naam");
    tl::test::TypeText(Page(f)->edtNaam, "Jansen");
    tl::test::Click(m->btnNext);
    EXPECT_EQ(m->Caption(), "Nieuwe relatie - Adres");
    tl::test::TypeText(Page(f)->edtNaam, "Dorpsstraat 1");
    tl::test::Click(m->btnFinish);
  });
  EXPECT_TRUE(wiz->Execute());
  EXPECT_EQ(TfrmTestNaamPagina::Saved, (std::vector<std::string>{"Jansen", "Dorpsstraat 1"}));
  EXPECT_EQ(w->Finished, 1);

  // The check wizard keeps its three steps and takes its checks from the resource.
  TvizCheckWizard *check = w->wizControle;
  EXPECT_EQ(check->Items()->Count(), 1);
  EXPECT_EQ(check->IntroductionTitle(), "Information");
  ASSERT_EQ(check->CheckItems()->Count(), 1);
  EXPECT_EQ(check->CheckItems()->GetItem(0)->DisplayName(), "Prijzen");
  EXPECT_EQ(check->Description()->Html(), "Controleert de artikelen");
  w->Free();
}

} // namespace
