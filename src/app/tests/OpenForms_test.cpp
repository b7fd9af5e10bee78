// The open-forms registry: one window per class (or key), gone from the list with the window.

#include <gtest/gtest.h>

#include "app/un_OpenForms.h"
#include "platform/rtl/TypInfo.h"
#include "platform/vcl/TestKit.h"

class TFrmRegistryProbe : public TForm {
  TL_CLASS(TFrmRegistryProbe, TForm)
public:
  explicit TFrmRegistryProbe(TComponent *o) : TForm(o) {}

protected:
  void CreateComponents() override { SetFormStyle(fsMDIChild); }
};
TL_IMPLEMENT_FORM(TFrmRegistryProbe, TForm)

namespace {

struct OpenForms : ::testing::Test {
  TForm *main = nullptr;
  OpenForms() {
    main = TForm::Create<TForm>(Application);
    main->SetFormStyle(fsMDIForm);
    Application->SetMainForm(main);
    main->Show();
  }
  ~OpenForms() override {
    CloseAllOpenForms();
    SetProfilingForAllForms(false);
    Application->DestroyForms();
    Application->SetMainForm(nullptr);
  }
};

TEST_F(OpenForms, OneWindowPerClassFoundWhateverTheCaseAndGoneWithTheWindow) {
  TCustomForm *first = OpenFormByClassName("TFrmRegistryProbe", true);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Visible());
  EXPECT_EQ(first->FormStyle(), fsMDIChild);
  EXPECT_EQ(OpenFormByClassName("tfrmregistryprobe", true), first);
  EXPECT_EQ(FindOpenForm("TFRMREGISTRYPROBE"), first);
  EXPECT_EQ(OpenFormCount(), 1);
  first->Free();
  EXPECT_EQ(FindOpenForm("TFrmRegistryProbe"), nullptr);
  EXPECT_EQ(OpenFormCount(), 0);
  TCustomForm *second = OpenFormByClassName("TFrmRegistryProbe", false);
  EXPECT_EQ(FindOpenForm("TFrmRegistryProbe"), second);
}

TEST_F(OpenForms, KeysHoldTwoWindowsOfOneClass) {
  TCustomForm *debtors = OpenFormByClassNameAs("TFrmRegistryProbe", true, "Openstaanddebiteuren");
  TCustomForm *creditors = OpenFormByClassNameAs("TFrmRegistryProbe", true, "Openstaandcrediteuren");
  EXPECT_NE(debtors, creditors);
  EXPECT_EQ(OpenFormByClassNameAs("TFrmRegistryProbe", false, "openstaanddebiteuren"), debtors);
  EXPECT_EQ(FindOpenForm("TFrmRegistryProbe"), nullptr);
  creditors->Free();
  EXPECT_EQ(FindOpenForm("Openstaandcrediteuren"), nullptr);
  EXPECT_EQ(FindOpenForm("Openstaanddebiteuren"), debtors);
}

TEST_F(OpenForms, UnlistedCreationsAndUnknownClasses) {
  TCustomForm *loose = ShowModalFormByClassName("TFrmRegistryProbe", false);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(FindOpenForm("TFrmRegistryProbe"), nullptr);
  loose->Free();
  TCustomForm *a = CreateFormByClassName("TFrmRegistryProbe", false);
  TCustomForm *b = CreateFormByClassName("TFrmRegistryProbe", false);
  EXPECT_NE(a, b);
  EXPECT_EQ(OpenFormCount(), 0);
  EXPECT_THROW(OpenFormByClassName("TFrmNietGebouwd", true), EClassNotFound);
  EXPECT_EQ(OpenFormCount(), 0);
  CloseAllOpenForms(); // an empty list: nothing happens
}

// The expression editor, its tree and their dialogs are part of the program: found by class name
// and made like any window the program opens by name.
TEST_F(OpenForms, TheExpressionEditorAndItsDialogsAreInTheProgram) {
  for (const char *name : {"TvizExpressionEditor", "TvizExpressionTree"})
    EXPECT_NE(GetClass(name), nullptr) << name;
  for (const char *name : {"TFindReplaceForm", "TPopupEditorForm", "TXMLExportImportForm"}) {
    TCustomForm *form = CreateFormByClassName(name, false);
    ASSERT_NE(form, nullptr) << name;
    EXPECT_EQ(std::string(form->ClassName()), name);
    form->Free();
  }
}

TEST_F(OpenForms, ProfilingReachesListedAndLaterWindows) {
  TCustomForm *before = OpenFormByClassNameAs("TFrmRegistryProbe", false, "eerste");
  EXPECT_FALSE(FormProfiling(before));
  SetProfilingForAllForms(true);
  EXPECT_TRUE(FormProfiling(before));
  TCustomForm *after = OpenFormByClassNameAs("TFrmRegistryProbe", false, "tweede");
  EXPECT_TRUE(FormProfiling(after));
  EXPECT_TRUE(ProfilingDefault());
}

TEST_F(OpenForms, CloseAllEmptiesTheList) {
  OpenFormByClassNameAs("TFrmRegistryProbe", true, "een");
  OpenFormByClassNameAs("TFrmRegistryProbe", true, "twee");
  EXPECT_EQ(OpenFormCount(), 2);
  CloseAllOpenForms();
  EXPECT_EQ(OpenFormCount(), 0);
}

} // namespace
