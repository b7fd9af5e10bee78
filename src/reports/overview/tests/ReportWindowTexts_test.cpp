#include <gtest/gtest.h>

#include "../../docs/tests/MessageRecorder.h"

#include "core/session/un_ApplicationSettings.h"
#include "db/QVSession.h"
#include "db/testing/AdministrationFixture.h"
#include "ui/tests/TranslatedFixture.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "reports/docs/Frm_EtiketFormaat.h"
#include "reports/docs/Frm_Preview.h"
#include "reports/overview/Frm_QvOverzichten.h"
#include "reports/overview/U_MdAlgemeenPrinten.h"
#include "ui/un_Translate.h"

// The report windows speak English and French.
namespace {

class ReportWindowTexts : public tl::test::TTranslatedAdministrationFixture {
protected:
  struct Texts {
    std::string preview, previous, labels, side, overview, advanced, general;
  };
  static Texts Read() {
    Texts t;
    tl::test::FormPtr<TFrmPreview> p(TCustomForm::Create<TFrmPreview>(nullptr));
    t.preview = p->Caption();
    t.previous = p->ActPrevPage->Hint();
    tl::test::FormPtr<TFrm_EtiketFormaat> l(TCustomForm::Create<TFrm_EtiketFormaat>(nullptr));
    t.labels = l->Caption();
    t.side = l->rbprintlist->Caption();
    tl::test::FormPtr<TFrmQvOverzichten> o(TCustomForm::Create<TFrmQvOverzichten>(nullptr));
    t.overview = o->btnPreview->Caption();
    t.advanced = o->RdBttnAlles->Caption();
    tl::test::FormPtr<TMardeluneAlgemeenPrinten> g(TCustomForm::Create<TMardeluneAlgemeenPrinten>(nullptr));
    t.general = g->chkBanken->Caption();
    return t;
  }
};

TEST_F(ReportWindowTexts, InEveryLanguage) {
  struct Case {
    int language;
    Texts expected;
  } cases[] = {
      {0, {"Afdrukvoorbeeld", "vorige pagina", "Etiketten afdrukken", "Alle relaties afdrukken", "A&fdrukvoorbeeld",
           "Geavanceerd filter", "Banken"}},
      {2, {"Print preview", "previous page", "Print labels", "Print all relations", "Print pre&view", "Advanced filter",
           "Banks"}},
      {5, {"Aperçu avant impression", "page précédente", "Imprimer les étiquettes", "Imprimer toutes les relations",
           "A&perçu avant impression", "Filtre avancé", "Banques"}},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.language);
    Use(c.language);
    Texts t = Read();
    EXPECT_EQ(t.preview, c.expected.preview);
    EXPECT_EQ(t.previous, c.expected.previous);
    EXPECT_EQ(t.labels, c.expected.labels);
    EXPECT_EQ(t.side, c.expected.side);
    EXPECT_EQ(t.overview, c.expected.overview);
    EXPECT_EQ(t.advanced, c.expected.advanced);
    EXPECT_EQ(t.general, c.expected.general);
  }
}

} // namespace
