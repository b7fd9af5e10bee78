// Grid texts through the translators: tree-list cells and the filter dialog's captions.

#include <gtest/gtest.h>

#include "core/session/un_ApplicationSettings.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridHost.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxTL.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_Quorvanel.h"
#include "ui/Frm_QuorvanelDialogs.h"
#include "ui/un_Translate.h"

namespace {

class FrenchGrids : public ::testing::Test {
protected:
  void SetUp() override {
    FSaved = FilterDialogTexts();
    GetApplicationSettings().PathSettings.G11nPath = TL_G11N_DIR;
    GetApplicationSettings().G11nSettings = {"nl", "NL", "en", "US"};
    GetApplicationSettings().SetLanguage(5);
    MachineLanguage = "5";
    ASSERT_TRUE(InitTranslations());
    ReloadTranslationLanguages();
  }
  void TearDown() override {
    DoneTranslations();
    GetApplicationSettings().SetLanguage(0);
    MachineLanguage = "0";
    FilterDialogTexts() = FSaved;
  }
  TcxFilterDialogTexts FSaved;
};

} // namespace

TEST_F(FrenchGrids, TreeListCellsShowTheirTranslation) {
  auto *f = dynamic_cast<TFrmQuorvanel *>(CreateFormByClassName("TFrmQuorvanel", Application));
  ASSERT_NE(nullptr, f);
  auto *table = new TkbmMemTable(f);
  table->FieldDefs().Add("ID", ftInteger);
  table->FieldDefs().Add("PARENT", ftInteger);
  table->FieldDefs().Add("NAME", ftString, 30);
  table->CreateTable();
  table->Open();
  table->AppendRecord({1, 0, "Opslaan"});
  table->AppendRecord({2, 0, "Geen vertaling hiervoor"});
  auto *source = new TDataSource(f);
  source->SetDataSet(table);
  auto *tree = new TcxDBTreeList(f);
  tree->SetParent(f);
  tree->SetAlign(alClient);
  tree->SetKeyField("ID");
  tree->SetParentField("PARENT");
  tree->SetRootValue(0);
  tree->SetDataSource(source);
  TcxDBTreeListColumn *name = tree->CreateColumn();
  name->SetFieldName("NAME");
  name->OnGetDisplayText = [f](TcxDBTreeListColumn *c, TcxTreeListNode *n, std::string &v) {
    f->TranslateCellText(c, n, v);
  };
  f->Show();
  tl::test::Realize(f);
  void *t = tree->TableWidget();
  ASSERT_EQ(2, tl::grid::GridWidgetRowCount(t));
  EXPECT_EQ("  Enregistrer", tl::grid::GridWidgetCellText(t, 0, 0));
  EXPECT_EQ("  Geen vertaling hiervoor", tl::grid::GridWidgetCellText(t, 1, 0));
  EXPECT_EQ("Opslaan", tree->Root()->Items(0)->Texts(0)) << "the value itself stays";
  f->Free();
}

TEST_F(FrenchGrids, FilterDialogTextsAreTranslatedAndStoredBack) {
  struct Case {
    const char *Form;
  } cases[] = {{"TFrmQuorvanel"}, {"TfrmVRNOWizardForm"}};
  for (const Case &c : cases) {
    FilterDialogTexts() = FSaved;
    TCustomForm *w = CreateFormByClassName(c.Form, Application);
    ASSERT_NE(nullptr, w) << c.Form;
    if (auto *q = dynamic_cast<TFrmQuorvanel *>(w)) q->TranslateGridFilterDialog(nullptr);
    if (auto *z = dynamic_cast<TfrmVRNOWizardForm *>(w)) z->TranslateGridFilterDialog(nullptr);
    const TcxFilterDialogTexts &t = FilterDialogTexts();
    EXPECT_EQ("Filtre personnalisé", t.Caption) << c.Form;
    EXPECT_EQ("Afficher les lignes où :", t.Header) << c.Form;
    EXPECT_EQ("Joindre au filtre actuel", t.JoinLabel) << c.Form;
    ASSERT_EQ(FSaved.Operators.size(), t.Operators.size());
    EXPECT_EQ("est égal à", t.Operators.front()) << c.Form;
    EXPECT_EQ("commence par", t.Operators.back()) << c.Form;
    w->Free();
  }
}
